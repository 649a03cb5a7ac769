#pragma once

#include "Platform/Render/Texture2D.h"

namespace HandSprite {

// The lesson's pointing hand: a white cartoon hand with a dark outline, the index finger pointing up
// with its tip near the top of the picture (the point the hint shows), slightly transparent.
// Rasterised from a few rounded shapes, each with its own outline laid over the one before, so that
// the curled fingers and the thumb read as separate from the palm.
class HandSprite {
public:
    static constexpr int Side = 256;
    // The whole hand's opacity, so that the tree under the hint still shows through it.
    static constexpr float Opacity = 0.9f;

    // Straight alpha, as sprites are stored.
    static Platform::Texture2D Draw();
};

} // namespace HandSprite
