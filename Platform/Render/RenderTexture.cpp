/*
 * Keeps a render texture's colour surface in step with its size. Each constructor and OnLoaded
 * make an in-memory surface from the current fields, and AttachSurface lets a backend replace it
 * with one of equal size.
 */
#include "Platform/Render/RenderTexture.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Render/CpuRenderSurface.h"
#include "Platform/Render/PictureSize.h"

#include <stdexcept>
#include <string>

namespace Platform {

RenderTexture::RenderTexture() : _surface(std::make_unique<CpuRenderSurface>(_width, _height)) {}

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : _width(width), _height(height), _depthBits(depthBits) {
    // Checked before the surface is made, so no memory is asked for with an impossible size.
    CheckSettings();
    _surface = std::make_unique<CpuRenderSurface>(_width, _height);
}

RenderTexture::~RenderTexture() = default;

void RenderTexture::CheckSettings() const {
    CheckPictureSize(_width, _height, "a render texture");
    if (_depthBits != 0 && _depthBits != 16 && _depthBits != 24 && _depthBits != 32) {
        throw std::invalid_argument("a render texture's depth buffer has 0, 16, 24 or 32 bits, not " +
                                    std::to_string(_depthBits));
    }
}

void RenderTexture::AttachSurface(std::unique_ptr<RenderSurface> surface) {
    // Null is refused as well, because Surface() dereferences the pointer without a test.
    if (!surface || surface->Width() != _width || surface->Height() != _height) {
        throw std::invalid_argument("a render texture's surface must have the texture's size");
    }
    _surface = std::move(surface);
}

void RenderTexture::OnLoaded(AssetLoader&) {
    CheckSettings();
    // The registered fields may have changed since construction, so the surface is made again to
    // match. The old one is destroyed, and references taken from Surface() earlier end with it.
    _surface = std::make_unique<CpuRenderSurface>(_width, _height);
}

void RenderTexture::Register(ComponentRegistry& registry) {
    registry.Register<RenderTexture>("RenderTexture")
        .Field("Width", &RenderTexture::_width)
        .Field("Height", &RenderTexture::_height)
        .Field("DepthBits", &RenderTexture::_depthBits);
}

} // namespace Platform
