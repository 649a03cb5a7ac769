#pragma once

#include "Platform/Render/MeshVertex.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <memory>
#include <vector>

namespace Platform {

class Mesh;

// Gathers flat-shaded faces and whole meshes into one vertex and index array. Faces are given
// front side first (see Mesh for the winding); each face gets vertices of its own with the face's
// normal, which is what gives low-poly models their facets.
class MeshBuilder {
public:
    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& colour);
    // A flat quad a, b, c, d in order around its edge.
    void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                 const glm::vec4& colour);
    // Every triangle of `mesh`, moved by `transform` (normals by its inverse transpose; a mirroring
    // transform keeps the faces' fronts outside), its vertex colours multiplied by `tint`.
    void AddMesh(const Mesh& mesh, const glm::mat4& transform, const glm::vec4& tint = glm::vec4(1.0f));

    std::size_t VertexCount() const { return _vertices.size(); }
    std::shared_ptr<Mesh> Build();

    // The index of the first of `adding` vertices after `vertices` of them; std::length_error when
    // the last of them would lie beyond what a 32-bit index reaches.
    static std::uint32_t FirstIndexOf(std::size_t vertices, std::size_t adding);

private:
    std::uint32_t NextIndex(std::size_t adding) const { return FirstIndexOf(_vertices.size(), adding); }

    std::vector<MeshVertex> _vertices;
    std::vector<std::uint32_t> _indices;
};

} // namespace Platform
