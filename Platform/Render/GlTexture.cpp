#include "Platform/Render/GlTexture.h"

#include "Platform/Core/GameError.h"

#include <string>
#include <utility>
#include <vector>

namespace Platform {

namespace {

void CheckSize(int width, int height, std::size_t bytes, std::size_t bytesPerTexel) {
    // The signs are tested first, because a negative size cast to size_t would become huge. The
    // count must match exactly: 2 x 3 texels of 4 bytes need 24.
    if (width <= 0 || height <= 0 ||
        bytes != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * bytesPerTexel) {
        throw GameError("a texture of " + std::to_string(width) + " x " + std::to_string(height) +
                        " texels was given " + std::to_string(bytes) + " bytes");
    }
}

// Leaves the new texture bound, which the callers' glTexImage2D relies on.
GLuint NewTexture(GLint minFilter) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

std::vector<std::uint8_t> Premultiplied(std::span<const std::uint8_t> rgba) {
    std::vector<std::uint8_t> out(rgba.begin(), rgba.end());
    for (std::size_t i = 0; i + 3 < out.size(); i += 4) {
        const unsigned alpha = out[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            // Adding 127 rounds to the nearest value: 200 at alpha 127 gives (25400 + 127) / 255 =
            // 100, where plain division would give 99. Alpha 255 leaves a channel unchanged.
            out[i + c] = static_cast<std::uint8_t>((out[i + c] * alpha + 127u) / 255u);
        }
    }
    return out;
}

} // namespace

GlTexture GlTexture::PremultipliedRgba(int width, int height, std::span<const std::uint8_t> rgba) {
    CheckSize(width, height, rgba.size(), 4);
    const std::vector<std::uint8_t> texels = Premultiplied(rgba);
    const GLuint id = NewTexture(GL_LINEAR_MIPMAP_LINEAR);
    // RGBA8 from RGBA / UNSIGNED_BYTE is in GL ES 3.0's table of valid combinations, and
    // glGenerateMipmap needs a level 0 that is colour-renderable and filterable, which RGBA8 is.
    // Unlike GL ES 2.0, 3.0 mipmaps a side that is no power of two.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    return {id, width, height};
}

GlTexture GlTexture::SingleChannel(int width, int height, std::span<const std::uint8_t> values) {
    CheckSize(width, height, values.size(), 1);
    const GLuint id = NewTexture(GL_LINEAR);
    // R8 from RED / UNSIGNED_BYTE is a valid GL ES 3.0 combination and filterable: a sized format,
    // not GL ES 2.0's unsized GL_LUMINANCE or GL_ALPHA. Rows of one byte a texel are not padded to
    // four.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, values.data());
    // The alignment is context state, not the texture's, so it goes back to GL's default for later
    // uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return {id, width, height};
}

GlTexture::~GlTexture() {
    if (_id != 0) {
        glDeleteTextures(1, &_id);
    }
}

GlTexture::GlTexture(GlTexture&& other) noexcept
    : _id(std::exchange(other._id, 0)), _width(other._width), _height(other._height) {}

GlTexture& GlTexture::operator=(GlTexture&& other) noexcept {
    // Without this test, a self-move would delete the very texture that the object is to keep.
    if (this != &other) {
        if (_id != 0) {
            glDeleteTextures(1, &_id);
        }
        _id = std::exchange(other._id, 0);
        _width = other._width;
        _height = other._height;
    }
    return *this;
}

} // namespace Platform
