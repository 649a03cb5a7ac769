#include "Platform/Audio/OpenAlAudioDevice.h"

#include "Platform/Assets/AudioClip.h"
#include "Platform/Core/Log.h"

#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif

#include <algorithm>
#include <exception>
#include <string>

namespace Platform {

namespace {

// Room for what a busy moment of the game sounds, so that a start allocates nothing.
constexpr std::size_t ReservedVoices = 64;
// Game time is a sum of frame times, which rounding can leave a hair short of a start time that falls
// on a frame; half a sample at the reference rate is no audible difference.
constexpr double StartTolerance = 0.5 / 44100;

} // namespace

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open() {
    return Ready(OpenAlContext::OpenDefault());
}

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::OpenLoopback(int sampleRate) {
    return Ready(OpenAlContext::OpenLoopback(sampleRate));
}

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Ready(std::unique_ptr<OpenAlContext> context) {
    if (!context) {
        return nullptr;
    }
    std::unique_ptr<OpenAlAudioDevice> device(new OpenAlAudioDevice(std::move(context)));
    if (!device->MakeOneShotSources()) {
        Log::Warning("The sound device has no sources to play on; the game plays silent");
        return nullptr;
    }
    return device;
}

OpenAlAudioDevice::OpenAlAudioDevice(std::unique_ptr<OpenAlContext> context)
    : _context(std::move(context)), _scratch(OpenAlStream::ScratchSamples) {
    _context->MakeCurrent();
    // Every source sounds as is, at the listener: the game's sound is not placed in space.
    alDistanceModel(AL_NONE);
    _directChannels = _context->HasExtension("AL_SOFT_direct_channels");
    _voices.reserve(ReservedVoices);
    _listed.reserve(OneShotSources + MostClipSources);
    _freeOneShotSources.reserve(OneShotSources);
    _freeClipSources.reserve(MostClipSources);
    _allSources.reserve(OneShotSources + MostClipSources);
}

OpenAlAudioDevice::~OpenAlAudioDevice() {
    _context->MakeCurrent();
    for (VoiceState& voice : _voices) {
        End(voice);
    }
    _voices.clear();
    for (const SourceSlot& slot : _allSources) {
        alDeleteSources(1, &slot.Source);
    }
    _errors.Check("alDeleteSources");
    _buffers.Clear();
}

bool OpenAlAudioDevice::MakeOneShotSources() {
    for (std::size_t i = 0; i < OneShotSources; ++i) {
        const ALuint source = NewSource();
        if (source == 0) {
            return false;
        }
        _freeOneShotSources.push_back(source);
    }
    return true;
}

ALuint OpenAlAudioDevice::NewSource() {
    ALuint source = 0;
    alGenSources(1, &source);
    if (!_errors.Check("alGenSources")) {
        return 0;
    }
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    _allSources.push_back({source, 0});
    return source;
}

AudioDevice::Voice OpenAlAudioDevice::Start(const VoiceStart& start) {
    const Voice id = ++_lastVoice;
    // The request's time is the game's time now, also before this frame's update.
    _now = start.RequestTime;
    if (!start.Clip) {
        return id;
    }
    _context->MakeCurrent();
    VoiceState voice;
    voice.Id = id;
    voice.Clip = start.Clip;
    voice.StartTime = start.StartTime;
    voice.Volume = start.Volume;
    voice.Channel = start.Channel;
    voice.Loop = start.Loop && !start.OneShot;
    voice.OneShot = start.OneShot;
    const bool due = !_paused && IsDue(voice);
    if (!due || Begin(voice)) {
        _voices.push_back(std::move(voice));
    }
    return id;
}

void OpenAlAudioDevice::Stop(Voice voice) {
    if (VoiceState* found = Find(voice)) {
        _context->MakeCurrent();
        End(*found);
        ForgetEnded();
    }
}

void OpenAlAudioDevice::SetVolume(Voice voice, float volume) {
    VoiceState* found = Find(voice);
    if (found == nullptr) {
        return;
    }
    found->Volume = volume;
    if (found->Source != 0) {
        _context->MakeCurrent();
        ApplyGain(*found);
    }
}

void OpenAlAudioDevice::ChannelVolumeChanged(AudioChannel channel) {
    _context->MakeCurrent();
    // A voice still waiting for its start takes the new volume when it begins.
    for (const VoiceState& voice : _voices) {
        if (!voice.Ended && voice.Source != 0 && voice.Channel == channel) {
            ApplyGain(voice);
        }
    }
}

void OpenAlAudioDevice::ApplyGain(const VoiceState& voice) {
    alSourcef(voice.Source, AL_GAIN, EffectiveVolume(voice.Channel, voice.Volume));
    _errors.Check("alSourcef(AL_GAIN)");
}

void OpenAlAudioDevice::Update(double gameTime) {
    // A fault in the sound must not end the frame: it is logged and the game plays on.
    try {
        _context->MakeCurrent();
        _now = gameTime;
        if (_paused) {
            return;
        }
        StartDueVoices();
        for (VoiceState& voice : _voices) {
            if (!voice.Ended && voice.Source != 0) {
                FeedAndEnd(voice);
            }
        }
        ForgetEnded();
        _buffers.ForgetGoneClips([this](ALuint buffer) { LetGoOf(buffer); });
    } catch (const std::exception& error) {
        _errors.WarnOnce("update", std::string("The sound's update failed: ") + error.what());
    }
}

void OpenAlAudioDevice::Pause() {
    if (_paused) {
        return;
    }
    _context->MakeCurrent();
    _paused = true;
    const std::span<const ALuint> playing = SourcesIn(AL_PLAYING);
    if (!playing.empty()) {
        alSourcePausev(static_cast<ALsizei>(playing.size()), playing.data());
        _errors.Check("alSourcePausev");
    }
}

void OpenAlAudioDevice::Resume() {
    if (!_paused) {
        return;
    }
    _context->MakeCurrent();
    _paused = false;
    const std::span<const ALuint> paused = SourcesIn(AL_PAUSED);
    if (!paused.empty()) {
        alSourcePlayv(static_cast<ALsizei>(paused.size()), paused.data());
        _errors.Check("alSourcePlayv");
    }
    StartDueVoices();
}

std::optional<bool> OpenAlAudioDevice::Sounding(Voice voice) const {
    const VoiceState* found = Find(voice);
    if (found == nullptr || found->Source == 0) {
        return false;
    }
    _context->MakeCurrent();
    const ALint state = StateOf(found->Source);
    // A stream that ran dry in a slow frame plays on at the next update.
    return state == AL_PLAYING || state == AL_PAUSED ||
           (state == AL_STOPPED && found->Stream && !found->Stream->Exhausted());
}

bool OpenAlAudioDevice::Begin(VoiceState& voice) {
    voice.Source = TakeSource(voice.OneShot);
    if (voice.Source == 0) {
        return false;
    }
    voice.Began = ++_begun;
    if (!AttachClip(voice)) {
        End(voice);
        return false;
    }
    alSourcef(voice.Source, AL_GAIN, EffectiveVolume(voice.Channel, voice.Volume));
    if (_directChannels) {
        // A stereo clip keeps left on the left rather than being placed as two virtual speakers.
#ifdef AL_DIRECT_CHANNELS_SOFT
        alSourcei(voice.Source, AL_DIRECT_CHANNELS_SOFT, voice.Clip->Channels() == 2 ? AL_TRUE : AL_FALSE);
#endif
    }
    alSourcePlay(voice.Source);
    if (!_errors.Check("alSourcePlay")) {
        End(voice);
        return false;
    }
    return true;
}

bool OpenAlAudioDevice::AttachClip(VoiceState& voice) {
    ALuint& held = SlotOf(voice.Source).Buffer;
    if (voice.Clip->Streamed()) {
        // A source that holds a clip's buffer takes no queue.
        alSourcei(voice.Source, AL_BUFFER, 0);
        held = 0;
        alSourcei(voice.Source, AL_LOOPING, AL_FALSE);
        voice.Stream = OpenAlStream::Start(voice.Clip, voice.Loop, voice.Source, _errors, _scratch);
        return voice.Stream != nullptr;
    }
    const ALuint buffer = _buffers.BufferOf(voice.Clip);
    if (buffer == 0) {
        return false;
    }
    // A source playing the clip it played before keeps it: each change of buffer costs OpenAL an
    // allocation.
    if (held != buffer) {
        alSourcei(voice.Source, AL_BUFFER, static_cast<ALint>(buffer));
        held = _errors.Check("alSourcei(AL_BUFFER)") ? buffer : 0;
        if (held == 0) {
            return false;
        }
    }
    alSourcei(voice.Source, AL_LOOPING, voice.Loop ? AL_TRUE : AL_FALSE);
    return _errors.Check("alSourcei(AL_LOOPING)");
}

ALuint OpenAlAudioDevice::TakeSource(bool oneShot) {
    std::vector<ALuint>& free = oneShot ? _freeOneShotSources : _freeClipSources;
    if (free.empty()) {
        if (oneShot) {
            CutOldestOneShot();
        } else if (_allSources.size() < OneShotSources + MostClipSources) {
            if (const ALuint source = NewSource()) {
                return source;
            }
        }
    }
    if (free.empty()) {
        _errors.WarnOnce("sources", "Every sound source is in use: a sound stays silent (said once)");
        return 0;
    }
    const ALuint source = free.back();
    free.pop_back();
    return source;
}

void OpenAlAudioDevice::CutOldestOneShot() {
    VoiceState* oldest = nullptr;
    for (VoiceState& voice : _voices) {
        if (!voice.Ended && voice.OneShot && voice.Source != 0 &&
            (oldest == nullptr || voice.Began < oldest->Began)) {
            oldest = &voice;
        }
    }
    if (oldest != nullptr) {
        End(*oldest);
    }
}

// Marks the voice ended and gives its source back; the voice leaves the list at ForgetEnded, so
// that a loop over the voices may end any of them.
void OpenAlAudioDevice::End(VoiceState& voice) {
    voice.Ended = true;
    if (voice.Stream) {
        // It takes its queue off the source.
        voice.Stream.reset();
        SlotOf(voice.Source).Buffer = 0;
    }
    if (voice.Source != 0) {
        // A clip's buffer stays on the idle source for its next play, until the clip is gone.
        alSourceStop(voice.Source);
        _errors.Check("alSourceStop");
        (voice.OneShot ? _freeOneShotSources : _freeClipSources).push_back(voice.Source);
        voice.Source = 0;
    }
    voice.Clip.reset();
}

void OpenAlAudioDevice::StartDueVoices() {
    for (VoiceState& voice : _voices) {
        if (!voice.Ended && voice.Source == 0 && IsDue(voice) && !Begin(voice)) {
            End(voice);
        }
    }
}

bool OpenAlAudioDevice::IsDue(const VoiceState& voice) const {
    return voice.StartTime - _now <= StartTolerance;
}

void OpenAlAudioDevice::FeedAndEnd(VoiceState& voice) {
    if (voice.Stream) {
        voice.Stream->Feed(_scratch);
    }
    if (HasFinished(voice)) {
        End(voice);
    }
}

bool OpenAlAudioDevice::HasFinished(const VoiceState& voice) const {
    if (StateOf(voice.Source) != AL_STOPPED) {
        return false;
    }
    return !voice.Stream || voice.Stream->Exhausted();
}

ALint OpenAlAudioDevice::StateOf(ALuint source) const {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

OpenAlAudioDevice::VoiceState* OpenAlAudioDevice::Find(Voice voice) {
    const auto found = std::find_if(_voices.begin(), _voices.end(), [voice](const VoiceState& state) {
        return state.Id == voice && !state.Ended;
    });
    return found != _voices.end() ? &*found : nullptr;
}

const OpenAlAudioDevice::VoiceState* OpenAlAudioDevice::Find(Voice voice) const {
    const auto found = std::find_if(_voices.begin(), _voices.end(), [voice](const VoiceState& state) {
        return state.Id == voice && !state.Ended;
    });
    return found != _voices.end() ? &*found : nullptr;
}

void OpenAlAudioDevice::ForgetEnded() {
    std::erase_if(_voices, [](const VoiceState& voice) { return voice.Ended; });
}

OpenAlAudioDevice::SourceSlot& OpenAlAudioDevice::SlotOf(ALuint source) {
    return *std::find_if(_allSources.begin(), _allSources.end(),
                         [source](const SourceSlot& slot) { return slot.Source == source; });
}

void OpenAlAudioDevice::LetGoOf(ALuint buffer) {
    for (SourceSlot& slot : _allSources) {
        if (slot.Buffer == buffer) {
            alSourcei(slot.Source, AL_BUFFER, 0);
            slot.Buffer = 0;
        }
    }
    _errors.Check("alSourcei(AL_BUFFER)");
}

std::span<const ALuint> OpenAlAudioDevice::SourcesIn(ALint state) {
    _listed.clear();
    for (const VoiceState& voice : _voices) {
        if (!voice.Ended && voice.Source != 0 && StateOf(voice.Source) == state) {
            _listed.push_back(voice.Source);
        }
    }
    return _listed;
}

} // namespace Platform
