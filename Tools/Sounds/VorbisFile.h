#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace GroveTools {

// Encodes mono sound as Ogg Vorbis with libvorbisenc. A fixed stream serial number keeps the
// output the same from run to run.
class VorbisFile {
public:
    // `quality` is libvorbis's VBR quality (-0.1 to 1). Raises std::runtime_error when the encoder
    // refuses its set-up.
    static std::vector<std::uint8_t> Encode(std::span<const std::int16_t> samples, int rate, float quality,
                                            int serial);
    // Raises std::runtime_error naming the file when it cannot be written.
    static void Write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
};

} // namespace GroveTools
