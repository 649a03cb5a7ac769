#pragma once

#include "Platform/Render/MeshShape.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>

namespace Platform {

class Mesh;

// One piece of a merged mesh: a procedural shape with its sizes, its place inside the model and
// its vertex colour. Only the sizes that the shape uses are read: Size for a box (and x, z for a
// plane), Radius and Height for a cylinder or a cone, Radius for the spheres.
struct MeshPart {
    MeshShape Shape = MeshShape::Box;
    glm::vec3 Size{1.0f};
    float Radius = 0.5f;
    float Height = 1.0f;
    // Around a cylinder, cone or sphere, and the grid of a plane in x.
    int Segments = 8;
    // From pole to pole of a sphere, and the grid of a plane in z.
    int Rings = 6;
    int Subdivisions = 1;

    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 Scale{1.0f};
    glm::vec4 Colour{1.0f};

    // The shape alone, centred on its origin, in its colour.
    std::shared_ptr<Mesh> BuildShape() const;
    // Where the part sits in the model: translation * rotation * scale.
    glm::mat4 Transform() const;
};

} // namespace Platform
