/*
 * Reads one mesh part from JSON. Read checks the object and resets the output, then passes each
 * member to ReadMember, which picks the codec by key. Shapes and rotations have readers of their
 * own because a name must be looked up and a rotation has two forms.
 */
#include "Platform/Render/MeshPartCodec.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <string>

namespace Platform {

namespace {

// An array of four is a quaternion; anything else is read as three angles in degrees.
glm::quat ReadRotation(const nlohmann::json& value, ValueReader& reader) {
    if (value.is_array() && value.size() == 4) {
        glm::vec4 xyzw;
        FieldCodec<glm::vec4>::Read(value, xyzw, reader);
        // The file puts w last, while the constructor takes it first.
        const glm::quat rotation(xyzw.w, xyzw.x, xyzw.y, xyzw.z);
        if (glm::length(rotation) == 0.0f) {
            reader.Fail("a rotation quaternion cannot be zero");
        }
        // Accepts any non-zero length: [0, 0, 0, 2] becomes the identity.
        return glm::normalize(rotation);
    }
    glm::vec3 degrees;
    FieldCodec<glm::vec3>::Read(value, degrees, reader);
    const glm::vec3 radians = glm::radians(degrees);
    // The rightmost factor acts first, so reordering these changes the result whenever more than
    // one angle is set.
    return glm::angleAxis(radians.y, glm::vec3(0, 1, 0)) * glm::angleAxis(radians.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(radians.z, glm::vec3(0, 0, 1));
}

void ReadShape(const nlohmann::json& value, MeshPart& out, ValueReader& reader) {
    std::string name;
    FieldCodec<std::string>::Read(value, name, reader);
    const auto shape = MeshShapeNamed(name);
    if (!shape) {
        // The dereference below relies on Fail not returning.
        reader.Fail("no mesh shape is called " + ValueReader::Show(value));
    }
    out.Shape = *shape;
}

// Sizes and counts are not range-checked here; the Mesh shape functions do that when the part is
// built.
void ReadMember(const std::string& key, const nlohmann::json& value, MeshPart& out, ValueReader& reader) {
    if (key == "Shape") {
        ReadShape(value, out, reader);
    } else if (key == "Size") {
        FieldCodec<glm::vec3>::Read(value, out.Size, reader);
    } else if (key == "Radius") {
        FieldCodec<float>::Read(value, out.Radius, reader);
    } else if (key == "Height") {
        FieldCodec<float>::Read(value, out.Height, reader);
    } else if (key == "Segments") {
        FieldCodec<int>::Read(value, out.Segments, reader);
    } else if (key == "Rings") {
        FieldCodec<int>::Read(value, out.Rings, reader);
    } else if (key == "Subdivisions") {
        FieldCodec<int>::Read(value, out.Subdivisions, reader);
    } else if (key == "Position") {
        FieldCodec<glm::vec3>::Read(value, out.Position, reader);
    } else if (key == "Rotation") {
        out.Rotation = ReadRotation(value, reader);
    } else if (key == "Scale") {
        FieldCodec<glm::vec3>::Read(value, out.Scale, reader);
    } else if (key == "Colour") {
        FieldCodec<glm::vec4>::Read(value, out.Colour, reader);
    } else {
        reader.Fail("a mesh part has no member " + key);
    }
}

} // namespace

void FieldCodec<MeshPart>::Read(const nlohmann::json& value, MeshPart& out, ValueReader& reader) {
    if (!value.is_object()) {
        reader.Fail("expected a mesh part object, not " + ValueReader::Show(value));
    }
    // Without this test a part that lacks a shape would quietly become the default box.
    if (!value.contains("Shape")) {
        reader.Fail("a mesh part names no Shape");
    }
    // Members that the file leaves out take their defaults instead of whatever out held before.
    out = MeshPart{};
    for (const auto& [key, member] : value.items()) {
        // Held until the member has been read, so that the scope covers the whole of ReadMember.
        auto scope = reader.Enter(key);
        ReadMember(key, member, out, reader);
    }
}

} // namespace Platform
