/*
 * Checks the geometry that Mesh and MeshBuilder produce: triangle counts, bounds, facet normals,
 * colours, winding and the limits on sizes and indices. Winding is tested by volume: SignedVolume
 * is positive only if the fronts look outwards on the whole, and ExpectFlatNormalsOnTheFront then
 * ties each stored normal to the winding of its own triangle. Single shapes come first, then parts
 * merged into one mesh, then the reach of the builder's indices.
 */
#include "Platform/Render/Mesh.h"
#include "Platform/Render/MeshBuilder.h"
#include "Platform/Render/MeshPart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <stdexcept>
#include <string>

namespace Platform {
namespace {

bool Near(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-5f) {
    return glm::all(glm::epsilonEqual(a, b, tolerance));
}

// Goes through the index list, as three successive indices make one triangle.
glm::vec3 Corner(const Mesh& mesh, std::size_t triangle, int corner) {
    return mesh.Vertices()[mesh.Indices()[triangle * 3 + static_cast<std::size_t>(corner)]].Position;
}

// The volume enclosed by a closed mesh, positive when every face's front looks outwards.
double SignedVolume(const Mesh& mesh) {
    // Each triangle forms a tetrahedron with the origin, of signed volume a . (b x c) / 6; for
    // corners (1,0,0), (0,1,0), (0,0,1) that is 1/6. What lies outside the body cancels out, so
    // the origin may be anywhere, but the surface must be closed.
    double volume = 0;
    for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
        volume += glm::dot(Corner(mesh, t, 0), glm::cross(Corner(mesh, t, 1), Corner(mesh, t, 2))) / 6.0;
    }
    return volume;
}

// Every corner of a triangle carries the face's own normal: the facets of flat shading.
void ExpectFlatNormalsOnTheFront(const Mesh& mesh, const std::string& name) {
    for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
        const glm::vec3 a = Corner(mesh, t, 0), b = Corner(mesh, t, 1), c = Corner(mesh, t, 2);
        const glm::vec3 cross = glm::cross(b - a, c - a);
        // The cross product's length is twice the triangle's area. A triangle with next to no area
        // has no direction, and normalizing it would give NaN.
        if (glm::length(cross) < 1e-9f) {
            continue;
        }
        const glm::vec3 face = glm::normalize(cross);
        for (int corner = 0; corner < 3; ++corner) {
            const glm::vec3 normal =
                mesh.Vertices()[mesh.Indices()[t * 3 + static_cast<std::size_t>(corner)]].Normal;
            ASSERT_TRUE(Near(normal, face, 1e-4f)) << name << " triangle " << t << " corner " << corner;
        }
    }
}

// One expected shape. Make is a function so that each mesh is built inside the loop, under its own
// trace name.
struct ShapeCase {
    const char* Name;
    std::function<std::shared_ptr<Mesh>()> Make;
    std::size_t Triangles;
    glm::vec3 BoundsMin;
    glm::vec3 BoundsMax;
    double Volume; // 0: an open surface
    double VolumeTolerance;
};

// A regular n-gon of circumradius r has area n r^2 sin(2 pi / n) / 2.
double PolygonArea(int sides, double radius) {
    // For a hexagon of radius 0.5 this is 6 * 0.25 * 0.866 / 2 = 0.6495, so a prism of height 2 on
    // it holds 1.299.
    return sides * radius * radius * std::sin(2 * glm::pi<double>() / sides) / 2;
}

