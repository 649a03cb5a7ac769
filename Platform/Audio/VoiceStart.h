#pragma once

#include "Platform/Audio/AudioChannel.h"

#include <cstdint>
#include <memory>

namespace Platform {

class AudioClip;
class AudioSource;

// What a source asks of its device: one voice playing one clip.
struct VoiceStart {
    const AudioSource* Source = nullptr;
    // Held by the voice while it plays.
    std::shared_ptr<const AudioClip> Clip;
    // The frame and the game time (seconds) of the request.
    std::int64_t Frame = 0;
    double RequestTime = 0;
    // The start delay in samples at the 44.1 kHz reference rate, whatever the clip's own rate.
    std::uint64_t DelaySamples = 0;
    // Game time at which the voice sounds: the request's time plus the delay.
    double StartTime = 0;
    // Played once over what the source plays; a one-shot never loops.
    bool OneShot = false;
    bool Loop = false;
    // Gain in 0..1: the source's volume, times the scale given for a one-shot; the device applies
    // the channel's volume over it.
    float Volume = 1.0f;
    AudioChannel Channel = AudioChannel::Effects;
};

} // namespace Platform
