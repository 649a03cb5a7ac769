#pragma once

#include <filesystem>

namespace TreeModels {

// The browser game's icons for the home screen, the tab and the install prompt: the World Tree
// glowing on the page's deep green. Icon-192.png and Icon-512.png are a rounded tile on a clear
// ground, as a desktop shows them; Icon-Maskable-512.png fills the square and keeps the tree within
// the middle circle of 80 % of the side that every launcher's mask leaves whole;
// AppleTouchIcon-180.png fills the square too, opaque, since iOS rounds it itself and shows
// transparency as black; Favicon-48.png is the tile with a larger tree, for the tab.
class AppIcons {
public:
    // Draws from the templates in `assets`, writing the PNGs into `folder`. Needs the offscreen GL
    // context, as TreePortrait does.
    static void Write(const std::filesystem::path& assets, const std::filesystem::path& folder);
};

} // namespace TreeModels
