/*
 * Decodes an Ogg Vorbis file held in memory piece by piece. Open makes the decoder, which the
 * stream then owns and closes; Read advances it, and Rewind takes it back to the start. When Read
 * returns 0 although the buffer has room for a frame, _damaged tells a broken stream from its
 * normal end.
 */
#include "Platform/Assets/VorbisStream.h"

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
    int code = 0;
    // stb_vorbis reads from `bytes` in place, so that memory must outlive the stream.
    stb_vorbis* decoder =
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, nullptr);
    if (decoder == nullptr) {
        error = "the Vorbis stream cannot be opened (decoder error " + std::to_string(code) + ")";
        return nullptr;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(decoder);
    return std::unique_ptr<VorbisStream>(
        new VorbisStream(decoder, info.channels, static_cast<int>(info.sample_rate)));
}

VorbisStream::VorbisStream(stb_vorbis* decoder, int channels, int sampleRate)
    : _decoder(decoder), _channels(channels), _sampleRate(sampleRate) {}

VorbisStream::~VorbisStream() {
    stb_vorbis_close(_decoder);
}

std::size_t VorbisStream::Read(std::span<std::int16_t> samples) {
    // Whole frames only: for stereo, 7 samples of room become 6, and the call returns at most 3,
    // since the result counts frames.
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
    // Running out of data is the ordinary end for a stream in memory.
    _damaged = last != VORBIS__no_error && last != VORBIS_need_more_data;
    return 0;
}

bool VorbisStream::Rewind() {
    _damaged = false;
    return stb_vorbis_seek_start(_decoder) != 0;
}

} // namespace Platform
