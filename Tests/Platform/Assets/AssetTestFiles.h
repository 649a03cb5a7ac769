#pragma once

#include <cstdint>
#include <string>

namespace AssetTests {

inline std::string Little16(std::uint32_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

inline std::string Little32(std::uint32_t value) {
    return Little16(value & 0xFFFF) + Little16(value >> 16);
}

struct WavFormat {
    std::uint16_t Code = 1; // 1 PCM, 3 float, 2 ADPCM (unsupported)
    std::uint16_t Channels = 1;
    std::uint32_t Rate = 8000;
    std::uint16_t Bits = 16;
    bool Extensible = false;
};

// A WAV file around `data` (the raw sample bytes); `extra` chunks go between fmt and data.
inline std::string Wav(const WavFormat& format, const std::string& data, const std::string& extra = "") {
    const std::uint16_t block = static_cast<std::uint16_t>(format.Channels * format.Bits / 8);
    std::string fmt = Little16(format.Extensible ? 0xFFFE : format.Code) + Little16(format.Channels) +
                      Little32(format.Rate) + Little32(format.Rate * block) + Little16(block) +
                      Little16(format.Bits);
    if (format.Extensible) {
        // Extension size, valid bits, channel mask, then the sub-format GUID (its first two bytes
        // are the format code).
        fmt += Little16(22) + Little16(format.Bits) + Little32(0) + Little16(format.Code) +
               std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    const std::string body = "WAVE" + std::string("fmt ") + Little32(static_cast<std::uint32_t>(fmt.size())) +
                             fmt + extra + "data" + Little32(static_cast<std::uint32_t>(data.size())) + data;
    return "RIFF" + Little32(static_cast<std::uint32_t>(body.size())) + body;
}

} // namespace AssetTests
