/*
 * Owns an off-screen RGBA8 picture in a texture, with an optional depth buffer and optional
 * multisampling. With more than one sample there are two framebuffers: a multisampled one made of
 * renderbuffers, and the single-sampled picture that Resolve copies it into. Read takes its pixels
 * from the picture, so samples drawn since the last Resolve are not in what it returns. The
 * constructor and Resize both build through CreateOrClean, which frees a half-made target before
 * the error goes on to the caller. Each method needs the GL context to be current.
 */
#include "Platform/Render/GlRenderTarget.h"

#include "Platform/Core/GameError.h"
#include "Platform/Render/GlErrorCheck.h"
#include "Platform/Render/GlFramebufferPixels.h"
#include "Platform/Render/GlSampleCount.h"
#include "Platform/Render/PictureSize.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>

namespace Platform {

namespace {

// GlErrorCheck logs once for each pass and error, so the steps named below share one entry: a
// second GL_INVALID_OPERATION under this pass is not logged, even from another step.
constexpr std::string_view Pass = "render target";

// GL_DEPTH_COMPONENT24 and GL_DEPTH_COMPONENT32F are valid renderbuffer formats in GL ES 3.0 (not
// in 2.0, where 24 bits needed OES_depth24), and both are depth-renderable by its table of sized
// internal formats; as textures they would need GL_UNSIGNED_INT and GL_FLOAT data, but these are
// renderbuffers.
GLenum DepthFormat(int depthBits) {
    // Zero has no format here and would throw, so callers handle a target without depth first.
    switch (depthBits) {
    case 16:
        return GL_DEPTH_COMPONENT16;
    case 24:
        return GL_DEPTH_COMPONENT24;
    case 32:
        return GL_DEPTH_COMPONENT32F;
    default:
        throw std::invalid_argument("a render target's depth buffer has 0, 16, 24 or 32 bits, not " +
                                    std::to_string(depthBits));
    }
}

} // namespace

GlRenderTarget::GlRenderTarget(int width, int height, int depthBits, int samples, GlErrorCheck& errors)
    : _width(width), _height(height), _depthBits(depthBits), _errors(&errors) {
    CheckPictureSize(width, height, "a render target");
    // An unsupported depth such as 8 throws here, before any GL object has been made.
    const GLenum depthFormat = depthBits != 0 ? DepthFormat(depthBits) : GL_NONE;
    _samples = SupportedSampleCount(samples, GL_RGBA8, depthFormat);
    _errors->After(Pass, "asking which sample counts its formats support");
    CreateOrClean();
}

void GlRenderTarget::CheckFitsTheContext() const {
    // Larger sides are GL_INVALID_VALUE and leave the texture without storage (it samples black):
    // GL ES 3.0 promises only 2048, phones and browsers often give 4096.
    GLint textureSide = 0;
    GLint renderbufferSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSide);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbufferSide);
    const bool usesRenderbuffers = _depthBits != 0 || _samples > 1;
    // Both limits count once a renderbuffer is used. With textures up to 4096 and renderbuffers up
    // to 2048, a 3000 x 1000 target with 24 depth bits is refused, while one without depth or
    // multisampling passes.
    const GLint most = usesRenderbuffers ? std::min(textureSide, renderbufferSide) : textureSide;
    if (_width > most || _height > most) {
        throw GameError("this GL context's pictures have at most " + std::to_string(most) +
                        " pixels a side, less than a " + std::to_string(_width) + " x " +
                        std::to_string(_height) + " render target");
    }
}

GlRenderTarget::~GlRenderTarget() {
    Destroy();
}

