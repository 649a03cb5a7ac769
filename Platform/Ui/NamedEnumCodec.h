#pragma once

#include "Platform/Assets/FieldCodec.h"

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

namespace Ui::Detail {

// Reads an enum by name with `named`, failing with the names it takes.
template <class E>
void ReadNamed(const nlohmann::json& value, E& out, ValueReader& reader,
               std::optional<E> (*named)(std::string_view), const char* choices) {
    std::string name;
    FieldCodec<std::string>::Read(value, name, reader);
    const std::optional<E> found = named(name);
    if (!found) {
        reader.Fail(std::string("expected ") + choices + ", not " + ValueReader::Show(value));
    }
    out = *found;
}

} // namespace Ui::Detail

} // namespace Platform
