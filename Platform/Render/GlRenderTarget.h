#pragma once

#include "Platform/Render/RenderSurface.h"

namespace Platform {
class GlErrorCheck;
}

#include <GLES3/gl3.h>

namespace Platform {

// A picture that cameras draw into with GL: a framebuffer with an RGBA8 colour texture and a depth
// renderbuffer of DepthBits (0: none). Multisampled, it draws into renderbuffers of that many
// samples and Resolve copies them into the texture. Clear and Read work on the GPU's pixels, so
// that read-back of a render texture or the scene picture is what was drawn. Needs a current GL ES
// 3.0 context for its whole life; its GL errors go to the renderer's check, which must outlive it.
class GlRenderTarget : public RenderSurface {
public:
    // `samples` <= 1: no multisampling; otherwise as many as both the colour's and the depth's
    // format support (see GlSampleCount). Raises std::invalid_argument for a size outside
    // 1..Screen::MaxDimension or a depth other than 0, 16, 24 or 32 bits, and GameError for a side
    // larger than the context's textures or renderbuffers or when the context cannot draw into such
    // a framebuffer. The pixels start transparent black.
    GlRenderTarget(int width, int height, int depthBits, int samples, GlErrorCheck& errors);
    ~GlRenderTarget() override;
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    int Width() const override { return _width; }
    int Height() const override { return _height; }
    int DepthBits() const { return _depthBits; }
    // What the formats allowed of the samples asked for (0: none).
    int Samples() const { return _samples; }
    // Both the picture and the multisampled drawing.
    void Clear(const glm::vec4& colour) override;
    void ClearVertical(const glm::vec4& top, const glm::vec4& bottom) override;
    // The picture's pixels, as the last Resolve left them.
    void Read(const PixelRect& rect, std::span<std::uint8_t> out) const override;
    // Takes a new size; the pixels become transparent black.
    void Resize(int width, int height);

    // What cameras draw into: the multisampled framebuffer, or the picture's own.
    GLuint DrawFramebuffer() const { return _samples > 1 ? _multisampled : _picture; }
    // Copies the multisampled drawing into the picture; nothing without multisampling.
    void Resolve();
    GLuint PictureFramebuffer() const { return _picture; }
    GLuint PictureTexture() const { return _texture; }

private:
    void Create();
    // Create, deleting what it made when the framebuffer turns out incomplete.
    void CreateOrClean();
    void Destroy();
    void AttachDepth(GLsizei samples);
    void CheckComplete(GLuint framebuffer) const;
    void CheckFitsTheContext() const;

    int _width;
    int _height;
    int _depthBits;
    int _samples = 0;
    GlErrorCheck* _errors;
    GLuint _picture = 0;
    GLuint _texture = 0;
    GLuint _multisampled = 0;
    GLuint _colourSamples = 0;
    GLuint _depth = 0;
};

} // namespace Platform
