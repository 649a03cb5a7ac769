#pragma once

#include <filesystem>

namespace TreeModels {

// Every level's tree template drawn by the game's GL renderer, one tile each from the board's
// three-quarter view and at one scale, in level order: how the ladder is judged by eye.
class TreeContactSheet {
public:
    // Loads the templates from `assets` and writes the sheet to `file` as a PNG. Needs the offscreen
    // GL context (SDL's offscreen driver on EGL and Mesa); raises std::runtime_error without it.
    static void Write(const std::filesystem::path& assets, const std::filesystem::path& file);
};

} // namespace TreeModels
