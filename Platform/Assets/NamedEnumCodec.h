#pragma once

#include "Platform/Assets/EnumName.h"
#include "Platform/Assets/FieldCodec.h"

#include <span>
#include <string>

namespace Platform {

// An enum written in a file by one of the names of its table, failing with the names it takes.
template <class E, auto& Names>
struct NamedEnumCodec {
    static void Read(const nlohmann::json& value, E& out, ValueReader& reader) {
        const std::span<const EnumName<E>> names(Names);
        std::string name;
        FieldCodec<std::string>::Read(value, name, reader);
        const std::optional<E> found = NamedValue(names, name);
        if (!found) {
            reader.Fail("expected " + NameChoices(names) + ", not " + ValueReader::Show(value));
        }
        out = *found;
    }
};

} // namespace Platform
