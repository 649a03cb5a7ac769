#pragma once

#include "Platform/Assets/DataAsset.h"
#include "Platform/Render/MeshPart.h"
#include "Platform/Render/MeshVertex.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Platform {

class ComponentRegistry;

// Triangles ready to upload: one contiguous vertex array and one 32-bit index array (GL ES 3.0 and
// WebGL2 take 32-bit indices natively, so one index type serves every mesh).
//
// Shared by every renderer that draws it (std::shared_ptr). Made in code by the shape functions
// below or by a MeshBuilder, or loaded as a data asset that lists its parts:
//
//     { "type": "Mesh", "Parts": [ { "Shape": "Cylinder", "Radius": 0.05, "Height": 0.3,
//                                     "Segments": 6, "Colour": [0.5, 0.35, 0.2, 1] } ] }
//
// Every shape is flat-shaded, the faceted low-poly look: each face has vertices of its own carrying
// the face's normal. The front of a triangle (a, b, c) is the side that cross(b - a, c - a) points
// to; with the engine's left-handed view (+x right, +y up, +z into the screen) front faces appear
// clockwise on screen, so the renderer culls with glFrontFace(GL_CW).
class Mesh : public DataAsset {
public:
    Mesh() = default;
    Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);

    // Each shape is centred on its origin; its axis, where it has one, is +y. Colour is the vertex
    // colour. Sizes must be positive and finite, counts in range; otherwise std::invalid_argument.
    static std::shared_ptr<Mesh> Box(const glm::vec3& size, const glm::vec4& colour = glm::vec4(1.0f));
    // Flat in x and z, facing +y, split into a grid of segmentsX by segmentsZ quads.
    static std::shared_ptr<Mesh> Plane(float width, float depth, int segmentsX = 1, int segmentsZ = 1,
                                       const glm::vec4& colour = glm::vec4(1.0f));
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments,
                                          const glm::vec4& colour = glm::vec4(1.0f));
    // Base at -height / 2, tip at +height / 2.
    static std::shared_ptr<Mesh> Cone(float radius, float height, int segments,
                                      const glm::vec4& colour = glm::vec4(1.0f));
    // Longitude and latitude: `segments` around, `rings` from pole to pole.
    static std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings,
                                        const glm::vec4& colour = glm::vec4(1.0f));
    // An icosahedron whose faces are split in four `subdivisions` times (0..5), pushed out onto
    // the sphere: 20 * 4^subdivisions evenly sized triangles.
    static std::shared_ptr<Mesh> Icosphere(float radius, int subdivisions,
                                           const glm::vec4& colour = glm::vec4(1.0f));
    // One mesh of several parts, each placed and coloured on its own (what low-poly models are).
    static std::shared_ptr<Mesh> Merged(std::span<const MeshPart> parts);

    std::span<const MeshVertex> Vertices() const { return _vertices; }
    std::span<const std::uint32_t> Indices() const { return _indices; }
    std::size_t TriangleCount() const { return _indices.size() / 3; }
    // The axis-aligned bounds of the vertices; both zero for an empty mesh.
    const glm::vec3& BoundsMin() const { return _boundsMin; }
    const glm::vec3& BoundsMax() const { return _boundsMax; }

    // Registers the data asset type "Mesh" with its field "Parts".
    static void Register(ComponentRegistry& registry);

    // The parts that a mesh file lists; empty for a mesh made in code.
    const std::vector<MeshPart>& Parts() const { return _parts; }

protected:
    // Builds the triangles from the parts a file listed.
    void OnLoaded(AssetLoader& loader) override;

private:
    void Assign(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);

    std::vector<MeshPart> _parts;
    std::vector<MeshVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    glm::vec3 _boundsMin{0.0f};
    glm::vec3 _boundsMax{0.0f};
};

} // namespace Platform