TEST(MeshShapes, CountsBoundsWindingAndFacetsAreRight) {
    // The six-sided cylinder has a corner on the x axis, so it reaches the full 0.5 there, but its
    // nearest corners to the z axis stand at 60 degrees and reach only 0.5 * 0.866 = 0.433.
    const float s60 = std::sin(glm::radians(60.0f));
    const ShapeCase cases[] = {
        {"box",
         [] {
             return Mesh::Box({1, 2, 3});
         },
         12,
         {-0.5f, -1, -1.5f},
         {0.5f, 1, 1.5f},
         6.0,
         1e-9},
        {"plane", [] { return Mesh::Plane(2, 3, 4, 2); }, 16, {-1, 0, -1.5f}, {1, 0, 1.5f}, 0, 0},
        {"cylinder",
         [] { return Mesh::Cylinder(0.5f, 2, 6); },
         24,
         {-0.5f, -1, -0.5f * s60},
         {0.5f, 1, 0.5f * s60},
         PolygonArea(6, 0.5) * 2,
         1e-5},
        {"cone",
         [] { return Mesh::Cone(1, 3, 4); },
         8,
         {-1, -1.5f, -1},
         {1, 1.5f, 1},
         PolygonArea(4, 1) * 3 / 3,
         1e-5},
        {"sphere", [] { return Mesh::Sphere(1, 8, 4); }, 48, {-1, -1, -1}, {1, 1, 1}, 0, 0},
        {"icosahedron",
         [] { return Mesh::Icosphere(2, 0); },
         20,
         {-1.7013f, -1.7013f, -1.7013f},
         {1.7013f, 1.7013f, 1.7013f},
         0,
         0},
        {"icosphere", [] { return Mesh::Icosphere(1, 2); }, 320, {-1, -1, -1}, {1, 1, 1}, 0, 0},
    };
    for (const ShapeCase& shape : cases) {
        SCOPED_TRACE(shape.Name);
        const auto mesh = shape.Make();
        // The counts follow from the segments. A cylinder has 4 triangles per segment, two for the
        // side and one for each cap; a cone has 2. The 8 by 4 sphere has 8 in each polar band and
        // 16 in each of the two between, 48 in all. An icosphere has 20, times 4 for each
        // subdivision.
        EXPECT_EQ(mesh->TriangleCount(), shape.Triangles);
        EXPECT_EQ(mesh->Indices().size(), shape.Triangles * 3);
        EXPECT_TRUE(Near(mesh->BoundsMin(), shape.BoundsMin, 1e-3f));
        EXPECT_TRUE(Near(mesh->BoundsMax(), shape.BoundsMax, 1e-3f));
        ExpectFlatNormalsOnTheFront(*mesh, shape.Name);
        // The round shapes carry 0 here too; their volume is held between bounds in the next test.
        if (shape.Volume > 0) {
            EXPECT_NEAR(SignedVolume(*mesh), shape.Volume, shape.VolumeTolerance);
        }
    }
}

TEST(MeshShapes, RoundShapesAreClosedFacingOutwardsWithCornersOnTheirSphere) {
    const auto sphere = Mesh::Sphere(1.5f, 12, 6);
    const auto icosphere = Mesh::Icosphere(1.5f, 3);
    for (const auto& mesh : {sphere, icosphere}) {
        // For radius 1.5 the ball holds about 14.14, so the volume must lie between 11.31 and
        // 14.14. A mesh turned inside out would give a negative one.
        const double volume = SignedVolume(*mesh);
        // Inscribed polyhedra: a little less than the ball, never more, never inside out.
        EXPECT_GT(volume, 0.8 * 4.0 / 3.0 * glm::pi<double>() * 1.5 * 1.5 * 1.5);
        EXPECT_LT(volume, 4.0 / 3.0 * glm::pi<double>() * 1.5 * 1.5 * 1.5);
        for (const MeshVertex& vertex : mesh->Vertices()) {
            ASSERT_NEAR(glm::length(vertex.Position), 1.5f, 1e-4f);
            // Facets look outwards.
            ASSERT_GT(glm::dot(vertex.Normal, vertex.Position), 0.0f);
        }
    }
    // Three subdivisions, each cutting a triangle into four: 20 * 4 * 4 * 4 = 1280.
    EXPECT_EQ(icosphere->TriangleCount(), 20u * 64u);
}

