#include "Platform/Audio/AudioUnlockGate.h"

#include "Platform/Assets/AudioClip.h"

#include <algorithm>
#include <utility>

namespace Platform {

AudioUnlockGate::AudioUnlockGate(AudioDevice& device, std::function<bool()> unlocked)
    : _device(device), _outputRuns(std::move(unlocked)) {
    for (AudioChannel channel : {AudioChannel::Effects, AudioChannel::Music}) {
        SetChannelVolume(channel, device.ChannelVolume(channel));
    }
}

AudioDevice::Voice AudioUnlockGate::Start(const VoiceStart& start) {
    if (_unlocked) {
        return _device.Start(start);
    }
    const Voice id = HeldMark | ++_lastHeld;
    // Without a clip there is nothing to wait for.
    if (start.Clip) {
        _held.push_back({.Id = id, .Start = start});
    }
    return id;
}

void AudioUnlockGate::Stop(Voice voice) {
    if ((voice & HeldMark) == 0) {
        _device.Stop(voice);
        return;
    }
    if (const HeldVoice* held = Find(voice)) {
        if (held->Passed != 0) {
            _device.Stop(held->Passed);
        }
        Forget(voice);
    }
}

void AudioUnlockGate::SetVolume(Voice voice, float volume) {
    if ((voice & HeldMark) == 0) {
        _device.SetVolume(voice, volume);
        return;
    }
    if (HeldVoice* held = Find(voice)) {
        held->Start.Volume = volume;
        if (held->Passed != 0) {
            _device.SetVolume(held->Passed, volume);
        }
    }
}

void AudioUnlockGate::Update(double gameTime) {
    _now = gameTime;
    if (!_unlocked && _outputRuns()) {
        _unlocked = true;
        PassOnHeldVoices(gameTime);
    }
    if (!_unlocked) {
        DropEffectsDueBy(gameTime);
    }
    _device.Update(gameTime);
}

// The device behind follows the pauses while locked too, so that what is passed on during a pause
// waits for the resume there.
void AudioUnlockGate::Pause() {
    _device.Pause();
}

void AudioUnlockGate::Resume() {
    _device.Resume();
}

std::optional<bool> AudioUnlockGate::Sounding(Voice voice) const {
    if ((voice & HeldMark) == 0) {
        return _device.Sounding(voice);
    }
    const HeldVoice* held = Find(voice);
    return held != nullptr && HeldSounding(*held);
}

void AudioUnlockGate::ChannelVolumeChanged(AudioChannel channel) {
    _device.SetChannelVolume(channel, ChannelVolume(channel));
}

bool AudioUnlockGate::WaitsForTheUnlock(const VoiceStart& start) {
    return start.Channel == AudioChannel::Music || (start.Loop && !start.OneShot);
}

void AudioUnlockGate::DropEffectsDueBy(double gameTime) {
    std::erase_if(_held, [gameTime](const HeldVoice& voice) {
        return !WaitsForTheUnlock(voice.Start) && voice.Start.StartTime <= gameTime;
    });
}

// What waits starts now from its beginning; an effect still ahead of its time keeps it.
void AudioUnlockGate::PassOnHeldVoices(double gameTime) {
    for (HeldVoice& voice : _held) {
        VoiceStart& start = voice.Start;
        start.RequestTime = gameTime;
        start.StartTime = std::max(start.StartTime, gameTime);
        voice.Passed = _device.Start(start);
    }
}

// Before the unlock music waits as if sounding and an effect waits silent; after it, the device's
// word, else the account from where the voice was passed on.
bool AudioUnlockGate::HeldSounding(const HeldVoice& voice) const {
    const VoiceStart& start = voice.Start;
    if (voice.Passed == 0) {
        return WaitsForTheUnlock(start);
    }
    if (const std::optional<bool> heard = _device.Sounding(voice.Passed)) {
        return *heard;
    }
    const bool loops = start.Loop && !start.OneShot;
    return _now >= start.StartTime && (loops || _now < start.StartTime + start.Clip->Length());
}

AudioUnlockGate::HeldVoice* AudioUnlockGate::Find(Voice voice) {
    const auto found =
        std::find_if(_held.begin(), _held.end(), [voice](const HeldVoice& held) { return held.Id == voice; });
    return found != _held.end() ? &*found : nullptr;
}

const AudioUnlockGate::HeldVoice* AudioUnlockGate::Find(Voice voice) const {
    const auto found =
        std::find_if(_held.begin(), _held.end(), [voice](const HeldVoice& held) { return held.Id == voice; });
    return found != _held.end() ? &*found : nullptr;
}

void AudioUnlockGate::Forget(Voice voice) {
    std::erase_if(_held, [voice](const HeldVoice& held) { return held.Id == voice; });
}

} // namespace Platform
