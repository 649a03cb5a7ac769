/*
 * Turns a part's description into a mesh by choosing the matching shape function, and its
 * placement into a matrix. The two are separate so that merging can apply the matrix to the
 * finished shape.
 */
#include "Platform/Render/MeshPart.h"

#include "Platform/Render/Mesh.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Platform {

std::shared_ptr<Mesh> MeshPart::BuildShape() const {
    switch (Shape) {
    case MeshShape::Box:
        return Mesh::Box(Size, Colour);
    case MeshShape::Plane:
        return Mesh::Plane(Size.x, Size.z, Segments, Rings, Colour);
    case MeshShape::Cylinder:
        return Mesh::Cylinder(Radius, Height, Segments, Colour);
    case MeshShape::Cone:
        return Mesh::Cone(Radius, Height, Segments, Colour);
    case MeshShape::Sphere:
        return Mesh::Sphere(Radius, Segments, Rings, Colour);
    case MeshShape::Icosphere:
        return Mesh::Icosphere(Radius, Subdivisions, Colour);
    }
    // Reached only when Shape holds a value outside the cases above.
    return Mesh::Box(Size, Colour);
}

glm::mat4 MeshPart::Transform() const {
    // Applied right to left: with scale 2, a quarter turn about z and position (0, 0, 3), point
    // (1, 0, 0) ends at (0, 2, 3).
    return glm::translate(glm::mat4(1.0f), Position) * glm::mat4_cast(Rotation) *
           glm::scale(glm::mat4(1.0f), Scale);
}

} // namespace Platform
