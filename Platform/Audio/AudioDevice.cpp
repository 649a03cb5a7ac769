/*
 * Checks and stores a channel's gain, then has the concrete device bring its voices to it.
 */
#include "Platform/Audio/AudioDevice.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace Platform {

void AudioDevice::SetChannelVolume(AudioChannel channel, float volume) {
    if (!std::isfinite(volume) || volume < 0.0f || volume > 1.0f) {
        throw std::invalid_argument("a channel's volume lies between 0 and 1, not " + std::to_string(volume));
    }
    float& current = _channelVolumes[Index(channel)];
    if (current == volume) {
        return;
    }
    // Stored before the call below, in which devices read it back through EffectiveVolume.
    current = volume;
    ChannelVolumeChanged(channel);
}

} // namespace Platform
