#pragma once

#include "Platform/Audio/AudioDevice.h"
#include "Platform/Audio/OpenAlBufferCache.h"
#include "Platform/Audio/OpenAlContext.h"
#include "Platform/Audio/OpenAlErrorLog.h"
#include "Platform/Audio/OpenAlStream.h"

#include <AL/al.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Platform {

// The scene's sound through OpenAL (OpenAL Soft natively, the browser's in a web build).
//
// A source's clip plays on an AL source of its own; one-shots share a small pool of sources so that
// they overlap, and when all of the pool sounds the oldest one-shot is cut for the new one. Decoded
// clips are uploaded once into AL buffers; streamed clips (music) are decoded a chunk at a time.
//
// Starts keep to the game clock: a voice due later waits until an Update reaches its start time,
// so its start is as precise as the frame (within a frame's time late, never early). While paused
// nothing sounds and waiting voices go on waiting, as game time stands still.
class OpenAlAudioDevice : public AudioDevice {
public:
    static constexpr std::size_t OneShotSources = 16;
    // Sources for the clips of audio sources, made as they are needed.
    static constexpr std::size_t MostClipSources = 64;

    // The system's default output; null, with one warning in the log, when there is none (also
    // with ALSOFT_DRIVERS set to a driver that opens nothing): the game then plays silent.
    static std::unique_ptr<OpenAlAudioDevice> Open();
    // Mixes into memory, only when Render asks, in stereo float at `sampleRate`: the mix without a
    // sound card or real time (OpenAL Soft's loopback). Null, with one warning, where there is none.
    static std::unique_ptr<OpenAlAudioDevice> OpenLoopback(int sampleRate);
    ~OpenAlAudioDevice() override;
    OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
    OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

    Voice Start(const VoiceStart& start) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    void Update(double gameTime) override;
    void Pause() override;
    void Resume() override;
    std::optional<bool> Sounding(Voice voice) const override;

    // The next frames of a loopback device's mix, left and right interleaved; silence on others.
    void Render(std::span<float> stereo) const { _context->Render(stereo); }
    // Clips whose samples are held in AL buffers now.
    std::size_t BufferedClips() const { return _buffers.Size(); }

protected:
    void ChannelVolumeChanged(AudioChannel channel) override;

private:
    struct VoiceState {
        Voice Id = 0;
        std::shared_ptr<const AudioClip> Clip;
        double StartTime = 0;
        // Its own gain; its channel's applies over it.
        float Volume = 1.0f;
        AudioChannel Channel = AudioChannel::Effects;
        bool Loop = false;
        bool OneShot = false;
        // 0 while it waits for its start time.
        ALuint Source = 0;
        std::unique_ptr<OpenAlStream> Stream;
        // When it began, among this device's voices: the oldest one-shot is cut first.
        std::uint64_t Began = 0;
        bool Ended = false;
    };

    // An AL source and the clip buffer it holds (0 for none).
    struct SourceSlot {
        ALuint Source;
        ALuint Buffer;
    };

    explicit OpenAlAudioDevice(std::unique_ptr<OpenAlContext> context);
    static std::unique_ptr<OpenAlAudioDevice> Ready(std::unique_ptr<OpenAlContext> context);
    bool MakeOneShotSources();

    // Sets the voice sounding; false when it cannot (the log says why).
    bool Begin(VoiceState& voice);
    bool AttachClip(VoiceState& voice);
    void ApplyGain(const VoiceState& voice);
    ALuint TakeSource(bool oneShot);
    ALuint NewSource();
    void CutOldestOneShot();
    void End(VoiceState& voice);
    void StartDueVoices();
    bool IsDue(const VoiceState& voice) const;
    void FeedAndEnd(VoiceState& voice);
    bool HasFinished(const VoiceState& voice) const;
    ALint StateOf(ALuint source) const;
    VoiceState* Find(Voice voice);
    const VoiceState* Find(Voice voice) const;
    void ForgetEnded();
    SourceSlot& SlotOf(ALuint source);
    // Takes `buffer` off the idle sources that hold it, so that it can be freed.
    void LetGoOf(ALuint buffer);
    // AL sources of playing voices in `state`, into the reused list.
    std::span<const ALuint> SourcesIn(ALint state);

    std::unique_ptr<OpenAlContext> _context;
    OpenAlErrorLog _errors;
    OpenAlBufferCache _buffers{_errors};
    bool _directChannels = false;
    std::vector<ALuint> _freeOneShotSources;
    std::vector<ALuint> _freeClipSources;
    std::vector<SourceSlot> _allSources;
    std::vector<VoiceState> _voices;
    std::vector<ALuint> _listed;
    std::vector<std::int16_t> _scratch;
    Voice _lastVoice = 0;
    std::uint64_t _begun = 0;
    // The game time as last told, by an update or a request.
    double _now = 0;
    bool _paused = false;
};

} // namespace Platform
