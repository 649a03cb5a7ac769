// Draws the interface's own sprites: the gold coin shown beside every amount, and (HudSprites.h,
// StoreSprites.h) the nine-slice panel and button faces and the icons. Every pixel is computed
// here, supersampled 4x4 for smooth edges.
//
//   grove_interface_sprites OUT_DIR     (writes OUT_DIR/GoldCoin.png and the others)

#include "Platform/Render/PngWriter.h"
#include "Tools/InterfaceSprites/HudSprites.h"
#include "Tools/InterfaceSprites/StoreSprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <vector>

namespace {

struct Rgba {
    float R, G, B, A;
};

constexpr int Supersamples = 4;

// `shade(x, y)` gives the colour at a point of the picture in pixels; averaged over subsamples.
std::vector<std::uint8_t> Render(int width, int height, const std::function<Rgba(float, float)>& shade) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < Supersamples; ++sy) {
                for (int sx = 0; sx < Supersamples; ++sx) {
                    const Rgba c =
                        shade(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / Supersamples,
                              static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / Supersamples);
                    // Premultiplied while averaging, so that edges do not darken.
                    r += c.R * c.A;
                    g += c.G * c.A;
                    b += c.B * c.A;
                    a += c.A;
                }
            }
            const float n = Supersamples * Supersamples;
            const float alpha = a / n;
            auto channel = [&](float premultiplied) {
                const float straight = alpha > 0 ? premultiplied / n / alpha : 0.0f;
                return static_cast<std::uint8_t>(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255.0f));
            };
            const std::size_t at = static_cast<std::size_t>((y * width + x) * 4);
            rgba[at] = channel(r);
            rgba[at + 1] = channel(g);
            rgba[at + 2] = channel(b);
            rgba[at + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
        }
    }
    return rgba;
}

// A gold coin seen face on: a dark rim, a lighter face with an inner ring and a raised star-like
// mark, lit from the upper left.
Rgba Coin(float x, float y, float size) {
    const float c = size / 2.0f;
    const float dx = (x - c) / c;
    const float dy = (y - c) / c;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d > 0.96f) {
        return {0, 0, 0, 0};
    }
    const Rgba rim{0.62f, 0.38f, 0.05f, 1};
    const Rgba face{0.99f, 0.80f, 0.18f, 1};
    const Rgba ring{0.86f, 0.58f, 0.08f, 1};
    const float light = std::clamp(0.5f - 0.5f * (dx + dy) * 0.7f, 0.0f, 1.0f);
    Rgba colour = d > 0.84f ? rim : (d > 0.66f && d < 0.74f ? ring : face);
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
        Platform::PngWriter::Write(
            out / "GoldCoin.png", CoinSize, CoinSize,
            Render(CoinSize, CoinSize, [](float x, float y) { return Coin(x, y, CoinSize); }));
        WriteStoreSprites(out);
        WriteHudSprites(out);
    } catch (const std::exception& error) {
        std::cerr << "grove_interface_sprites: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
