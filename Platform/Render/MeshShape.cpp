/*
 * Finds the MeshShape for a name by a linear search of a small table built at compile time.
 */
#include "Platform/Render/MeshShape.h"

#include <array>
#include <utility>

namespace Platform {

std::optional<MeshShape> MeshShapeNamed(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, MeshShape>, 6> Names{{
        {"Box", MeshShape::Box},
        {"Plane", MeshShape::Plane},
        {"Cylinder", MeshShape::Cylinder},
        {"Cone", MeshShape::Cone},
        {"Sphere", MeshShape::Sphere},
        {"Icosphere", MeshShape::Icosphere},
    }};
    // The whole text must match, case included, so "Box" is found while "box" or "Box " gives
    // nothing.
    for (const auto& [text, shape] : Names) {
        if (text == name) {
            return shape;
        }
    }
    return std::nullopt;
}

} // namespace Platform
