#include "Platform/Assets/PngReader.h"

#include "Platform/Assets/AssetError.h"
#include "Platform/Assets/AssetFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>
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

// Wider than any texture a phone's GPU takes. Checked on the header, so both modes agree.
constexpr std::uint32_t LargestSide = 16384;
// The largest picture the game ships is 256 x 256 (the tree pictures), and the largest it writes
// (and its tests read back) an enlarged screenshot of 3200 x 2400. 4096 x 4096 (64 MiB decoded)
// leaves room above both; a small file asking for that much fails on its compressed data instead.
constexpr std::uint64_t PixelBudget = std::uint64_t{4096} * 4096;
// PNG's own limit on a chunk's length.
constexpr std::uint32_t LargestChunk = 0x7FFFFFFF;
// Deflate makes at most 1032 bytes of one (a 258-byte match coded in two bits).
constexpr std::uint64_t MostInflatedPerByte = 1032;
// Length, type, then the CRC after the data.
constexpr std::size_t ChunkFrame = 12;

// PNG stores its numbers with the highest byte first: 00 00 01 00 is 256. The caller must have
// checked that at + 3 lies inside the span.
std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

// The type's four letters, or its bytes in hexadecimal when they are not letters.
std::string ChunkName(std::span<const std::uint8_t> type) {
    if (std::all_of(type.begin(), type.end(),
                    [](std::uint8_t c) { return std::isalpha(c) != 0 && c < 128; })) {
        return std::string(type.begin(), type.end());
    }
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string name = "0x";
    for (const std::uint8_t c : type) {
        name += digits[c >> 4];
        name += digits[c & 15];
    }
    return name;
}

// Bits a pixel for a valid pair of bit depth and colour type; 0 for any other.
int BitsPerPixel(int depth, int colourType) {
    const auto depthIn = [depth](std::initializer_list<int> allowed) {
        return std::find(allowed.begin(), allowed.end(), depth) != allowed.end();
    };
    switch (colourType) {
    case 0: // grey
        return depthIn({1, 2, 4, 8, 16}) ? depth : 0;
    case 3: // palette
        return depthIn({1, 2, 4, 8}) ? depth : 0;
    case 2: // RGB
        return depthIn({8, 16}) ? 3 * depth : 0;
    case 4: // grey and alpha
        return depthIn({8, 16}) ? 2 * depth : 0;
    case 6: // RGBA
        return depthIn({8, 16}) ? 4 * depth : 0;
    default:
        return 0;
    }
}

// Walks the chunks up to IEND: every length within PNG's limit and the file. Returns the bytes of
// compressed picture data (the IDAT chunks).
std::uint64_t CompressedBytes(std::span<const std::uint8_t> bytes, const std::string& label) {
    std::uint64_t compressed = 0;
    for (std::size_t at = 8;;) {
        if (bytes.size() - at < ChunkFrame) {
            throw AssetError(label + ": the PNG file is cut short (it ends at byte " +
                             std::to_string(bytes.size()) + " without an IEND chunk)");
        }
        const std::uint32_t length = BigEndian32(bytes, at);
        const std::span<const std::uint8_t> type = bytes.subspan(at + 4, 4);
        const std::string chunk = "the PNG chunk " + ChunkName(type) + " at byte " + std::to_string(at);
        if (length > LargestChunk) {
            throw AssetError(label + ": " + chunk + " gives a length of " + std::to_string(length) +
                             ", more than PNG allows (2^31 - 1)");
        }
        if (length > bytes.size() - at - ChunkFrame) {
            throw AssetError(label + ": " + chunk + " (" + std::to_string(length) +
                             " bytes) runs past the end of the file");
        }
        if (std::equal(type.begin(), type.end(), "IDAT")) {
            compressed += length;
        } else if (std::equal(type.begin(), type.end(), "IEND")) {
            return compressed;
        }
        at += ChunkFrame + length;
    }
}

} // namespace

