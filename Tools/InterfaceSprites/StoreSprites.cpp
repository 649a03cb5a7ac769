#include "Tools/InterfaceSprites/StoreSprites.h"

#include "Platform/Render/PngWriter.h"
#include "Tools/InterfaceSprites/SpriteRaster.h"

#include <algorithm>
#include <cmath>

namespace {

using SpriteRaster::Colour;
using SpriteRaster::Rasterise;
using SpriteRaster::RoundedBoxDistance;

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
    const float bodyDistance = RoundedBoxDistance(x, y, 18, 56, 110, 122, 14);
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
    const float distance = RoundedBoxDistance(x, y, 1, 1, size - 1, size - 1, 16);
    if (distance > 0) {
        return {0, 0, 0, 0};
    }
    if (distance > -1.5f) {
        return {0.80f, 0.68f, 0.49f, 1};
    }
    return {0.97f, 0.92f, 0.80f, 1};
}

} // namespace

void WriteStoreSprites(const std::filesystem::path& out) {
    constexpr int LockSize = 128;
    Platform::PngWriter::Write(out / "StoreLock.png", LockSize, LockSize,
                               Rasterise(LockSize, LockSize, Lock));
    // Border [20, 20, 20, 20]; the row's buttons wear the shared RoundedButton.
    constexpr int RowSize = 64;
    Platform::PngWriter::Write(
        out / "StoreRow.png", RowSize, RowSize,
        Rasterise(RowSize, RowSize, [](float x, float y) { return Row(x, y, RowSize); }));
}
