#pragma once

#include <GLES3/gl3.h>
#include <cstdint>
#include <span>

namespace Platform {

// One GL ES 3.0 2D texture, owned: deleted with this object. Needs a current context for its life.
class GlTexture {
public:
    // RGBA8 pixels with straight alpha, rows from the top, stored premultiplied (so that filtering
    // never darkens a sprite's edges) with mipmaps. Raises GameError unless `rgba` holds
    // width * height * 4 bytes.
    static GlTexture PremultipliedRgba(int width, int height, std::span<const std::uint8_t> rgba);
    // One byte a texel (a distance field), rows from the top, filtered linearly without mipmaps.
    static GlTexture SingleChannel(int width, int height, std::span<const std::uint8_t> values);

    GlTexture() = default;
    ~GlTexture();
    GlTexture(GlTexture&& other) noexcept;
    GlTexture& operator=(GlTexture&& other) noexcept;
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    GLuint Id() const { return _id; }
    int Width() const { return _width; }
    int Height() const { return _height; }

private:
    GlTexture(GLuint id, int width, int height) : _id(id), _width(width), _height(height) {}

    GLuint _id = 0;
    int _width = 0;
    int _height = 0;
};

} // namespace Platform
