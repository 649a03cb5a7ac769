#pragma once

#include "Platform/Assets/DataAsset.h"
#include "Platform/Render/RenderSurface.h"

#include <memory>
#include <string>

namespace Platform {

class ComponentRegistry;

// A picture that a camera draws into instead of the screen (the tree pictures of the store), with
// its colour buffer and a depth buffer of DepthBits. Made in code, or loaded as a data asset:
//
//     { "type": "RenderTexture", "Width": 256, "Height": 256, "DepthBits": 24 }
//
// Its colour buffer is a CpuRenderSurface until a backend attaches a surface of its own (the GL
// renderer's framebuffer).
class RenderTexture : public DataAsset {
public:
    // 256 x 256 with a 24-bit depth buffer until a file says otherwise.
    RenderTexture();
    // Raises std::invalid_argument unless the sides are in 1..Screen::MaxDimension and the depth is
    // 0, 16, 24 or 32 bits.
    RenderTexture(int width, int height, int depthBits);
    ~RenderTexture() override;

    int Width() const { return _width; }
    int Height() const { return _height; }
    int DepthBits() const { return _depthBits; }

    RenderSurface& Surface() { return *_surface; }
    const RenderSurface& Surface() const { return *_surface; }
    // A backend's own surface of the same size; raises std::invalid_argument for another size.
    void AttachSurface(std::unique_ptr<RenderSurface> surface);

    static void Register(ComponentRegistry& registry);

protected:
    void OnLoaded(AssetLoader& loader) override;

private:
    void CheckSettings() const;

    int _width = 256;
    int _height = 256;
    int _depthBits = 24;
    std::unique_ptr<RenderSurface> _surface;
};

} // namespace Platform
