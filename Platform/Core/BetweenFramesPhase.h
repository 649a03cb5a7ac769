#pragma once

namespace Platform {

class Scene;

// Work of the platform's outside services that reaches the scene between frames, right after the
// platform events (an ad network's results and events, its overlay's clock). Implemented outside
// the core and lent to the scene through Services::BetweenFrames.
class BetweenFramesPhase {
public:
    virtual ~BetweenFramesPhase() = default;

    virtual void Run(Scene& scene) = 0;
};

} // namespace Platform
