#pragma once

namespace Platform {

class Camera;

// Draws one camera at once, in the middle of a frame: what a capture needs (make a target, render
// into it, read it back) before the frame's own drawing comes round. Each backend's renderer is one.
class CameraRenderer {
public:
    // Into the camera's target, or the screen's picture when it has none; an inactive or disabled
    // camera draws too, as it was asked to.
    virtual void RenderCamera(const Camera& camera) = 0;

protected:
    ~CameraRenderer() = default;
};

} // namespace Platform
