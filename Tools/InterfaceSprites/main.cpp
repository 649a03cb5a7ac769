// Draws the interface's own sprites: the gold coin shown beside every amount, and (HudSprites.h,
// StoreSprites.h) the nine-slice panel and button faces and the icons. Every pixel is computed
// here, supersampled 4x4 for smooth edges (SpriteRaster.h).
//
//   grove_interface_sprites OUT_DIR     (writes OUT_DIR/GoldCoin.png and the others)

#include "Platform/Render/PngWriter.h"
#include "Tools/InterfaceSprites/HudSprites.h"
#include "Tools/InterfaceSprites/SpriteRaster.h"
#include "Tools/InterfaceSprites/StoreSprites.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>

namespace {

using SpriteRaster::Colour;

// A gold coin seen face on: a dark rim, a lighter face with an inner ring and a raised star-like
// mark, lit from the upper left.
Colour Coin(float x, float y, float size) {
    const float c = size / 2.0f;
    const float dx = (x - c) / c;
    const float dy = (y - c) / c;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d > 0.96f) {
        return {0, 0, 0, 0};
    }
    const Colour rim{0.62f, 0.38f, 0.05f, 1};
    const Colour face{0.99f, 0.80f, 0.18f, 1};
    const Colour ring{0.86f, 0.58f, 0.08f, 1};
    const float light = std::clamp(0.5f - 0.5f * (dx + dy) * 0.7f, 0.0f, 1.0f);
    Colour colour = d > 0.84f ? rim : (d > 0.66f && d < 0.74f ? ring : face);
    // A four-pointed mark in the middle.
    const float mark = std::abs(dx) * std::abs(dy) * 40.0f + std::abs(dx) + std::abs(dy);
    if (d < 0.66f && mark < 0.45f) {
        colour = {1.0f, 0.92f, 0.55f, 1};
    }
    const float shade = 0.8f + 0.35f * light;
    colour.R = std::min(1.0f, colour.R * shade);
    colour.G = std::min(1.0f, colour.G * shade);
    colour.B = std::min(1.0f, colour.B * shade);
    return colour;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: grove_interface_sprites OUT_DIR\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    try {
        constexpr int CoinSize = 128;
        Platform::PngWriter::Write(out / "GoldCoin.png", CoinSize, CoinSize,
                                   SpriteRaster::Rasterise(CoinSize, CoinSize, [](float x, float y) {
                                       return Coin(x, y, CoinSize);
                                   }));
        WriteStoreSprites(out);
        WriteHudSprites(out);
    } catch (const std::exception& error) {
        std::cerr << "grove_interface_sprites: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
