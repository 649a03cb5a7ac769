#pragma once

#include "Platform/Audio/AudioChannel.h"
#include "Platform/Audio/AudioDevice.h"
#include "Platform/Core/Listed.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Platform {

class AudioClip;
class ComponentRegistry;

// Plays its clip, and one-shots mixed over it, through the scene's audio device. Timing is game
// time: a clip sounds for its length from its start, and a delayed start waits on the game clock.
//
// A source that is not active and enabled cannot play (a warning says so); deactivating or
// disabling it stops everything it plays. In a scene without an audio device it warns once and stays
// silent.
class AudioSource : public ComponentOf<AudioSource, Listed<AudioSource>> {
public:
    // Delays are counted in samples at this rate, whatever a clip's own rate.
    static constexpr int ReferenceSampleRate = 44100;

    AudioSource() = default;
    // A copy keeps the settings, not what the original plays.
    AudioSource(const AudioSource& other);

    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    // Another clip ends the one playing (one-shots go on).
    void SetClip(std::shared_ptr<AudioClip> clip);
    // 0..1; raises std::invalid_argument outside. A change reaches what is sounding at once.
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    // Taken by the next Play.
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    // The mix it sounds in (Effects unless told): taken by the next Play or PlayOneShot.
    AudioChannel Channel() const { return _channel; }
    void SetChannel(AudioChannel channel) { _channel = channel; }

    // Plays the clip from its beginning, `delaySamples` (at the reference rate) from now, in place of
    // what the source's clip was playing.
    void Play(std::uint64_t delaySamples = 0);
    // Plays `clip` once at the source's volume times `volumeScale` (0..1, else std::invalid_argument),
    // over whatever the source plays; one-shots overlap each other too.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    // Ends the clip and every one-shot, also one waiting for its start.
    void Stop();
    // Whether the clip or a one-shot is sounding now: as the device hears it when it can tell (a
    // real device), else from its start (after any delay) until its length has passed, or for as
    // long as it loops.
    bool IsPlaying() const;

    static void Register(ComponentRegistry& registry);

protected:
    // A template may carry a volume that SetVolume would refuse.
    void OnCreate() override;
    void OnDisable() override;

private:
    // A voice of the device and the stretch of game time it sounds in.
    struct Sounding {
        AudioDevice::Voice Voice;
        double Start;
        double End;
        float VolumeScale;
        bool SoundsAt(double time) const { return time >= Start && time < End; }
    };

    void CheckSettings() const;
    // The device to play on now, or null (with the reason in the log).
    AudioDevice* DeviceToPlayOn();
    VoiceStart Request(std::shared_ptr<AudioClip> clip, std::uint64_t delaySamples, bool oneShot,
                       float volume) const;
    void StopClip();
    void ForgetEndedOneShots(double now);
    // Sounding now: the device's answer, else the account in game time.
    bool Sounds(const Sounding& voice, double now) const;
    // Not over yet in game time, or still heard by the device (whose clock is real): worth a Stop
    // or a change of volume.
    bool MayStillSound(const Sounding& voice, double now) const;
    double Now() const;

    std::shared_ptr<AudioClip> _clip;
    float _volume = 1.0f;
    bool _loop = false;
    AudioChannel _channel = AudioChannel::Effects;

    std::optional<Sounding> _playing;
    std::vector<Sounding> _oneShots;
    bool _warnedSilent = false;
};

} // namespace Platform
