#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct stb_vorbis;

namespace Platform {

// Decodes an Ogg Vorbis stream in memory a piece at a time (music played as it is decoded). The
// headers are checked (OggVorbisHeaders) before stb_vorbis reads them, and the decoder takes all its
// memory from one block of MemoryBudget bytes taken at Open: whatever a stream says, it can ask for
// no more, and nothing it takes outlives the stream. Reading and rewinding take none.
class VorbisStream {
public:
    // About twelve times what the game's music needs (175 KB), room for stereo at the highest
    // quality.
    static constexpr std::size_t MemoryBudget = std::size_t{2} << 20;

    // Null, with the reason in `error`, for bytes that hold no sound Vorbis stream. The bytes stay
    // where they are for as long as the stream.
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
    // Decoded as floats and made 16-bit here.
    static constexpr std::size_t ScratchSamples = 4096;

    VorbisStream(std::unique_ptr<std::byte[]> memory, stb_vorbis* decoder, int channels, int sampleRate,
                 std::unique_ptr<float[]> scratch);
    static std::int16_t ToSample(float value);

    std::unique_ptr<std::byte[]> _memory;
    stb_vorbis* _decoder;
    int _channels;
    int _sampleRate;
    std::unique_ptr<float[]> _scratch;
    bool _damaged = false;
};

} // namespace Platform
