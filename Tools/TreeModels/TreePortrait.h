#pragma once

#include "Platform/Render/Texture2D.h"

#include <filesystem>
#include <memory>

namespace TreeModels {

// One tree of the ladder drawn alone by the game's GL renderer, from the board's three-quarter view
// and in the board's light, on a transparent background, its outline (shadow included) centred and
// spanning a given share of the picture. What the card's pictures and the app's icons are made of.
class TreePortrait {
public:
    // Loads the templates from `assets`. Needs the offscreen GL context (SDL's offscreen driver on EGL
    // and Mesa); raises std::runtime_error without it.
    explicit TreePortrait(const std::filesystem::path& assets);
    ~TreePortrait();
    TreePortrait(const TreePortrait&) = delete;
    TreePortrait& operator=(const TreePortrait&) = delete;

    // The tree of `level` in a `side` x `side` picture, its outline's larger side spanning `fill` of
    // it. Pixels with straight alpha, as sprites are stored.
    Platform::Texture2D Draw(int level, int side, float fill);

private:
    struct Stage;
    std::unique_ptr<Stage> _stage;
};

} // namespace TreeModels
