/*
 * Plays a compressed clip through a small set of buffers that travel between the decoder and one
 * AL source. Start fills and queues them but leaves playing the source to the caller. Feed must
 * then be called regularly: it takes played buffers off, refills them through Fill and Decode, and
 * queues them again until the decoder has nothing more to give. The scratch memory is only
 * borrowed during a call, as alBufferData copies the samples.
 */
#include "Platform/Audio/OpenAlStream.h"

#include "Platform/Assets/AudioClip.h"
#include "Platform/Audio/OpenAlBufferCache.h"
#include "Platform/Audio/OpenAlErrorLog.h"

#include <string>

namespace Platform {

std::unique_ptr<OpenAlStream> OpenAlStream::Start(std::shared_ptr<const AudioClip> clip, bool loop,
                                                  ALuint source, OpenAlErrorLog& errors,
                                                  std::span<std::int16_t> scratch) {
    const std::string key = "clip " + clip->Path();
    std::string error;
    std::unique_ptr<VorbisStream> decoder = VorbisStream::Open(clip->EncodedBytes(), error);
    if (!decoder) {
        errors.WarnOnce(key, "audio clip " + clip->Path() + " stays silent: " + error);
        return nullptr;
    }
    if (OpenAlBufferCache::SampleFormat(decoder->Channels()) == 0) {
        errors.WarnOnce(key, "audio clip " + clip->Path() + " stays silent: it has " +
                                 std::to_string(decoder->Channels()) +
                                 " channels, and only mono and stereo play");
        return nullptr;
    }
    std::unique_ptr<OpenAlStream> stream(
        new OpenAlStream(std::move(clip), std::move(decoder), loop, source, errors));
    if (!stream->GenerateBuffers()) {
        return nullptr;
    }
    // A short clip may need fewer buffers: 20000 frames without a loop fill 8192, 8192 and 3616,
    // and the fourth Fill finds nothing and marks the stream exhausted.
    for (const ALuint buffer : stream->_buffers) {
        if (!stream->Fill(buffer, scratch)) {
            break;
        }
        alSourceQueueBuffers(source, 1, &buffer);
    }
    errors.Check("alSourceQueueBuffers");
    return stream;
}

// The format is read from the member because the parameter has already been moved from. This
// relies on _decoder being declared before _format.
OpenAlStream::OpenAlStream(std::shared_ptr<const AudioClip> clip, std::unique_ptr<VorbisStream> decoder,
                           bool loop, ALuint source, OpenAlErrorLog& errors)
    : _clip(std::move(clip)), _decoder(std::move(decoder)), _loop(loop), _source(source), _errors(errors),
      _format(OpenAlBufferCache::SampleFormat(_decoder->Channels())) {}

OpenAlStream::~OpenAlStream() {
    // The order matters: AL refuses to change the buffer of a playing source, and to delete a
    // buffer still attached to one. The source itself is not deleted here.
    alSourceStop(_source);
    alSourcei(_source, AL_BUFFER, 0);
    alDeleteBuffers(static_cast<ALsizei>(_buffers.size()), _buffers.data());
    _errors.Check("alDeleteBuffers");
}

bool OpenAlStream::GenerateBuffers() {
    alGenBuffers(static_cast<ALsizei>(_buffers.size()), _buffers.data());
    if (!_errors.Check("alGenBuffers")) {
        // The destructor still runs after this failure, and AL ignores the name 0 when deleting.
        _buffers.fill(0);
        return false;
    }
    return true;
}

void OpenAlStream::Feed(std::span<std::int16_t> scratch) {
    ALint played = 0;
    alGetSourcei(_source, AL_BUFFERS_PROCESSED, &played);
    for (ALint i = 0; i < played; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(_source, 1, &buffer);
        // Once the stream is exhausted, played buffers stay off the queue, which then drains.
        if (!_exhausted && Fill(buffer, scratch)) {
            alSourceQueueBuffers(_source, 1, &buffer);
        }
    }
    _errors.Check("alSourceQueueBuffers");
    ALint state = 0;
    ALint queued = 0;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    alGetSourcei(_source, AL_BUFFERS_QUEUED, &queued);
    // A source that runs out of buffers becomes stopped. A paused source, or one never played, has
    // another state and is not started here.
    if (state == AL_STOPPED && queued > 0) {
        alSourcePlay(_source);
        _errors.Check("alSourcePlay");
    }
}

bool OpenAlStream::Fill(ALuint buffer, std::span<std::int16_t> scratch) {
    const std::size_t channels = static_cast<std::size_t>(_decoder->Channels());
    // The scratch must hold a full chunk: 8192 samples for mono, 16384 for stereo. A shorter last
    // chunk is uploaded at its real length.
    const std::size_t frames = Decode(scratch.first(ChunkFrames * channels));
    if (frames == 0) {
        _exhausted = true;
        return false;
    }
    alBufferData(buffer, _format, scratch.data(),
                 static_cast<ALsizei>(frames * channels * sizeof(std::int16_t)), _decoder->SampleRate());
    return _errors.Check("alBufferData");
}

std::size_t OpenAlStream::Decode(std::span<std::int16_t> chunk) {
    const std::size_t channels = static_cast<std::size_t>(_decoder->Channels());
    std::size_t frames = 0;
    bool rewound = false;
    while (frames * channels < chunk.size()) {
        const std::size_t read = _decoder->Read(chunk.subspan(frames * channels));
        if (read > 0) {
            frames += read;
            rewound = false;
            continue;
        }
        if (_decoder->Damaged()) {
            _errors.WarnOnce("stream " + _clip->Path(),
                             "audio clip " + _clip->Path() + " is damaged: it stops where the damage begins");
            break;
        }
        // A loop goes on from the start; a stream that gives nothing right after a rewind never will.
        if (!_loop || rewound || !_decoder->Rewind()) {
            break;
        }
        // Cleared by the next successful read, so a short loop can rewind several times within one
        // chunk: a 3000-frame clip fills 8192 frames as 3000, 3000 and 2192.
        rewound = true;
    }
    return frames;
}

} // namespace Platform
