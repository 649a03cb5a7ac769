#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Platform {

// Decodes a whole Ogg Vorbis stream in memory through a VorbisStream, up to the position of its last
// page (its length). stb_vorbis is compiled in VorbisDecoder.cpp, the only place that may compile it:
// its functions are not private to one file.
class VorbisDecoder {
public:
    struct Result {
        int Channels = 0;
        int SampleRate = 0;
        std::vector<std::int16_t> Samples; // interleaved
        std::string Error;                 // empty on success
    };

    static Result Decode(std::span<const std::uint8_t> bytes);
};

} // namespace Platform
