#include "Platform/Assets/VorbisDecoder.h"

#include <limits>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

// stb_vorbis leaves one-letter macros behind; nothing below may use those names.

namespace Platform {

VorbisDecoder::Result VorbisDecoder::Decode(std::span<const std::uint8_t> bytes) {
    Result result;
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        result.Error = "the file is too large";
        return result;
    }
    int error = 0;
    stb_vorbis* stream =
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
    if (stream == nullptr) {
        result.Error = "the Vorbis stream cannot be opened (decoder error " + std::to_string(error) + ")";
        return result;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(stream);
    result.Channels = info.channels;
    result.SampleRate = static_cast<int>(info.sample_rate);
    const unsigned int expected = stb_vorbis_stream_length_in_samples(stream);
    result.Samples.reserve(static_cast<std::size_t>(expected) * static_cast<std::size_t>(info.channels));
    std::vector<short> block(4096 * static_cast<std::size_t>(info.channels));
    while (true) {
        const int frames = stb_vorbis_get_samples_short_interleaved(stream, info.channels, block.data(),
                                                                    static_cast<int>(block.size()));
        if (frames <= 0) {
            break;
        }
        result.Samples.insert(result.Samples.end(), block.begin(),
                              block.begin() + static_cast<std::ptrdiff_t>(frames) * info.channels);
    }
    const int last = stb_vorbis_get_error(stream);
    stb_vorbis_close(stream);
    if (last != VORBIS__no_error && last != VORBIS_need_more_data) {
        result.Error = "the Vorbis stream is damaged (decoder error " + std::to_string(last) + ")";
    }
    return result;
}

} // namespace Platform
