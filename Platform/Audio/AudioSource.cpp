/*
 * Starts, adjusts and stops voices on the scene's AudioDevice, keeping a record of each with its
 * start and end in game time. Play holds one voice in _playing, while PlayOneShot adds to
 * _oneShots; both check the settings, obtain the device and build their VoiceStart through
 * Request. Records are not removed at the moment a voice ends, so later calls first ask
 * MayStillSound or Sounds, which combine the record with what the device hears. Disabling the
 * source goes through Stop, which drops them all.
 */
#include "Platform/Audio/AudioSource.h"

#include "Platform/Assets/AudioClip.h"
#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Audio/AudioChannelCodec.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

namespace Platform {

namespace {

// Both bounds are included, and NaN is refused.
bool IsGain(float value) {
    return std::isfinite(value) && value >= 0.0f && value <= 1.0f;
}

void CheckGain(float value, const char* what) {
    if (!IsGain(value)) {
        throw std::invalid_argument(std::string(what) + " lies between 0 and 1, not " +
                                    std::to_string(value));
    }
}

} // namespace

// The voice records start out empty, since two sources holding the same voice would stop and
// change each other's sound. The silence warning starts afresh too.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource, Listed<AudioSource>>(other), _clip(other._clip), _volume(other._volume),
      _loop(other._loop), _channel(other._channel) {}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the clip it already has leaves its voice playing.
    if (clip != _clip) {
        StopClip();
        _clip = std::move(clip);
    }
}

void AudioSource::SetVolume(float volume) {
    CheckGain(volume, "an audio source's volume");
    _volume = volume;
    // With no records there is nothing to pass on, so the scene is not needed and the volume can
    // be set before the source has played.
    if (!_playing && _oneShots.empty()) {
        return;
    }
    AudioDevice& device = Scene().Audio();
    const double now = Now();
    if (_playing && MayStillSound(*_playing, now)) {
        device.SetVolume(_playing->Voice, _volume);
    }
    for (const Sounding& oneShot : _oneShots) {
        if (MayStillSound(oneShot, now)) {
            // Each one-shot keeps its own scale: one started at 0.5 * 0.5 = 0.25 goes to 0.5 when
            // the source's volume becomes 1.
            device.SetVolume(oneShot.Voice, _volume * oneShot.VolumeScale);
        }
    }
}

void AudioSource::Play(std::uint64_t delaySamples) {
    CheckSettings();
    AudioDevice* device = DeviceToPlayOn();
    if (device == nullptr) {
        return;
    }
    if (!_clip) {
        Log::Warning("audio source " + GameObject().Path() + " has no clip to play");
        return;
    }
    // The old voice is stopped only after every check has passed, so a Play that is refused leaves
    // it sounding.
    StopClip();
    VoiceStart start = Request(_clip, delaySamples, false, _volume);
    start.Loop = _loop;
    // A loop has no end in game time, so its record counts as live until StopClip. Otherwise a
    // 2-second clip asked for at 10 s with a delay of 22050 samples starts at 10.5 and ends at
    // 12.5.
    const double end = _loop ? std::numeric_limits<double>::infinity() : start.StartTime + _clip->Length();
    _playing = Sounding{device->Start(start), start.StartTime, end, 1.0f};
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    CheckGain(volumeScale, "a one-shot's volume scale");
    CheckSettings();
    AudioDevice* device = DeviceToPlayOn();
    if (device == nullptr) {
        return;
    }
    if (!clip) {
        Log::Warning("audio source " + GameObject().Path() + " was given no clip to play once");
        return;
    }
    // Clears out finished records before adding one, so that repeated one-shots on a long-lived
    // source don't pile up.
    ForgetEndedOneShots(Now());
    const VoiceStart start = Request(clip, 0, true, _volume * volumeScale);
    _oneShots.push_back(
        {device->Start(start), start.StartTime, start.StartTime + clip->Length(), volumeScale});
}

