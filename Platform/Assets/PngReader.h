#pragma once

#include "Platform/Assets/Sprite.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace Platform {

// Makes a Sprite of a ".png" file: its size from the IHDR header, and, when decoding, its pixels
// through stb_image, once every chunk's length has been checked against PNG's limit and the file and
// the size against a pixel budget and the compressed data. Raises AssetError naming the file for
// anything that is not a valid PNG.
class PngReader {
public:
    struct Header {
        int Width;
        int Height;
        int BitsPerPixel;
    };

    static std::shared_ptr<Sprite> Read(const std::filesystem::path& file, const std::string& label,
                                        std::string path, bool decode);
    // The picture in `bytes` (a whole file), decoded.
    static std::shared_ptr<Sprite> Decode(std::span<const std::uint8_t> bytes, const std::string& label,
                                          std::string path);
    // The size from the first bytes of a PNG file (at least the signature and the IHDR chunk).
    static Header ReadHeader(std::span<const std::uint8_t> bytes, const std::string& label);

    // Every chunk up to IEND lies inside the file, and the compressed data can hold the picture.
    static void CheckChunks(std::span<const std::uint8_t> bytes, const Header& header,
                            const std::string& label);

    // PNG signature, IHDR length and type, width, height, depth, colour type, compression, filter,
    // interlace.
    static constexpr std::size_t HeaderSize = 8 + 8 + 13;
};

} // namespace Platform