TEST(MeshShapes, ThePlaneFacesUpAndTakesItsColour) {
    const auto plane = Mesh::Plane(1, 1, 1, 1, {0.2f, 0.4f, 0.6f, 1});
    ASSERT_EQ(plane->TriangleCount(), 2u);
    for (const MeshVertex& vertex : plane->Vertices()) {
        EXPECT_TRUE(Near(vertex.Normal, {0, 1, 0}));
        EXPECT_EQ(vertex.Colour, glm::vec4(0.2f, 0.4f, 0.6f, 1));
    }
}

// Zero, negative, NaN and infinite sizes are all refused, as are counts too small to enclose
// anything or too large. NaN needs its own case because it fails every comparison, so a test for
// "zero or less" alone would let it pass.
TEST(MeshShapes, RefuseSizesAndCountsOutOfRange) {
    const std::function<void()> refused[] = {
        [] {
            Mesh::Box({1, 0, 1});
        },
        [] {
            Mesh::Box({1, -1, 1});
        },
        [] { Mesh::Plane(1, std::nanf(""), 1, 1); },
        [] { Mesh::Plane(1, 1, 0, 1); },
        [] { Mesh::Cylinder(1, 1, 2); },
        [] { Mesh::Cone(INFINITY, 1, 8); },
        [] { Mesh::Sphere(1, 8, 1); },
        [] { Mesh::Sphere(1, 100000, 4); },
        [] { Mesh::Icosphere(1, 6); },
        [] { Mesh::Icosphere(1, -1); },
    };
    // The functions have no names, so the position in the list tells which one was taken.
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        EXPECT_THROW(refused[i](), std::invalid_argument) << "case " << i;
    }
}

TEST(MeshConstruction, RefusesIndicesThatNameNoVertexOrAreNotWholeTriangles) {
    // Three vertices allow the indices 0 to 2, so 3 is the first that names none.
    std::vector<MeshVertex> three(3);
    EXPECT_NO_THROW(Mesh(three, {0, 1, 2}));
    EXPECT_THROW(Mesh(three, {0, 1, 3}), std::invalid_argument);
    EXPECT_THROW(Mesh(three, {0, 1}), std::invalid_argument);
}

TEST(MergedMesh, PlacesAndColoursEachPartAndCountsAllTriangles) {
    MeshPart trunk;
    trunk.Shape = MeshShape::Cylinder;
    trunk.Radius = 0.05f;
    trunk.Height = 0.3f;
    trunk.Segments = 6;
    trunk.Position = {0, 0.15f, 0};
    trunk.Colour = {0.5f, 0.3f, 0.2f, 1};
    MeshPart crown;
    crown.Shape = MeshShape::Cone;
    crown.Radius = 0.3f;
    crown.Height = 0.5f;
    crown.Segments = 7;
    crown.Position = {0, 0.55f, 0};
    crown.Scale = {1, 1.2f, 1};
    crown.Colour = {0.2f, 0.7f, 0.3f, 1};
    const MeshPart parts[] = {trunk, crown};

    const auto tree = Mesh::Merged(parts);
    // The trunk has 6 * 4 = 24 triangles and the crown 7 * 2 = 14, so the tree has 38.
    const std::size_t trunkTriangles = 6 * 4;
    EXPECT_EQ(tree->TriangleCount(), trunkTriangles + 7 * 2);
    EXPECT_NEAR(tree->BoundsMin().y, 0.0f, 1e-6f);
    // Parts are centred on their position: the crown's half height of 0.25 is stretched by 1.2 to
    // 0.3 and ends at 0.85.
    EXPECT_NEAR(tree->BoundsMax().y, 0.55f + 0.25f * 1.2f, 1e-6f);
    for (std::size_t t = 0; t < tree->TriangleCount(); ++t) {
        // Parts are written in the order given, so the first 24 triangles belong to the trunk.
        const glm::vec4 expected = t < trunkTriangles ? trunk.Colour : crown.Colour;
        for (int corner = 0; corner < 3; ++corner) {
            ASSERT_EQ(tree->Vertices()[tree->Indices()[t * 3 + static_cast<std::size_t>(corner)]].Colour,
                      expected);
        }
    }
    ExpectFlatNormalsOnTheFront(*tree, "tree");
    // The crown starts at 0.25 and the trunk ends at 0.3, so they overlap. Merging keeps both
    // surfaces whole, which is why the volumes simply add up and the shared space counts twice.
    const double expectedVolume = PolygonArea(6, 0.05) * 0.3 + PolygonArea(7, 0.3) * 0.5 * 1.2 / 3;
    EXPECT_NEAR(SignedVolume(*tree), expectedVolume, 1e-6);
}

