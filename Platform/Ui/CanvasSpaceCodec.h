#pragma once

#include "Platform/Ui/CanvasSpace.h"
#include "Platform/Ui/NamedEnumCodec.h"

namespace Platform {

// A canvas's space in a file: "Screen" or "World".
template <>
struct FieldCodec<Ui::CanvasSpace> {
    static void Read(const nlohmann::json& value, Ui::CanvasSpace& out, ValueReader& reader) {
        Ui::Detail::ReadNamed(value, out, reader, &Ui::CanvasSpaceNamed, "\"Screen\" or \"World\"");
    }
};

} // namespace Platform
