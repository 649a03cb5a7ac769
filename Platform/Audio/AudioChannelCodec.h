#pragma once

#include "Platform/Assets/NamedEnumCodec.h"
#include "Platform/Audio/AudioChannel.h"

namespace Platform {

// A source's channel in a file: "Effects" or "Music".
template <>
struct FieldCodec<AudioChannel> : NamedEnumCodec<AudioChannel, AudioChannelNames> {};

} // namespace Platform
