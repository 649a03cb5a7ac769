/*
 * Collects faces and transformed meshes into one pair of arrays until Build moves them into a
 * Mesh. Each add method first reserves its index range through NextIndex, then appends vertices
 * and the indices that refer to them. Indices are offset by the vertices already present, so the
 * order of additions decides only where a face sits in the arrays.
 */
#include "Platform/Render/MeshBuilder.h"

#include "Platform/Render/Mesh.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <limits>
#include <stdexcept>

namespace Platform {

namespace {

// The result points to the side from which the triangle is the front, so reversing the corners
// flips the normal.
glm::vec3 FaceNormal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 cross = glm::cross(b - a, c - a);
    const float length = glm::length(cross);
    // A degenerate face still needs a unit normal for the shader; it covers no pixel anyway.
    return length > 0.0f ? cross / length : glm::vec3(0.0f, 1.0f, 0.0f);
}

bool IsFinite(const glm::mat4& matrix) {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            if (!std::isfinite(matrix[column][row])) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

std::uint32_t MeshBuilder::FirstIndexOf(std::size_t vertices, std::size_t adding) {
    constexpr std::size_t Reach = std::numeric_limits<std::uint32_t>::max();
    // The first test keeps the subtraction from wrapping, and subtracting instead of adding keeps
    // the sum from overflowing.
    if (vertices > Reach || adding > Reach - vertices) {
        throw std::length_error("a mesh has more vertices than 32-bit indices reach");
    }
    return static_cast<std::uint32_t>(vertices);
}

void MeshBuilder::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                              const glm::vec4& colour) {
    const glm::vec3 normal = FaceNormal(a, b, c);
    // Must come before the vertices are appended, since it reads the current count.
    const std::uint32_t first = NextIndex(3);
    _vertices.push_back({a, normal, colour});
    _vertices.push_back({b, normal, colour});
    _vertices.push_back({c, normal, colour});
    _indices.insert(_indices.end(), {first, first + 1, first + 2});
}

void MeshBuilder::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                          const glm::vec4& colour) {
    // The first three corners decide the normal for all four, so they must not lie on one line and
    // d must lie in their plane.
    const glm::vec3 normal = FaceNormal(a, b, c);
    const std::uint32_t first = NextIndex(4);
    _vertices.push_back({a, normal, colour});
    _vertices.push_back({b, normal, colour});
    _vertices.push_back({c, normal, colour});
    _vertices.push_back({d, normal, colour});
    // Splits along the diagonal from a to c, keeping the winding: first = 4 gives 4, 5, 6 and 4,
    // 6, 7.
    _indices.insert(_indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void MeshBuilder::AddMesh(const Mesh& mesh, const glm::mat4& transform, const glm::vec4& tint) {
    const float determinant = glm::determinant(glm::mat3(transform));
    // A NaN determinant would not equal zero, so finiteness needs its own test. A zero determinant
    // would leave no inverse for the normals.
    if (!IsFinite(transform) || determinant == 0.0f) {
        throw std::invalid_argument("a mesh part's transform must be finite and not flatten it");
    }
    // Keeps normals perpendicular under uneven scale: scaling x by 2 turns (1, 1, 0) into (0.5, 1,
    // 0) before it is normalised.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    const std::uint32_t first = NextIndex(mesh.Vertices().size());
    for (const MeshVertex& vertex : mesh.Vertices()) {
        MeshVertex moved;
        moved.Position = glm::vec3(transform * glm::vec4(vertex.Position, 1.0f));
        moved.Normal = glm::normalize(normalMatrix * vertex.Normal);
        moved.Colour = vertex.Colour * tint;
        _vertices.push_back(moved);
    }
    // A mirror turns every face inside out; swapping two corners turns it back.
    const bool mirrored = determinant < 0.0f;
    const auto indices = mesh.Indices();
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        // With first = 10, triangle 0, 1, 2 becomes 10, 11, 12, or 10, 12, 11 when mirrored.
        _indices.push_back(first + indices[i]);
        _indices.push_back(first + indices[mirrored ? i + 2 : i + 1]);
        _indices.push_back(first + indices[mirrored ? i + 1 : i + 2]);
    }
}

std::shared_ptr<Mesh> MeshBuilder::Build() {
    auto mesh = std::make_shared<Mesh>(std::move(_vertices), std::move(_indices));
    // A moved-from vector has no guaranteed content; clearing makes the builder empty and ready
    // for another mesh.
    _vertices.clear();
    _indices.clear();
    return mesh;
}

} // namespace Platform
