#include "Platform/Assets/VorbisDecoder.h"

#include <algorithm>
#include <limits>
#include <memory>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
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
    // Closed also when a growing sample list throws.
    const std::unique_ptr<stb_vorbis, decltype(&stb_vorbis_close)> opened(
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr),
        &stb_vorbis_close);
    stb_vorbis* stream = opened.get();
    if (stream == nullptr) {
        result.Error = "the Vorbis stream cannot be opened (decoder error " + std::to_string(error) + ")";
        return result;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(stream);
    result.Channels = info.channels;
    result.SampleRate = static_cast<int>(info.sample_rate);
    // The length comes from the last page's position, which a damaged file may overstate by
    // gigabytes; it only sizes the first allocation, up to what the file's bytes could plausibly
    // hold (Vorbis rarely packs more than a dozen samples into a byte).
    constexpr std::size_t mostSamplesPerByte = 32;
    const std::size_t claimed = static_cast<std::size_t>(stb_vorbis_stream_length_in_samples(stream)) *
                                static_cast<std::size_t>(info.channels);
    result.Samples.reserve(std::min(claimed, bytes.size() * mostSamplesPerByte));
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
    if (last != VORBIS__no_error && last != VORBIS_need_more_data) {
        result.Error = "the Vorbis stream is damaged (decoder error " + std::to_string(last) + ")";
    }
    return result;
}

} // namespace Platform
