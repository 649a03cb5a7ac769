/*
 * Checks a picture's size and byte count once, at construction, so that Pixel can turn a column
 * and row inside the picture into a byte offset without looking at the buffer's length again.
 */
#include "Platform/Assets/Sprite.h"

#include "Platform/Core/GameError.h"

namespace Platform {

Sprite::Sprite(std::string path, int width, int height, std::vector<std::uint8_t> pixels)
    : Asset(std::move(path)), _width(width), _height(height), _pixels(std::move(pixels)) {
    if (width <= 0 || height <= 0) {
        throw GameError("A sprite needs a positive size: " + Path());
    }
    if (!_pixels.empty() &&
        _pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw GameError("The pixels of sprite " + Path() + " do not match its size");
    }
}

glm::u8vec4 Sprite::Pixel(int x, int y) const {
    if (!Decoded()) {
        throw GameError("Sprite " + Path() + " holds no pixels");
    }
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        throw GameError("Pixel outside sprite " + Path());
    }
    // In a sprite 10 wide, x = 3, y = 2 starts at byte (2 * 10 + 3) * 4 = 92. Widening before
    // multiplying keeps large pictures from overflowing int.
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)) * 4;
    return {_pixels[at], _pixels[at + 1], _pixels[at + 2], _pixels[at + 3]};
}

} // namespace Platform
