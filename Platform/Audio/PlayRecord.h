#pragma once

#include "Platform/Audio/AudioChannel.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace Platform {

class AudioClip;

// One play that the headless audio device was asked for. The texts stay valid as long as the device.
struct PlayRecord {
    // The clip's asset path (its text is the clip's own, held alive with it, so that a first play
    // of a clip copies no text) and the name of the source's object.
    std::shared_ptr<const AudioClip> ClipAsset;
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
