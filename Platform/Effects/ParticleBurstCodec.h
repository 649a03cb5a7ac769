/*
 * Reads a burst from a JSON object, checking its shape first and then handing each member to the
 * codec of its type. Each member is read inside its own reader scope, named after its key.
 */
#pragma once

#include "Platform/Assets/FieldCodec.h"
#include "Platform/Effects/ParticleBurst.h"

namespace Platform {

// A burst in a file: {"Time": seconds, "Count": n}; Time may be left out (0).
template <>
struct FieldCodec<ParticleBurst> {
    static void Read(const nlohmann::json& value, ParticleBurst& out, ValueReader& reader) {
        if (!value.is_object() || !value.contains("Count")) {
            reader.Fail("expected a burst {\"Time\": seconds, \"Count\": n}, not " +
                        ValueReader::Show(value));
        }
        // Resets first, so that a Time left out means 0, not what out held before.
        out = ParticleBurst{};
        for (const auto& [key, member] : value.items()) {
            auto scope = reader.Enter(key);
            if (key == "Time") {
                FieldCodec<float>::Read(member, out.Time, reader);
            } else if (key == "Count") {
                FieldCodec<int>::Read(member, out.Count, reader);
            } else {
                reader.Fail("a burst has no member " + key);
            }
        }
    }
};

} // namespace Platform
