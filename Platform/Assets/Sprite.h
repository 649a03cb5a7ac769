#pragma once

#include "Platform/Assets/Asset.h"

#include <cstdint>
#include <glm/vec4.hpp>
#include <span>
#include <string>
#include <vector>

namespace Platform {

// A picture (".png"). Pixels are RGBA, 8 bits a channel, rows from the top; a sprite loaded with
// only its header read (the headless backend's choice) knows its size but holds no pixels.
class Sprite : public Asset {
public:
    // `pixels` is empty or exactly width * height * 4 bytes; raises GameError otherwise.
    Sprite(std::string path, int width, int height, std::vector<std::uint8_t> pixels = {});

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Decoded() const { return !_pixels.empty(); }
    std::span<const std::uint8_t> Pixels() const { return _pixels; }
    // The pixel at column x, row y (from the top); raises GameError outside the picture or when the
    // sprite was not decoded.
    glm::u8vec4 Pixel(int x, int y) const;

    std::string KindName() const override { return "sprite"; }

private:
    int _width;
    int _height;
    std::vector<std::uint8_t> _pixels;
};

} // namespace Platform
