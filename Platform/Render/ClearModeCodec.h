#pragma once

#include "Platform/Assets/NamedEnumCodec.h"
#include "Platform/Render/ClearMode.h"

namespace Platform {

// A camera's clear mode in a file: "SolidColour", "Nothing" or "Sky".
template <>
struct FieldCodec<ClearMode> : NamedEnumCodec<ClearMode, ClearModeNames> {};

} // namespace Platform
