#pragma once

#include "Platform/Assets/FieldCodec.h"
#include "Platform/Render/MeshPart.h"

#include <nlohmann/json.hpp>

namespace Platform {

// A mesh part in a file: an object with "Shape" ("Box", "Plane", "Cylinder", "Cone", "Sphere",
// "Icosphere") and any of "Size", "Radius", "Height", "Segments", "Rings", "Subdivisions",
// "Position", "Rotation" (Euler degrees turning about Z, then X, then Y, as templates have it, or a
// quaternion [x, y, z, w]), "Scale" and "Colour". Any other member is an error.
template <>
struct FieldCodec<MeshPart> {
    static void Read(const nlohmann::json& value, MeshPart& out, ValueReader& reader);
};

} // namespace Platform
