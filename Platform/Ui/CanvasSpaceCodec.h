#pragma once

#include "Platform/Assets/NamedEnumCodec.h"
#include "Platform/Ui/CanvasSpace.h"

namespace Platform {

// A canvas's space in a file: "Screen" or "World".
template <>
struct FieldCodec<Ui::CanvasSpace> : NamedEnumCodec<Ui::CanvasSpace, Ui::CanvasSpaceNames> {};

} // namespace Platform
