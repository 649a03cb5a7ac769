#pragma once

#include "Platform/Assets/EnumName.h"

#include <cstddef>

namespace Platform {

// The mix a source's sound belongs to, so that the player can silence the music and the effects
// apart: every voice sounds at its own volume times its channel's (AudioDevice::SetChannelVolume).
enum class AudioChannel { Effects, Music };

inline constexpr std::size_t AudioChannelCount = 2;

// The names files write.
inline constexpr EnumName<AudioChannel> AudioChannelNames[] = {{"Effects", AudioChannel::Effects},
                                                               {"Music", AudioChannel::Music}};

} // namespace Platform
