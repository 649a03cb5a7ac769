#pragma once

#include "Platform/Assets/FieldCodec.h"
#include "Platform/Effects/ParticleSpace.h"

#include <string>

namespace Platform {

// A particle system's space in a file: "World" or "Local".
template <>
struct FieldCodec<ParticleSpace> {
    static void Read(const nlohmann::json& value, ParticleSpace& out, ValueReader& reader) {
        std::string name;
        FieldCodec<std::string>::Read(value, name, reader);
        const auto named = ParticleSpaceNamed(name);
        if (!named) {
            reader.Fail("expected \"World\" or \"Local\", not " + ValueReader::Show(value));
        }
        out = *named;
    }
};

} // namespace Platform
