#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace GroveTools {

// Writes 16-bit mono PCM WAV files at the game's rate.
class WavFile {
public:
    // Raises std::runtime_error naming the file when it cannot be written.
    static void Write(const std::filesystem::path& file, std::span<const std::int16_t> samples, int rate);
};

} // namespace GroveTools
