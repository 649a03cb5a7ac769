#pragma once

namespace Platform {

class Scene;
class Texture2D;

// A backend that keeps what it drew and can read its last frame back.
class FrameSource {
public:
    // The last frame drawn, as a picture rows from the top. Raises GameError when no frame has
    // been drawn yet.
    virtual Texture2D LastFrame(Scene& scene) = 0;

protected:
    ~FrameSource() = default;
};

} // namespace Platform
