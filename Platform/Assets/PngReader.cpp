/*
 * Makes sprites from PNG files in two modes that share ReadHeader. Without decoding, just the
 * leading bytes are read and the sprite gets its size alone. With decoding, the whole file goes
 * through the same header checks first, then stb_image expands it to RGBA and the pixels are
 * copied into the sprite. Because the header is checked before stb_image runs, an unusable size is
 * refused before any picture memory is allocated.
 */
#include "Platform/Assets/PngReader.h"

#include "Platform/Assets/AssetError.h"
#include "Platform/Assets/AssetFile.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

// The one place that compiles stb_image. Its functions stay private to this file, so another part
// of the engine may compile its own copy without clashing.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace Platform {

namespace {

// Wider than any texture a phone's GPU takes, and a guard against a small file that claims a
// picture of gigabytes. Checked on the header, so both modes agree.
constexpr std::uint32_t LargestSide = 16384;

// PNG stores its numbers with the highest byte first: 00 00 01 00 is 256. The caller must have
// checked that at + 3 lies inside the span.
std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

} // namespace

PngReader::Header PngReader::ReadHeader(std::span<const std::uint8_t> bytes, const std::string& label) {
    static constexpr std::array<std::uint8_t, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Comes before the length check below, so a short file of another kind is reported as not a
    // PNG rather than as a damaged one.
    if (bytes.size() < signature.size() || !std::equal(signature.begin(), signature.end(), bytes.begin())) {
        throw AssetError(label + ": not a PNG file");
    }
    if (bytes.size() < HeaderSize) {
        throw AssetError(label + ": the PNG header is cut short");
    }
    // The IHDR data is always 13 bytes long, and the chunk must come first, which is what makes
    // the fixed offsets 16 and 20 for the size valid.
    if (BigEndian32(bytes, 8) != 13 || !std::equal(bytes.begin() + 12, bytes.begin() + 16, "IHDR")) {
        throw AssetError(label + ": the PNG file does not start with its IHDR header");
    }
    const std::uint32_t width = BigEndian32(bytes, 16);
    const std::uint32_t height = BigEndian32(bytes, 20);
    // The limit also keeps the conversions to int in range and bounds the decoded picture to 16384
    // x 16384 x 4 bytes, which is 1 GiB.
    if (width == 0 || height == 0 || width > LargestSide || height > LargestSide) {
        throw AssetError(label + ": the PNG size " + std::to_string(width) + " x " + std::to_string(height) +
                         " is not usable");
    }
    return {static_cast<int>(width), static_cast<int>(height)};
}

std::shared_ptr<Sprite> PngReader::Read(const std::filesystem::path& file, const std::string& label,
                                        std::string path, bool decode) {
    if (!decode) {
        const Header header = ReadHeader(AssetFile::ReadRange(file, label, 0, HeaderSize), label);
        return std::make_shared<Sprite>(std::move(path), header.Width, header.Height);
    }
    const std::vector<std::uint8_t> bytes = AssetFile::ReadBytes(file, label);
    const Header header = ReadHeader(bytes, label);
    // stb_image takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw AssetError(label + ": the PNG file is too large");
    }
    int width = 0;
    int height = 0;
    // Receives the channel count stored in the file; the pixels have four channels regardless,
    // because STBI_rgb_alpha is requested.
    int channels = 0;
    // Freed also when a message or the copy below throws.
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels,
                              STBI_rgb_alpha),
        &stbi_image_free);
    if (pixels == nullptr) {
        throw AssetError(label + ": the PNG picture cannot be decoded (" + stbi_failure_reason() + ")");
    }
    if (width != header.Width || height != header.Height) {
        throw AssetError(label + ": the PNG picture does not have the size its header gives");
    }
    // Widened before multiplying, so the product is computed in std::size_t rather than int. Four
    // bytes per pixel match the RGBA request.
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    std::vector<std::uint8_t> rgba(pixels.get(), pixels.get() + count);
    return std::make_shared<Sprite>(std::move(path), width, height, std::move(rgba));
}

} // namespace Platform
