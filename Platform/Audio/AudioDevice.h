#pragma once

#include "Platform/Audio/AudioChannel.h"
#include "Platform/Audio/VoiceStart.h"

#include <array>
#include <cstdint>
#include <optional>

namespace Platform {

// Where the scene's audio sources sound: OpenAL on a real backend, a recorder on the headless one.
// Sources keep their own account of when each voice ends (game time); a device that hears its voices
// answers Sounding, which the sources then take instead. Every device honours the start time on the
// game clock. Each voice sounds at its own volume times the volume of its channel.
class AudioDevice {
public:
    // Names one voice of this device; never 0.
    using Voice = std::uint64_t;

    virtual ~AudioDevice() = default;

    // The voice sounds from its start time on, once through its clip, or until stopped when it
    // loops.
    virtual Voice Start(const VoiceStart& start) = 0;
    // Cuts a voice short, also one still waiting for its start. A voice that has ended is left alone.
    virtual void Stop(Voice voice) = 0;
    // The voice's own gain in 0..1 from now on (its channel's volume still applies over it).
    virtual void SetVolume(Voice voice, float volume) = 0;

    // A whole channel's gain in 0..1 (1 at first): the player's music and sound settings. A change
    // reaches what sounds and waits at once, and every later voice of the channel. Raises
    // std::invalid_argument outside 0..1.
    float ChannelVolume(AudioChannel channel) const { return _channelVolumes[Index(channel)]; }
    void SetChannelVolume(AudioChannel channel, float volume);

    // Once a frame, with the game time: a real device starts the voices whose time has come, feeds
    // its streams and takes back the sources of voices that ended.
    virtual void Update(double /*gameTime*/) {}
    // While the game is paused nothing sounds; a resume goes on where the pause left off.
    virtual void Pause() {}
    virtual void Resume() {}
    // Whether the voice sounds now as the device hears it; nothing when the device cannot tell
    // (the headless one), and the source then keeps its own account.
    virtual std::optional<bool> Sounding(Voice /*voice*/) const { return std::nullopt; }

protected:
    // What the voices of `channel` sound at now that its volume has changed.
    virtual void ChannelVolumeChanged(AudioChannel channel) = 0;
    // A voice's own gain times its channel's.
    float EffectiveVolume(AudioChannel channel, float volume) const {
        return volume * ChannelVolume(channel);
    }

private:
    static constexpr std::size_t Index(AudioChannel channel) { return static_cast<std::size_t>(channel); }

    std::array<float, AudioChannelCount> _channelVolumes{1.0f, 1.0f};
};

} // namespace Platform
