#pragma once

#include <optional>
#include <string_view>

namespace Platform {

// The procedural shapes a mesh part can be.
enum class MeshShape { Box, Plane, Cylinder, Cone, Sphere, Icosphere };

// "Box", "Plane", ... as files write them; nothing for another name.
std::optional<MeshShape> MeshShapeNamed(std::string_view name);

} // namespace Platform
