/*
 * Builds triangle meshes from shape parameters or from a list of parts. The shape functions check
 * their arguments, compute corners and feed them to a MeshBuilder, whose Build hands the arrays to
 * the Mesh constructor and so to Assign. A loaded mesh takes the same path: OnLoaded merges its
 * parts into a temporary mesh and assigns that mesh's arrays to itself. Assign is the one place
 * that checks indices and computes bounds, so the arrays and the bounds change together.
 */
#include "Platform/Render/Mesh.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Render/MeshBuilder.h"
#include "Platform/Render/MeshPartCodec.h"

#include <array>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <stdexcept>
#include <string>

namespace Platform {

namespace {

// Caps segments and rings alike. The largest sphere, 256 by 256, then has 256 * 2 * 255 = 130560
// triangles.
constexpr int MostSegments = 256;
// Each subdivision multiplies the triangles by four, so five of them already give 20 * 1024 =
// 20480 triangles with 61440 vertices.
constexpr int MostSubdivisions = 5;

// The finite test also turns away NaN, which the comparison with zero alone would let through. The
// size is returned so that a caller can check and use it in one expression.
float CheckedSize(float size, const char* what) {
    if (!std::isfinite(size) || size <= 0.0f) {
        throw std::invalid_argument(std::string("a mesh's ") + what + " must be positive and finite");
    }
    return size;
}

// Both ends of the range are allowed.
int CheckedCount(int count, int least, int most, const char* what) {
    if (count < least || count > most) {
        throw std::invalid_argument(std::string("a mesh's ") + what + " must be in " + std::to_string(least) +
                                    ".." + std::to_string(most) + ", not " + std::to_string(count));
    }
    return count;
}

// The angle runs from +x towards +z. The corner orders in Cylinder and Cone rely on this direction
// to face outwards.
glm::vec3 OnCircle(float radius, float angle, float y) {
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

// Step 2 of 8 gives a quarter turn. Callers also pass step == steps, the full turn that closes the
// last segment onto the first.
float AngleOf(int step, int steps) {
    return glm::two_pi<float>() * static_cast<float>(step) / static_cast<float>(steps);
}

// A point of the sphere at longitude `around` and latitude `down` (0 at +y, pi at -y).
glm::vec3 OnSphere(float radius, float around, float down) {
    return {radius * std::sin(down) * std::cos(around), radius * std::cos(down),
            radius * std::sin(down) * std::sin(around)};
}

// Corners on the unit sphere, in the order that makes the front face outwards.
struct Triangle {
    glm::vec3 A, B, C;
};

// The corners of an icosahedron and its faces, turned so that each one's front faces outwards.
std::vector<Triangle> Icosahedron() {
    // The golden ratio, about 1.618, makes all edges equally long: (-1, t, 0) to (1, t, 0) and
    // (-1, t, 0) to (0, 1, t) both measure 2.
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    const std::array<glm::vec3, 12> corners{{
        {-1, t, 0},
        {1, t, 0},
        {-1, -t, 0},
        {1, -t, 0},
        {0, -1, t},
        {0, 1, t},
        {0, -1, -t},
        {0, 1, -t},
        {t, 0, -1},
        {t, 0, 1},
        {-t, 0, -1},
        {-t, 0, 1},
    }};
    constexpr std::array<std::array<int, 3>, 20> faces{{
        {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1},
    }};
    std::vector<Triangle> triangles;
    for (const auto& face : faces) {
        Triangle triangle{glm::normalize(corners[face[0]]), glm::normalize(corners[face[1]]),
                          glm::normalize(corners[face[2]])};
        // The solid surrounds the origin, so the sum of a face's corners points outwards. Only its
        // direction matters, which is why it is not divided by three.
        const glm::vec3 centre = triangle.A + triangle.B + triangle.C;
        // A negative product means that the front faces inwards; swapping two corners reverses it.
        // The table above may therefore list a face's corners in either order.
        if (glm::dot(glm::cross(triangle.B - triangle.A, triangle.C - triangle.A), centre) < 0.0f) {
            std::swap(triangle.B, triangle.C);
        }
        triangles.push_back(triangle);
    }
    return triangles;
}

// Each triangle split in four at its edges' midpoints, lifted back onto the unit sphere.
std::vector<Triangle> Subdivided(const std::vector<Triangle>& triangles) {
    std::vector<Triangle> finer;
    finer.reserve(triangles.size() * 4);
    for (const Triangle& t : triangles) {
        // The sum points the same way as the midpoint, so normalising it needs no halving. A
        // neighbour that names the same edge backwards computes the same point, so no crack opens
        // between them.
        const glm::vec3 ab = glm::normalize(t.A + t.B);
        const glm::vec3 bc = glm::normalize(t.B + t.C);
        const glm::vec3 ca = glm::normalize(t.C + t.A);
        finer.push_back({t.A, ab, ca});
        finer.push_back({ab, t.B, bc});
        finer.push_back({ca, bc, t.C});
        // The middle triangle. Like the three at the corners it keeps the parent's winding, so no
        // outward test is needed again.
        finer.push_back({ab, bc, ca});
    }
    return finer;
}

} // namespace

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices) {
    Assign(std::move(vertices), std::move(indices));
}

// Checks everything before it moves anything, so a rejected call leaves the mesh as it was. Empty
// arrays pass and give an empty mesh.
void Mesh::Assign(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices) {
    if (indices.size() % 3 != 0) {
        throw std::invalid_argument("a mesh's indices come in threes, one triangle each");
    }
    for (const std::uint32_t index : indices) {
        // With 4 vertices the valid indices are 0 to 3.
        if (index >= vertices.size()) {
            throw std::invalid_argument("a mesh's index " + std::to_string(index) + " names no vertex");
        }
    }
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    // Starts from a real vertex rather than from zero; otherwise the bounds of a mesh lying away
    // from the origin would stretch to include the origin.
    _boundsMin = _boundsMax = _vertices.empty() ? glm::vec3(0.0f) : _vertices.front().Position;
    for (const MeshVertex& vertex : _vertices) {
        _boundsMin = glm::min(_boundsMin, vertex.Position);
        _boundsMax = glm::max(_boundsMax, vertex.Position);
    }
}

std::shared_ptr<Mesh> Mesh::Box(const glm::vec3& size, const glm::vec4& colour) {
    const glm::vec3 half(CheckedSize(size.x, "width") / 2, CheckedSize(size.y, "height") / 2,
                         CheckedSize(size.z, "depth") / 2);
    const glm::vec3 x(half.x, 0, 0);
    const glm::vec3 y(0, half.y, 0);
    const glm::vec3 z(0, 0, half.z);
    // Each face from its centre and two edge directions u, v with cross(u, v) pointing out.
    const std::array<std::array<glm::vec3, 3>, 6> faces{{
        {x, y, z},
        {-x, z, y},
        {y, z, x},
        {-y, x, z},
        {z, x, y},
        {-z, y, x},
    }};
    MeshBuilder builder;
    for (const auto& [centre, u, v] : faces) {
        // The corners go round so that the front follows cross(u, v). For size (2, 4, 6) the +x
        // face runs (1, -2, -3), (1, 2, -3), (1, 2, 3), (1, -2, 3).
        builder.AddQuad(centre - u - v, centre + u - v, centre + u + v, centre - u + v, colour);
    }
    return builder.Build();
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, int segmentsX, int segmentsZ,
                                  const glm::vec4& colour) {
    CheckedSize(width, "width");
    CheckedSize(depth, "depth");
    CheckedCount(segmentsX, 1, MostSegments, "segment count");
    CheckedCount(segmentsZ, 1, MostSegments, "segment count");
    // Grid lines spread evenly about zero: a width of 4 in 2 segments gives -2, 0 and 2.
    const auto xAt = [&](int i) {
        return width * (static_cast<float>(i) / static_cast<float>(segmentsX) - 0.5f);
    };
    const auto zAt = [&](int j) {
        return depth * (static_cast<float>(j) / static_cast<float>(segmentsZ) - 0.5f);
    };
    MeshBuilder builder;
    for (int j = 0; j < segmentsZ; ++j) {
        for (int i = 0; i < segmentsX; ++i) {
            const float x0 = xAt(i), x1 = xAt(i + 1), z0 = zAt(j), z1 = zAt(j + 1);
            // Going along +z before +x makes the front face +y; the reverse order would face it
            // down.
            builder.AddQuad({x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, colour);
        }
    }
    return builder.Build();
}

// Each segment adds one side quad and a triangle in each cap, 4 triangles and 10 vertices in all,
// so 8 segments make 32 triangles.
std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments, const glm::vec4& colour) {
    CheckedSize(radius, "radius");
    const float top = CheckedSize(height, "height") / 2;
    CheckedCount(segments, 3, MostSegments, "segment count");
    MeshBuilder builder;
    for (int i = 0; i < segments; ++i) {
        const float a0 = AngleOf(i, segments), a1 = AngleOf(i + 1, segments);
        builder.AddQuad(OnCircle(radius, a0, -top), OnCircle(radius, a0, top), OnCircle(radius, a1, top),
                        OnCircle(radius, a1, -top), colour);
        // The top cap takes the later angle first and the bottom cap the earlier one, because
        // their fronts face opposite ways.
        builder.AddTriangle({0, top, 0}, OnCircle(radius, a1, top), OnCircle(radius, a0, top), colour);
        builder.AddTriangle({0, -top, 0}, OnCircle(radius, a0, -top), OnCircle(radius, a1, -top), colour);
    }
    return builder.Build();
}

// Two triangles for each segment: one from the base edge up to the tip, one in the base. Each side
// triangle has its own copy of the tip, since its normal differs from its neighbours'.
std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments, const glm::vec4& colour) {
    CheckedSize(radius, "radius");
    const float top = CheckedSize(height, "height") / 2;
    CheckedCount(segments, 3, MostSegments, "segment count");
    const glm::vec3 tip(0, top, 0);
    MeshBuilder builder;
    for (int i = 0; i < segments; ++i) {
        const float a0 = AngleOf(i, segments), a1 = AngleOf(i + 1, segments);
        builder.AddTriangle(OnCircle(radius, a0, -top), tip, OnCircle(radius, a1, -top), colour);
        builder.AddTriangle({0, -top, 0}, OnCircle(radius, a0, -top), OnCircle(radius, a1, -top), colour);
    }
    return builder.Build();
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings, const glm::vec4& colour) {
    CheckedSize(radius, "radius");
    CheckedCount(segments, 3, MostSegments, "segment count");
    // At least two rings, so that no row touches both poles and the pole cases below stay
    // separate.
    CheckedCount(rings, 2, MostSegments, "ring count");
    MeshBuilder builder;
    for (int j = 0; j < rings; ++j) {
        // The angles above and below this row, measured from +y. With 6 rings, row 0 spans 0 to 30
        // degrees and row 5 spans 150 to 180.
        const float d0 = glm::pi<float>() * static_cast<float>(j) / static_cast<float>(rings);
        const float d1 = glm::pi<float>() * static_cast<float>(j + 1) / static_cast<float>(rings);
        for (int i = 0; i < segments; ++i) {
            const float a0 = AngleOf(i, segments), a1 = AngleOf(i + 1, segments);
            const glm::vec3 lowerFirst = OnSphere(radius, a0, d1), upperFirst = OnSphere(radius, a0, d0);
            const glm::vec3 upperNext = OnSphere(radius, a1, d0), lowerNext = OnSphere(radius, a1, d1);
            // The rings at the poles meet in one point: their cells are triangles.
            if (j == 0) {
                // A quad would not do here: AddQuad takes its normal from the first three corners,
                // and two of those coincide at the top pole.
                builder.AddTriangle(lowerFirst, upperFirst, lowerNext, colour);
            } else if (j == rings - 1) {
                builder.AddTriangle(lowerFirst, upperFirst, upperNext, colour);
            } else {
                builder.AddQuad(lowerFirst, upperFirst, upperNext, lowerNext, colour);
            }
        }
    }
    return builder.Build();
}

