#pragma once

#include "Platform/Audio/AudioDevice.h"
#include "Platform/Audio/VoiceStart.h"

#include <functional>
#include <optional>
#include <vector>

namespace Platform {

// Stands between the scene and a device whose output may still be locked: a browser keeps a page's
// sound suspended until the player's first gesture, and a voice started on it then waits at a
// clock that stands still, to sound stale the moment the page is touched.
//
// Until the output runs, nothing reaches the device behind. A sound effect whose start time comes
// while locked is dropped and told as not sounding, so its source lets it go. Music, and whatever
// loops, waits: it is told as sounding, so that the playlist waits with it, and at the unlock it
// starts from its beginning then (or at its own start time if that is still ahead), and is told as
// sounding for its length from there. Pauses, stops and volumes, the channels' too, take effect on
// what waits. Once unlocked the gate stays open and passes everything straight through.
class AudioUnlockGate : public AudioDevice {
public:
    // `unlocked` tells whether the output runs; it is asked once an update until it first says so.
    // The gate takes the channel volumes `device` has.
    AudioUnlockGate(AudioDevice& device, std::function<bool()> unlocked);

    Voice Start(const VoiceStart& start) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    void Update(double gameTime) override;
    void Pause() override;
    void Resume() override;
    std::optional<bool> Sounding(Voice voice) const override;

protected:
    void ChannelVolumeChanged(AudioChannel channel) override;

private:
    // A voice asked for while locked: its request, then (from the unlock) the device's voice.
    struct HeldVoice {
        Voice Id = 0;
        VoiceStart Start;
        Voice Passed = 0;
    };

    // Voices of the gate's own carry this bit; the device's never reach it.
    static constexpr Voice HeldMark = Voice{1} << 63;

    static bool WaitsForTheUnlock(const VoiceStart& start);
    void DropEffectsDueBy(double gameTime);
    void PassOnHeldVoices(double gameTime);
    bool HeldSounding(const HeldVoice& voice) const;
    void Forget(Voice voice);
    HeldVoice* Find(Voice voice);
    const HeldVoice* Find(Voice voice) const;

    AudioDevice& _device;
    std::function<bool()> _outputRuns;
    std::vector<HeldVoice> _held;
    Voice _lastHeld = 0;
    double _now = 0;
    bool _unlocked = false;
};

} // namespace Platform