TEST(MergedMesh, TurnedStretchedAndMirroredPartsKeepTheirFrontsOutside) {
    const auto box = Mesh::Box({1, 1, 1});
    // The first transform turns and then stretches, which leaves the faces skewed. The second
    // mirrors one axis, with determinant -1. The third mirrors two, so its determinant is positive
    // again, at 3.
    const glm::mat4 transforms[] = {
        glm::rotate(glm::scale(glm::mat4(1.0f), {3, 1, 0.5f}), glm::radians(30.0f), glm::vec3(0, 0, 1)),
        glm::scale(glm::mat4(1.0f), {-1, 1, 1}),
        glm::scale(glm::mat4(1.0f), {-2, -1, 1.5f}) *
            glm::mat4_cast(glm::angleAxis(0.7f, glm::vec3(0, 1, 0))),
    };
    for (const glm::mat4& transform : transforms) {
        MeshBuilder builder;
        builder.AddMesh(*box, transform, {1, 0, 0, 1});
        const auto moved = builder.Build();
        // A unit box grows by the size of the determinant. Mirroring one axis reverses the
        // winding; unless the builder turns the triangles back, the result here would be -1
        // instead of 1.
        EXPECT_NEAR(SignedVolume(*moved), std::abs(glm::determinant(glm::mat3(transform))), 1e-5);
        // Normals follow the inverse transpose, so they stay perpendicular to stretched faces.
        ExpectFlatNormalsOnTheFront(*moved, "moved box");
        EXPECT_EQ(moved->Vertices()[0].Colour, glm::vec4(1, 0, 0, 1));
    }
}

TEST(MergedMesh, RefusesAPartFlattenedToNothing) {
    MeshPart flat;
    // With one axis scaled to zero the transform has no inverse, so the normals could not be
    // worked out.
    flat.Scale = {1, 0, 1};
    const MeshPart parts[] = {flat};
    EXPECT_THROW(Mesh::Merged(parts), std::invalid_argument);
}

} // namespace
} // namespace Platform

namespace Platform {
namespace {

// Every index a builder writes is the first index plus less than the count added, so the count
// added must fit too, not only the vertices already there.
TEST(MeshBuilder, TheVerticesAddedMustAllLieWithinReachOfA32BitIndex) {
    // The sum of both counts may equal Reach but not pass it: four vertices added after Reach - 4
    // get the indices up to Reach - 1.
    constexpr std::size_t Reach = std::numeric_limits<std::uint32_t>::max();
    EXPECT_EQ(MeshBuilder::FirstIndexOf(0, 3), 0u);
    EXPECT_EQ(MeshBuilder::FirstIndexOf(Reach - 4, 4), Reach - 4);
    EXPECT_EQ(MeshBuilder::FirstIndexOf(Reach, 0), Reach);
    struct Case {
        std::size_t Vertices;
        std::size_t Adding;
    };
    // The last pair adds up to 0 in std::size_t, so a check that compared the plain sum would take
    // it.
    for (const Case c : {Case{Reach - 2, 3}, Case{Reach - 3, 4}, Case{Reach, 1}, Case{Reach + 1, 0},
                         Case{10, Reach}, Case{1, std::numeric_limits<std::size_t>::max()}}) {
        EXPECT_THROW(MeshBuilder::FirstIndexOf(c.Vertices, c.Adding), std::length_error)
            << c.Vertices << " + " << c.Adding;
    }
}

} // namespace
} // namespace Platform
