#pragma once

#include "Platform/Assets/FieldCodec.h"
#include "Platform/Effects/ParticleBlend.h"

#include <string>

namespace Platform {

// A particle system's blend in a file: "Alpha" or "Additive".
template <>
struct FieldCodec<ParticleBlend> {
    static void Read(const nlohmann::json& value, ParticleBlend& out, ValueReader& reader) {
        std::string name;
        FieldCodec<std::string>::Read(value, name, reader);
        const auto named = ParticleBlendNamed(name);
        if (!named) {
            reader.Fail("expected \"Alpha\" or \"Additive\", not " + ValueReader::Show(value));
        }
        out = *named;
    }
};

} // namespace Platform
