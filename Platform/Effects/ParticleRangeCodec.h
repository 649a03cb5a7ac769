#pragma once

#include "Platform/Assets/FieldCodec.h"
#include "Platform/Effects/ParticleRange.h"

namespace Platform {

// A particle range in a file: one number (a constant) or [min, max] with min <= max.
template <>
struct FieldCodec<ParticleRange> {
    static void Read(const nlohmann::json& value, ParticleRange& out, ValueReader& reader) {
        if (value.is_number()) {
            FieldCodec<float>::Read(value, out.Min, reader);
            out.Max = out.Min;
            return;
        }
        glm::vec2 ends;
        FieldCodec<glm::vec2>::Read(value, ends, reader);
        if (ends.x > ends.y) {
            reader.Fail("a range runs from its smaller end, not " + ValueReader::Show(value));
        }
        out = ParticleRange{ends.x, ends.y};
    }
};

} // namespace Platform
