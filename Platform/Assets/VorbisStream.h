#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct stb_vorbis;

namespace Platform {

// Decodes an Ogg Vorbis stream in memory a piece at a time (music played as it is decoded). The
// decoder's memory is taken once, at Open; reading and rewinding take none.
class VorbisStream {
public:
    // Null, with the reason in `error`, for bytes that hold no Vorbis stream. The bytes stay where
    // they are for as long as the stream.
    static std::unique_ptr<VorbisStream> Open(std::span<const std::uint8_t> bytes, std::string& error);
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    int Channels() const { return _channels; }
    int SampleRate() const { return _sampleRate; }

    // Decodes into `samples` (interleaved) as many whole frames as fit; returns the frames written,
    // 0 once the stream has ended.
    std::size_t Read(std::span<std::int16_t> samples);
    // Back to the first frame; false when the stream cannot go back.
    bool Rewind();
    // Whether the last Read that gave nothing stopped on damaged data rather than at the end.
    bool Damaged() const { return _damaged; }

private:
    VorbisStream(stb_vorbis* decoder, int channels, int sampleRate);

    stb_vorbis* _decoder;
    int _channels;
    int _sampleRate;
    bool _damaged = false;
};

} // namespace Platform
