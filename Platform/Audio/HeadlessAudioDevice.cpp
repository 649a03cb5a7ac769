/*
 * Takes the place of a sound device by keeping a list of plays. Start appends a record and returns
 * its position counted from 1; Stop, SetVolume and a channel's volume change find records again
 * and update them in place. Records are not removed, since that position is the voice's identity.
 */
#include "Platform/Audio/HeadlessAudioDevice.h"

#include "Platform/Assets/AudioClip.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"

namespace Platform {

namespace {
// A session's worth of coin and merge sounds before the record first grows.
constexpr std::size_t ReservedPlays = 4096;
} // namespace

HeadlessAudioDevice::HeadlessAudioDevice() {
    _plays.reserve(ReservedPlays);
}

AudioDevice::Voice HeadlessAudioDevice::Start(const VoiceStart& start) {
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
    // Volume stays as it was at the start; VolumeNow follows later changes.
    play.Volume = EffectiveVolume(start.Channel, start.Volume);
    play.VolumeNow = play.Volume;
    return _plays.size();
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

PlayRecord* HeadlessAudioDevice::Find(Voice voice) {
    // Voice 0 and numbers not handed out yet give null, which Stop and SetVolume ignore.
    return voice >= 1 && voice <= _plays.size() ? &_plays[voice - 1] : nullptr;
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
