#pragma once

#include "Platform/Audio/AudioChannel.h"

#include <cstdint>
#include <string_view>

namespace Platform {

// One play that the headless audio device was asked for. The texts stay valid as long as the device.
struct PlayRecord {
    // The clip's asset path and the name of the source's object.
    std::string_view Clip;
    std::string_view Source;
    std::int64_t Frame = 0;
    // Game time of the request, in seconds.
    double GameTime = 0;
    // Samples at the 44.1 kHz reference rate, and the game time at which the clip sounds.
    std::uint64_t DelaySamples = 0;
    double StartTime = 0;
    bool OneShot = false;
    bool Loop = false;
    AudioChannel Channel = AudioChannel::Effects;
    // The gain it started with and the one it sounds at now, both with its channel's volume
    // applied; and its own gain as its source set it last.
    float Volume = 1.0f;
    float VolumeNow = 1.0f;
    float OwnVolume = 1.0f;
    // Cut short by its source.
    bool Stopped = false;
};

} // namespace Platform
