#pragma once

#include "Platform/Assets/VorbisStream.h"

#include <AL/al.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace Platform {

class AudioClip;
class OpenAlErrorLog;

// A streamed clip playing on one AL source: a ring of a few buffers that the source plays in turn
// while the ones it has played are decoded again with what comes next. Needs its device's context
// current.
class OpenAlStream {
public:
    static constexpr std::size_t BufferCount = 4;
    // Frames decoded into one buffer: at 44.1 kHz the ring holds about 0.75 s, which outlasts any
    // frame the game would call slow.
    static constexpr std::size_t ChunkFrames = 8192;
    // Interleaved samples that `scratch` must hold (stereo at most).
    static constexpr std::size_t ScratchSamples = ChunkFrames * 2;

    // Queues the clip's first chunks on `source` (which holds nothing); null, with the reason in the
    // log, when the clip cannot be decoded or played.
    static std::unique_ptr<OpenAlStream> Start(std::shared_ptr<const AudioClip> clip, bool loop,
                                               ALuint source, OpenAlErrorLog& errors,
                                               std::span<std::int16_t> scratch);
    // Takes its buffers off the source (stopping it) and frees them.
    ~OpenAlStream();
    OpenAlStream(const OpenAlStream&) = delete;
    OpenAlStream& operator=(const OpenAlStream&) = delete;

    // Decodes into the buffers the source has played and queues them again; a source that ran dry
    // (a frame too slow) plays on once it has more.
    void Feed(std::span<std::int16_t> scratch);
    // Everything has been decoded and queued: once the source stops, the clip is over. A looping
    // stream never is.
    bool Exhausted() const { return _exhausted; }

private:
    OpenAlStream(std::shared_ptr<const AudioClip> clip, std::unique_ptr<VorbisStream> decoder, bool loop,
                 ALuint source, OpenAlErrorLog& errors);

    bool GenerateBuffers();
    // Decodes the next chunk into `buffer`; false (and Exhausted) when nothing is left.
    bool Fill(ALuint buffer, std::span<std::int16_t> scratch);
    std::size_t Decode(std::span<std::int16_t> chunk);

    // Held for its bytes, which the decoder reads.
    std::shared_ptr<const AudioClip> _clip;
    std::unique_ptr<VorbisStream> _decoder;
    bool _loop;
    ALuint _source;
    OpenAlErrorLog& _errors;
    ALenum _format;
    std::array<ALuint, BufferCount> _buffers{};
    bool _exhausted = false;
};

} // namespace Platform
