#pragma once

#include "Platform/Assets/FieldCodec.h"
#include "Platform/Render/ClearMode.h"

#include <string>

namespace Platform {

// A camera's clear mode in a file: "SolidColour" or "Nothing".
template <>
struct FieldCodec<ClearMode> {
    static void Read(const nlohmann::json& value, ClearMode& out, ValueReader& reader) {
        std::string name;
        FieldCodec<std::string>::Read(value, name, reader);
        const auto mode = ClearModeNamed(name);
        if (!mode) {
            reader.Fail("expected \"SolidColour\" or \"Nothing\", not " + ValueReader::Show(value));
        }
        out = *mode;
    }
};

} // namespace Platform