std::shared_ptr<Mesh> Mesh::Icosphere(float radius, int subdivisions, const glm::vec4& colour) {
    CheckedSize(radius, "radius");
    CheckedCount(subdivisions, 0, MostSubdivisions, "subdivision count");
    std::vector<Triangle> triangles = Icosahedron();
    for (int i = 0; i < subdivisions; ++i) {
        triangles = Subdivided(triangles);
    }
    MeshBuilder builder;
    for (const Triangle& t : triangles) {
        // The radius is applied last because subdividing normalises every new point to unit
        // length.
        builder.AddTriangle(t.A * radius, t.B * radius, t.C * radius, colour);
    }
    return builder.Build();
}

// Each part is built at its origin, then copied into the shared arrays through its transform. An
// empty list gives an empty mesh.
std::shared_ptr<Mesh> Mesh::Merged(std::span<const MeshPart> parts) {
    MeshBuilder builder;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        try {
            builder.AddMesh(*parts[i].BuildShape(), parts[i].Transform());
        } catch (const std::invalid_argument& error) {
            // Puts the part's zero-based position in front of the message, for a bad size or count
            // as well as for an unusable transform. Other exception types pass through unchanged.
            throw std::invalid_argument("part " + std::to_string(i) + ": " + error.what());
        }
    }
    return builder.Build();
}

// Needs _parts to be filled already. An empty list is an error here, although Merged accepts one.
void Mesh::OnLoaded(AssetLoader&) {
    if (_parts.empty()) {
        throw std::invalid_argument("a mesh lists no parts");
    }
    const std::shared_ptr<Mesh> built = Merged(_parts);
    // The temporary mesh is dropped afterwards, so its arrays are moved, not copied. _parts stays
    // in place for Parts().
    Assign(std::move(built->_vertices), std::move(built->_indices));
}

void Mesh::Register(ComponentRegistry& registry) {
    // Only the parts are data; vertices, indices and bounds are derived from them in OnLoaded.
    registry.Register<Mesh>("Mesh").Field("Parts", &Mesh::_parts);
}

} // namespace Platform
