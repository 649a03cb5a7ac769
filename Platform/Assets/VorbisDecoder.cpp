#include "Platform/Assets/VorbisDecoder.h"

#include "Platform/Assets/OggVorbisHeaders.h"
#include "Platform/Assets/VorbisStream.h"

#include <algorithm>
#include <cstdint>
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
    const OggVorbisHeaders::Result headers = OggVorbisHeaders::Check(bytes);
    if (!headers.Error.empty()) {
        result.Error = headers.Error;
        return result;
    }
    const std::int64_t frames = OggVorbisHeaders::LastGranule(bytes, headers);
    if (frames < 0) {
        result.Error = "the Ogg stream has no page with an end position";
        return result;
    }
    const std::unique_ptr<VorbisStream> stream = VorbisStream::Open(bytes, result.Error);
    if (!stream) {
        return result;
    }
    result.Channels = headers.Channels;
    result.SampleRate = headers.SampleRate;
    const auto channels = static_cast<std::size_t>(headers.Channels);
    // The stream ends at its last page's position, which also bounds what a damaged one can make.
    const std::size_t most = static_cast<std::uint64_t>(frames) > SIZE_MAX / channels
                                 ? SIZE_MAX - SIZE_MAX % channels
                                 : static_cast<std::size_t>(frames) * channels;
    // That position may overstate the length by gigabytes; it sizes the first allocation only up to
    // what the file's bytes could plausibly hold (Vorbis rarely packs more than a dozen samples into a
    // byte).
    constexpr std::size_t mostSamplesPerByte = 32;
    result.Samples.reserve(std::min(most, bytes.size() * mostSamplesPerByte));
    std::vector<std::int16_t> block(4096 * channels);
    while (result.Samples.size() < most) {
        const std::span<std::int16_t> room =
            std::span(block).first(std::min(block.size(), most - result.Samples.size()));
        const std::size_t read = stream->Read(room);
        if (read == 0) {
            break;
        }
        result.Samples.insert(result.Samples.end(), block.begin(),
                              block.begin() + static_cast<std::ptrdiff_t>(read * channels));
    }
    if (stream->Damaged()) {
        result.Error = "the Vorbis stream is damaged: it stops after " +
                       std::to_string(result.Samples.size() / channels) + " frames";
    }
    return result;
}

} // namespace Platform