PngReader::Header PngReader::ReadHeader(std::span<const std::uint8_t> bytes, const std::string& label) {
    static constexpr std::array<std::uint8_t, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < signature.size() || !std::equal(signature.begin(), signature.end(), bytes.begin())) {
        throw AssetError(label + ": not a PNG file");
    }
    if (bytes.size() < HeaderSize) {
        throw AssetError(label + ": the PNG header is cut short");
    }
    if (BigEndian32(bytes, 8) != 13 || !std::equal(bytes.begin() + 12, bytes.begin() + 16, "IHDR")) {
        throw AssetError(label + ": the PNG file does not start with its IHDR header");
    }
    const std::uint32_t width = BigEndian32(bytes, 16);
    const std::uint32_t height = BigEndian32(bytes, 20);
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width == 0 || height == 0 || width > LargestSide || height > LargestSide) {
        throw AssetError(label + ": the PNG size " + size + " is not usable");
    }
    if (std::uint64_t{width} * height > PixelBudget) {
        throw AssetError(label + ": the PNG size " + size + " is more than the " +
                         std::to_string(PixelBudget) + " pixels a picture may have");
    }
    const int depth = bytes[24];
    const int colourType = bytes[25];
    const int bits = BitsPerPixel(depth, colourType);
    if (bits == 0 || bytes[26] != 0 || bytes[27] != 0 || bytes[28] > 1) {
        throw AssetError(label + ": the PNG header gives an unknown format (depth " + std::to_string(depth) +
                         ", colour type " + std::to_string(colourType) + ", compression " +
                         std::to_string(bytes[26]) + ", filter " + std::to_string(bytes[27]) +
                         ", interlace " + std::to_string(bytes[28]) + ")");
    }
    return {static_cast<int>(width), static_cast<int>(height), bits};
}

void PngReader::CheckChunks(std::span<const std::uint8_t> bytes, const Header& header,
                            const std::string& label) {
    const std::uint64_t compressed = CompressedBytes(bytes, label);
    if (compressed == 0) {
        throw AssetError(label + ": the PNG file has no picture data (no IDAT chunk)");
    }
    // The fewest bytes the picture's rows inflate to, filter bytes aside.
    const std::uint64_t inflated = std::uint64_t{static_cast<std::uint32_t>(header.Width)} *
                                   static_cast<std::uint32_t>(header.Height) *
                                   static_cast<std::uint32_t>(header.BitsPerPixel) / 8;
    if (inflated > compressed * MostInflatedPerByte) {
        throw AssetError(label + ": the PNG picture of " + std::to_string(header.Width) + " x " +
                         std::to_string(header.Height) + " cannot come out of its " +
                         std::to_string(compressed) + " bytes of compressed data");
    }
}

std::shared_ptr<Sprite> PngReader::Read(const std::filesystem::path& file, const std::string& label,
                                        std::string path, bool decode) {
    if (!decode) {
        const Header header = ReadHeader(AssetFile::ReadRange(file, label, 0, HeaderSize), label);
        return std::make_shared<Sprite>(std::move(path), header.Width, header.Height);
    }
    return Decode(AssetFile::ReadBytes(file, label), label, std::move(path));
}

std::shared_ptr<Sprite> PngReader::Decode(std::span<const std::uint8_t> bytes, const std::string& label,
                                          std::string path) {
    const Header header = ReadHeader(bytes, label);
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw AssetError(label + ": the PNG file is too large");
    }
    CheckChunks(bytes, header, label);
    int width = 0;
    int height = 0;
    int channels = 0;
    // Freed also when a message or the copy below throws.
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels,
                              STBI_rgb_alpha),
        &stbi_image_free);
    if (pixels == nullptr) {
        const char* reason = stbi_failure_reason();
        throw AssetError(label + ": the PNG picture cannot be decoded (" +
                         (reason != nullptr ? reason : "stb_image gives no reason") + ")");
    }
    if (width != header.Width || height != header.Height) {
        throw AssetError(label + ": the PNG picture does not have the size its header gives");
    }
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    std::vector<std::uint8_t> rgba(pixels.get(), pixels.get() + count);
    return std::make_shared<Sprite>(std::move(path), width, height, std::move(rgba));
}

} // namespace Platform
