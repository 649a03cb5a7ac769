#pragma once

#include <filesystem>

namespace TreeModels {

// Every level's picture for the new-tree card and the store ("TreeSprites/PrefabTree_07.png"):
// the tree template drawn by the game's GL renderer into a 256 x 256 render texture with a
// transparent background, from the board's three-quarter view and in the board's light, framed to
// fill most of the picture (the grander the tree, the more it fills, so the ladder still reads as
// growing). Pixels are written with straight alpha, as sprites are stored.
class TreePictures {
public:
    static constexpr int Side = 256;

    // Loads the templates from `assets` and writes one PNG a level into `folder`. Needs the offscreen
    // GL context (SDL's offscreen driver on EGL and Mesa); raises std::runtime_error without it.
    // With a `sheet` file, also lays every picture on the card's cream in level order there, to be
    // judged by eye as the player sees them.
    static void Write(const std::filesystem::path& assets, const std::filesystem::path& folder,
                      const std::filesystem::path& sheet = {});
};

} // namespace TreeModels
