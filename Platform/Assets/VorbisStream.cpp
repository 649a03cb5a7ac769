#include "Platform/Assets/VorbisStream.h"

#include "Platform/Assets/OggVorbisHeaders.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Declarations only: the decoder itself is compiled once, in VorbisDecoder.cpp.
#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>

namespace Platform {

std::unique_ptr<VorbisStream> VorbisStream::Open(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "the file is too large";
        return nullptr;
    }
    const OggVorbisHeaders::Result headers = OggVorbisHeaders::Check(bytes);
    if (!headers.Error.empty()) {
        error = headers.Error;
        return nullptr;
    }
    // Left as it is: stb_vorbis writes before it reads.
    std::unique_ptr<std::byte[]> memory(new std::byte[MemoryBudget]);
    // With a block of its own, stb_vorbis never calls malloc or free (nor alloca while decoding).
    const stb_vorbis_alloc block{reinterpret_cast<char*>(memory.get()), static_cast<int>(MemoryBudget)};
    int code = 0;
    stb_vorbis* decoder = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, &block);
    if (decoder == nullptr) {
        error =
            code == VORBIS_outofmem
                ? "the Vorbis stream needs more than " + std::to_string(MemoryBudget >> 20) + " MiB to decode"
                : "the Vorbis stream cannot be opened (decoder error " + std::to_string(code) + ")";
        return nullptr;
    }
    return std::unique_ptr<VorbisStream>(
        new VorbisStream(std::move(memory), decoder, headers.Channels, headers.SampleRate,
                         std::unique_ptr<float[]>(new float[ScratchSamples])));
}

VorbisStream::VorbisStream(std::unique_ptr<std::byte[]> memory, stb_vorbis* decoder, int channels,
                           int sampleRate, std::unique_ptr<float[]> scratch)
    : _memory(std::move(memory)), _decoder(decoder), _channels(channels), _sampleRate(sampleRate),
      _scratch(std::move(scratch)) {}

VorbisStream::~VorbisStream() {
    // Frees nothing itself (its memory is the block), but stays the decoder's own way to end.
    stb_vorbis_close(_decoder);
}

std::size_t VorbisStream::Read(std::span<std::int16_t> samples) {
    const auto channels = static_cast<std::size_t>(_channels);
    const std::size_t piece = ScratchSamples - ScratchSamples % channels;
    if (samples.size() < channels) {
        return 0;
    }
    std::size_t frames = 0;
    while (samples.size() - frames * channels >= channels) {
        const std::size_t room = std::min(piece, (samples.size() - frames * channels) / channels * channels);
        const int read = stb_vorbis_get_samples_float_interleaved(_decoder, _channels, _scratch.get(),
                                                                  static_cast<int>(room));
        if (read <= 0) {
            break;
        }
        const auto count = static_cast<std::size_t>(read) * channels;
        std::transform(_scratch.get(), _scratch.get() + count,
                       samples.begin() + static_cast<std::ptrdiff_t>(frames * channels), ToSample);
        frames += static_cast<std::size_t>(read);
    }
    if (frames == 0) {
        // The decoder's error is read once (reading clears it).
        const int last = stb_vorbis_get_error(_decoder);
        _damaged = last != VORBIS__no_error && last != VORBIS_need_more_data;
    }
    return frames;
}

std::int16_t VorbisStream::ToSample(float value) {
    // stb_vorbis's own conversion overflows on the wild values of a damaged stream.
    if (std::isnan(value)) {
        return 0;
    }
    const float scaled = std::clamp(value * 32768.0f, -32768.0f, 32767.0f);
    return static_cast<std::int16_t>(std::lrint(scaled));
}

bool VorbisStream::Rewind() {
    _damaged = false;
    return stb_vorbis_seek_start(_decoder) != 0;
}

} // namespace Platform
