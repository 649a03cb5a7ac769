#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Platform {

// Checks the Ogg pages that carry the three Vorbis headers and the identification and comment
// headers themselves, before stb_vorbis reads them: stb trusts their lengths and counts (a comment
// length that wraps makes it write before its memory and free pointers it never set).
class OggVorbisHeaders {
public:
    struct Result {
        int Channels = 0;
        int SampleRate = 0;
        std::uint32_t Serial = 0;
        std::size_t AudioOffset = 0; // where the page after the headers begins
        std::string Error;           // empty when the headers are sound
    };

    static Result Check(std::span<const std::uint8_t> bytes);
    // The frames of the stream: the granule position of its last page after the headers, or -1 when
    // there is none.
    static std::int64_t LastGranule(std::span<const std::uint8_t> bytes, const Result& headers);

    // What plays: the Vorbis channel layouts go up to eight, and common rates up to 384 kHz.
    static constexpr int MostChannels = 8;
    static constexpr std::uint32_t LowestRate = 1000;
    static constexpr std::uint32_t HighestRate = 384000;
};

} // namespace Platform