void AudioSource::Stop() {
    StopClip();
    if (_oneShots.empty()) {
        return;
    }
    AudioDevice& device = Scene().Audio();
    const double now = Now();
    for (const Sounding& oneShot : _oneShots) {
        if (MayStillSound(oneShot, now)) {
            device.Stop(oneShot.Voice);
        }
    }
    _oneShots.clear();
}

// Asks Sounds rather than MayStillSound, so by the game-time account a voice still waiting out its
// delay doesn't count as playing.
bool AudioSource::IsPlaying() const {
    if (!_playing && _oneShots.empty()) {
        return false;
    }
    const double now = Now();
    return (_playing && Sounds(*_playing, now)) ||
           std::any_of(_oneShots.begin(), _oneShots.end(),
                       [this, now](const Sounding& oneShot) { return Sounds(oneShot, now); });
}

void AudioSource::OnCreate() {
    CheckSettings();
}

void AudioSource::OnDisable() {
    Stop();
}

// Registered fields are bound straight to _volume, past SetVolume's check, so the range is tested
// again at creation and before each start.
void AudioSource::CheckSettings() const {
    if (!IsGain(_volume)) {
        std::ostringstream message;
        message << "audio source " << GameObject().Path() << ": a volume of " << _volume
                << " lies outside 0 to 1";
        throw GameError(message.str());
    }
}

// The inactive warning is repeated on every attempt, but the missing device is reported once per
// source. Callers must return on null.
AudioDevice* AudioSource::DeviceToPlayOn() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("audio source " + GameObject().Path() +
                     " cannot play while it is not active and enabled");
        return nullptr;
    }
    if (!Scene().HasAudio()) {
        if (!_warnedSilent) {
            Log::Warning("audio source " + GameObject().Path() +
                         " stays silent: the scene has no audio device");
            _warnedSilent = true;
        }
        return nullptr;
    }
    return &Scene().Audio();
}

VoiceStart AudioSource::Request(std::shared_ptr<AudioClip> clip, std::uint64_t delaySamples, bool oneShot,
                                float volume) const {
    const Platform::Time& time = Scene().Time();
    VoiceStart start;
    start.Source = this;
    start.Clip = std::move(clip);
    start.Frame = time.FrameCount();
    start.RequestTime = time.GameTime();
    start.DelaySamples = delaySamples;
    // The delay becomes seconds at the reference rate: 22050 samples are 0.5 s, whatever the
    // clip's own rate. Loop is left for Play to set, as one-shots play through once.
    start.StartTime = start.RequestTime + static_cast<double>(delaySamples) / ReferenceSampleRate;
    start.OneShot = oneShot;
    start.Volume = volume;
    start.Channel = _channel;
    return start;
}

void AudioSource::StopClip() {
    if (!_playing) {
        return;
    }
    if (MayStillSound(*_playing, Now())) {
        Scene().Audio().Stop(_playing->Voice);
    }
    _playing.reset();
}

void AudioSource::ForgetEndedOneShots(double now) {
    std::erase_if(_oneShots, [this, now](const Sounding& oneShot) { return !MayStillSound(oneShot, now); });
}

// The device's answer wins even when it is false; the game-time record decides only when the
// device gives none.
bool AudioSource::Sounds(const Sounding& voice, double now) const {
    return Scene().Audio().Sounding(voice.Voice).value_or(voice.SoundsAt(now));
}

// Here a device's false doesn't override the record: a voice waiting for its start is silent but
// must still receive a Stop or a new volume. A true answer keeps a voice live past its recorded
// end.
bool AudioSource::MayStillSound(const Sounding& voice, double now) const {
    return now < voice.End || Scene().Audio().Sounding(voice.Voice).value_or(false);
}

double AudioSource::Now() const {
    return Scene().Time().GameTime();
}

void AudioSource::Register(ComponentRegistry& registry) {
    registry.Register<AudioSource>("AudioSource")
        .Field("Clip", &AudioSource::_clip)
        .Field("Volume", &AudioSource::_volume)
        .Field("Loop", &AudioSource::_loop)
        .Field("Channel", &AudioSource::_channel);
}

} // namespace Platform