void GlRenderTarget::Create() {
    CheckFitsTheContext();
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    // This storage is immutable, so a new size needs a new texture: Resize destroys and rebuilds.
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, _width, _height);
    // One level: sampled (scaled onto the window) without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &_picture);
    glBindFramebuffer(GL_FRAMEBUFFER, _picture);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture, 0);
    if (_samples > 1) {
        // Checked here because the check after AttachDepth covers only the framebuffer that is
        // drawn into.
        CheckComplete(_picture);
        glGenFramebuffers(1, &_multisampled);
        glBindFramebuffer(GL_FRAMEBUFFER, _multisampled);
        glGenRenderbuffers(1, &_colourSamples);
        glBindRenderbuffer(GL_RENDERBUFFER, _colourSamples);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_RGBA8, _width, _height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colourSamples);
    }
    // Depth goes to whichever framebuffer is bound now: the multisampled one if it was made,
    // otherwise the picture. Its sample count must match the colour buffer's, or the framebuffer
    // is incomplete.
    AttachDepth(_samples);
    CheckComplete(DrawFramebuffer());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    _errors->After(Pass, "making its framebuffer");
    // A new texture's pixels are undefined until written.
    Clear(glm::vec4(0.0f));
}

void GlRenderTarget::AttachDepth(GLsizei samples) {
    if (_depthBits == 0) {
        return;
    }
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, DepthFormat(_depthBits), _width, _height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
}

// Leaves the framebuffer bound on success and binds 0 before throwing. In the message std::hex
// comes after the sizes, which therefore stay decimal.
void GlRenderTarget::CheckComplete(GLuint framebuffer) const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        return;
    }
    std::ostringstream message;
    message << "this GL context cannot draw into a " << _width << " x " << _height << " picture with "
            << _depthBits << " bits of depth and " << _samples << " samples (framebuffer status 0x"
            << std::hex << status << ")";
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    throw GameError(message.str());
}

void GlRenderTarget::Destroy() {
    // Names of 0 are ignored.
    glDeleteFramebuffers(1, &_picture);
    glDeleteFramebuffers(1, &_multisampled);
    glDeleteTextures(1, &_texture);
    glDeleteRenderbuffers(1, &_colourSamples);
    glDeleteRenderbuffers(1, &_depth);
    // Zeroed names make a second Destroy harmless, as when the destructor runs after a failed
    // Resize.
    _picture = _multisampled = _texture = _colourSamples = _depth = 0;
}

void GlRenderTarget::Resize(int width, int height) {
    CheckPictureSize(width, height, "a render target");
    // A refused size has thrown by now, so the old picture survives it. Past this point its
    // contents are lost, even when the size is unchanged.
    Destroy();
    _width = width;
    _height = height;
    CreateOrClean();
}

// A constructor that throws never reaches the destructor, so the GL objects made so far must be
// freed here.
void GlRenderTarget::CreateOrClean() {
    try {
        Create();
    } catch (...) {
        _errors->After(Pass, "making its framebuffer, which failed");
        Destroy();
        throw;
    }
}

void GlRenderTarget::Clear(const glm::vec4& colour) {
    ClearFramebuffer(_picture, colour);
    // Both are cleared, or the next Resolve would copy old samples over the cleared picture.
    if (_samples > 1) {
        ClearFramebuffer(_multisampled, colour);
    }
    _errors->After(Pass, "clearing it");
}

void GlRenderTarget::ClearVertical(const glm::vec4& top, const glm::vec4& bottom) {
    ClearFramebufferVertical(_picture, {_width, _height}, top, bottom);
    // One clear a row for each framebuffer: a multisampled target 720 pixels high takes 1440.
    if (_samples > 1) {
        ClearFramebufferVertical(_multisampled, {_width, _height}, top, bottom);
    }
    _errors->After(Pass, "clearing it to a gradient");
}

void GlRenderTarget::Read(const PixelRect& rect, std::span<std::uint8_t> out) const {
    ReadFramebufferRows(_picture, {_width, _height}, rect, out);
    _errors->After(Pass, "reading its pixels back");
}

void GlRenderTarget::Resolve() {
    // A single-sampled target has no second framebuffer, so there is nothing to copy.
    if (_samples <= 1) {
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _multisampled);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _picture);
    // The scissor test also cuts blits, so one left on would keep old pixels outside its
    // rectangle.
    glDisable(GL_SCISSOR_TEST);
    // GL ES 3.0 resolves only between rectangles of one size and buffers of one format: both RGBA8.
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    _errors->After(Pass, "resolving its samples into the picture");
}

} // namespace Platform
