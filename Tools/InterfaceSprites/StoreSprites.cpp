#include "Tools/InterfaceSprites/StoreSprites.h"

#include "Platform/Render/PngWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

struct Colour {
    float R, G, B, A;
};

constexpr int Subsamples = 4;

float BoxDistance(float x, float y, float left, float top, float right, float bottom, float radius) {
    const float cx = std::clamp(x, left + radius, right - radius);
    const float cy = std::clamp(y, top + radius, bottom - radius);
    const float outside = std::hypot(x - cx, y - cy) - radius;
    return outside;
}

// A padlock seen face on, in a 128 x 128 picture: a steel shackle over a slate body with a
// keyhole, lit from the upper left. Slate rather than gold, so that a locked row reads as such
// beside the gold coins of the open rows.
Colour Lock(float x, float y) {
    const Colour steel{0.55f, 0.58f, 0.64f, 1};
    const Colour edge{0.16f, 0.18f, 0.22f, 1};
    const Colour body{0.36f, 0.40f, 0.48f, 1};
    const Colour shine{0.52f, 0.57f, 0.66f, 1};
    const Colour hole{0.10f, 0.11f, 0.14f, 1};

    // The body: a rounded box over the lower part, with a dark outline.
    const float bodyDistance = BoxDistance(x, y, 18, 56, 110, 122, 14);
    if (bodyDistance <= 0) {
        if (bodyDistance > -4) {
            return edge;
        }
        // The keyhole: a round head and a narrowing slot.
        const float head = std::hypot(x - 64, y - 82) - 9;
        const bool slot = y > 82 && y < 106 && std::abs(x - 64) < 3.5f + (106 - y) * 0.08f;
        if (head <= 0 || slot) {
            return hole;
        }
        // A soft highlight along the upper left.
        return (x - 18) + (y - 56) < 38 ? shine : body;
    }
    // The shackle: a thick arch from the body's top up and over.
    const float ringDistance = std::abs(std::hypot(x - 64, y - 52) - 30);
    const bool arch = y <= 52 || std::abs(x - 64) >= 22;
    if (arch && y <= 60 && ringDistance <= 10) {
        return ringDistance > 7 ? edge : steel;
    }
    return {0, 0, 0, 0};
}

// The row's background, nine-sliced: a rounded light tan box with a thin warm edge, a shade darker
// than the store panel's cream; flat inside.
Colour Row(float x, float y, float size) {
    const float distance = BoxDistance(x, y, 1, 1, size - 1, size - 1, 16);
    if (distance > 0) {
        return {0, 0, 0, 0};
    }
    if (distance > -1.5f) {
        return {0.80f, 0.68f, 0.49f, 1};
    }
    return {0.97f, 0.92f, 0.80f, 1};
}

template <class Shade>
std::vector<std::uint8_t> Draw(int width, int height, Shade shade) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Averaged premultiplied, so that the edges keep their colour.
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < Subsamples; ++sy) {
                for (int sx = 0; sx < Subsamples; ++sx) {
                    const Colour c =
                        shade(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / Subsamples,
                              static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / Subsamples);
                    r += c.R * c.A;
                    g += c.G * c.A;
                    b += c.B * c.A;
                    a += c.A;
                }
            }
            const float samples = Subsamples * Subsamples;
            auto byte = [](float value) {
                return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
            };
            const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(x)) *
                                   4;
            rgba[at] = byte(a > 0 ? r / a : 0);
            rgba[at + 1] = byte(a > 0 ? g / a : 0);
            rgba[at + 2] = byte(a > 0 ? b / a : 0);
            rgba[at + 3] = byte(a / samples);
        }
    }
    return rgba;
}

} // namespace

void WriteStoreSprites(const std::filesystem::path& out) {
    constexpr int LockSize = 128;
    Platform::PngWriter::Write(out / "StoreLock.png", LockSize, LockSize, Draw(LockSize, LockSize, Lock));
    // Border [20, 20, 20, 20]; the row's buttons wear the shared RoundedButton.
    constexpr int RowSize = 64;
    Platform::PngWriter::Write(out / "StoreRow.png", RowSize, RowSize,
                               Draw(RowSize, RowSize, [](float x, float y) { return Row(x, y, RowSize); }));
}
