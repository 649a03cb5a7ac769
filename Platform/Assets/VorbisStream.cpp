#include "Platform/Assets/VorbisStream.h"

#include "Platform/Assets/OggVorbisHeaders.h"

#include <algorithm>
#include <climits>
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
    auto memory = std::make_unique_for_overwrite<std::byte[]>(MemoryBudget);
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
        new VorbisStream(std::move(memory), decoder, headers.Channels, headers.SampleRate));
}

VorbisStream::VorbisStream(std::unique_ptr<std::byte[]> memory, stb_vorbis* decoder, int channels,
                           int sampleRate)
    : _memory(std::move(memory)), _decoder(decoder), _channels(channels), _sampleRate(sampleRate) {}

VorbisStream::~VorbisStream() {
    // Frees nothing itself (its memory is the block), but stays the decoder's own way to end.
    stb_vorbis_close(_decoder);
}

std::size_t VorbisStream::Read(std::span<std::int16_t> samples) {
    const std::size_t whole = samples.size() - samples.size() % static_cast<std::size_t>(_channels);
    const int room = static_cast<int>(std::min<std::size_t>(whole, INT_MAX - INT_MAX % _channels));
    if (room == 0) {
        return 0;
    }
    const int frames = stb_vorbis_get_samples_short_interleaved(_decoder, _channels, samples.data(), room);
    if (frames > 0) {
        return static_cast<std::size_t>(frames);
    }
    // The decoder's error is read once (reading clears it).
    const int last = stb_vorbis_get_error(_decoder);
    _damaged = last != VORBIS__no_error && last != VORBIS_need_more_data;
    return 0;
}

bool VorbisStream::Rewind() {
    _damaged = false;
    return stb_vorbis_seek_start(_decoder) != 0;
}

} // namespace Platform
