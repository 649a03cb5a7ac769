#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace Platform {

// Encodes RGBA8 pictures (rows from the top) as PNG files with stb_image_write.
class PngWriter {
public:
    // Raises std::invalid_argument when `rgba` does not hold width * height pixels, and
    // std::runtime_error when the encoder fails.
    static std::vector<std::uint8_t> Encode(int width, int height, std::span<const std::uint8_t> rgba);
    // Encodes and writes to `file` through a temporary file renamed over it (AtomicFileWriter), so
    // a failed write leaves no partial picture; raises std::runtime_error saying why it could not
    // ("cannot write: No space left on device"), for the caller to name the file.
    static void Write(const std::filesystem::path& file, int width, int height,
                      std::span<const std::uint8_t> rgba);
};

} // namespace Platform
