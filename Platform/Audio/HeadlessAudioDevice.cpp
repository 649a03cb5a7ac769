#include "Platform/Audio/HeadlessAudioDevice.h"

#include "Platform/Assets/AudioClip.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"

#include <algorithm>

namespace Platform {

namespace {
// A session's worth of coin and merge sounds before the record first grows.
constexpr std::size_t ReservedPlays = 4096;
} // namespace

// Dropping keeps the capacity, so the record stops growing once it has reached its limit.
HeadlessAudioDevice::HeadlessAudioDevice(std::size_t recordLimit)
    : _limit(std::max<std::size_t>(recordLimit, 2)) {
    _plays.reserve(std::min(_limit, ReservedPlays));
}

AudioDevice::Voice HeadlessAudioDevice::Start(const VoiceStart& start) {
    if (_plays.size() == _limit) {
        DropOlderHalf();
    }
    PlayRecord& play = _plays.emplace_back();
    play.ClipAsset = start.Clip;
    play.Clip = start.Clip ? std::string_view(start.Clip->Path()) : std::string_view();
    play.Source = start.Source != nullptr ? Keep(start.Source->GameObject().Name()) : std::string_view();
    play.Frame = start.Frame;
    play.GameTime = start.RequestTime;
    play.DelaySamples = start.DelaySamples;
    play.StartTime = start.StartTime;
    play.OneShot = start.OneShot;
    play.Loop = start.Loop;
    play.Channel = start.Channel;
    play.OwnVolume = start.Volume;
    play.Volume = EffectiveVolume(start.Channel, start.Volume);
    play.VolumeNow = play.Volume;
    return _dropped + _plays.size();
}

void HeadlessAudioDevice::Stop(Voice voice) {
    if (PlayRecord* play = Find(voice)) {
        play->Stopped = true;
    }
}

void HeadlessAudioDevice::SetVolume(Voice voice, float volume) {
    if (PlayRecord* play = Find(voice)) {
        play->OwnVolume = volume;
        play->VolumeNow = EffectiveVolume(play->Channel, volume);
    }
}

// Also plays that have ended by their length: the record cannot tell, and their gain is heard by no one.
void HeadlessAudioDevice::ChannelVolumeChanged(AudioChannel channel) {
    for (PlayRecord& play : _plays) {
        if (play.Channel == channel && !play.Stopped) {
            play.VolumeNow = EffectiveVolume(channel, play.OwnVolume);
        }
    }
}

// A dropped play can no longer be read, so what it is told changes nothing.
PlayRecord* HeadlessAudioDevice::Find(Voice voice) {
    return voice > _dropped && voice - _dropped <= _plays.size() ? &_plays[voice - _dropped - 1] : nullptr;
}

// Half at a time, so that a play moves the record along only now and then.
void HeadlessAudioDevice::DropOlderHalf() {
    const std::size_t dropped = _plays.size() / 2;
    _plays.erase(_plays.begin(), _plays.begin() + static_cast<std::ptrdiff_t>(dropped));
    _dropped += dropped;
}

// A set's strings stay put as others are added, and none is erased, so the views handed out hold
// for the device's life. The lookup by view builds no string for a name already there.
std::string_view HeadlessAudioDevice::Keep(std::string_view text) {
    auto found = _texts.find(text);
    if (found == _texts.end()) {
        found = _texts.emplace(text).first;
    }
    return *found;
}

} // namespace Platform
