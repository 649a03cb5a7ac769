#include "Tools/InterfaceSprites/HudSprites.h"

#include "Platform/Render/PngWriter.h"
#include "Tools/InterfaceSprites/SpriteRaster.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

using SpriteRaster::Colour;
using SpriteRaster::Rasterise;
using SpriteRaster::RoundedBoxDistance;

Colour Over(const Colour& top, const Colour& below) {
    const float a = top.A + below.A * (1.0f - top.A);
    if (a <= 0.0f) {
        return {0, 0, 0, 0};
    }
    auto mix = [&](float t, float b) { return (t * top.A + b * below.A * (1.0f - top.A)) / a; };
    return {mix(top.R, below.R), mix(top.G, below.G), mix(top.B, below.B), a};
}

// Coverage of a shape from its distance: a one-pixel ramp, the subsamples doing the rest.
float Inside(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// A soft shadow below a rounded box, `margin` pixels of room around it.
Colour Shadow(float x, float y, float width, float height, float margin, float radius) {
    const float d =
        RoundedBoxDistance(x, y - margin * 0.4f, margin, margin, width - margin, height - margin, radius);
    return {0.14f, 0.22f, 0.10f, 0.30f * std::clamp(1.0f - d / (margin * 0.8f), 0.0f, 1.0f)};
}

// A cream panel over its soft shadow: a rounded box `margin` pixels in from the picture's edges
// with a thin warm rim. Flat inside, so that its edges and centre stretch without showing it.
Colour CreamPanel(float x, float y, float size, float margin, float radius) {
    const Colour cream{1.0f, 0.97f, 0.89f, 1.0f};
    const Colour warmEdge{0.86f, 0.77f, 0.58f, 1.0f};
    const float d = RoundedBoxDistance(x, y, margin, margin, size - margin, size - margin, radius);
    Colour shade = d > -3.0f ? warmEdge : cream;
    shade.A *= Inside(d);
    return Over(shade, Shadow(x, y, size, size, margin, radius));
}

// A white button face for templates to tint, over a subtle shadow: a lip of shade along its bottom
// and a faint highlight along its top, both of a fixed height within the border, so that they keep
// their size on a button of any height.
Colour ButtonFace(float x, float y, float size, float margin, float radius) {
    const float d = RoundedBoxDistance(x, y, margin, margin, size - margin, size - margin, radius);
    const float bottom = size - margin;
    Colour shade{1.0f, 1.0f, 1.0f, 1.0f};
    if (y > bottom - 9.0f) {
        shade = {0.70f, 0.70f, 0.70f, 1.0f};
    } else if (y < margin + 8.0f) {
        shade = {1.0f, 1.0f, 1.0f, 1.0f};
    } else {
        shade = {0.93f, 0.93f, 0.93f, 1.0f};
    }
    if (d > -2.0f) {
        shade = {0.62f, 0.62f, 0.62f, 1.0f};
    }
    shade.A *= Inside(d);
    return Over(shade, Shadow(x, y, size, size, margin, radius));
}

// A gear: `teeth` rounded teeth around a ring with a hole, white with a soft dark rim.
Colour Gear(float x, float y, float size) {
    const float c = size / 2.0f;
    const float dx = x - c;
    const float dy = y - c;
    const float r = std::hypot(dx, dy);
    const float angle = std::atan2(dy, dx);
    constexpr int Teeth = 8;
    // A tooth's profile: flat tops, sloped flanks.
    const float wave = std::cos(angle * Teeth);
    const float tooth = std::clamp((wave + 0.15f) * 2.2f, 0.0f, 1.0f);
    const float outer = size * (0.36f + 0.11f * tooth);
    const float hole = size * 0.15f;
    const float d = std::max(r - outer, hole - r);
    Colour rim{0.20f, 0.13f, 0.06f, 0.55f * Inside(d - size * 0.03f)};
    Colour body{1.0f, 1.0f, 1.0f, Inside(d)};
    return Over(body, rim);
}

// A music note: two filled heads joined by a beam, white.
Colour Note(float x, float y, float size) {
    const float s = size;
    auto head = [&](float cx, float cy) {
        const float ex = (x - cx) / (0.13f * s);
        const float ey = (y - cy) / (0.10f * s);
        return (std::sqrt(ex * ex + ey * ey) - 1.0f) * 0.1f * s;
    };
    const float heads = std::min(head(0.32f * s, 0.74f * s), head(0.70f * s, 0.66f * s));
    const float stem1 = RoundedBoxDistance(x, y, 0.41f * s, 0.22f * s, 0.46f * s, 0.74f * s, 0.01f * s);
    const float stem2 = RoundedBoxDistance(x, y, 0.79f * s, 0.14f * s, 0.84f * s, 0.66f * s, 0.01f * s);
    // The beam slopes with the heads.
    const float beamY = 0.22f * s - (x - 0.41f * s) * (0.08f / 0.43f);
    const float beam =
        (x >= 0.41f * s && x <= 0.84f * s) ? std::abs(y - (beamY + 0.05f * s)) - 0.06f * s : 1e6f;
    const float d = std::min({heads, stem1, stem2, beam});
    return {1, 1, 1, Inside(d)};
}

// A loudspeaker with two sound waves, white.
Colour Speaker(float x, float y, float size) {
    const float s = size;
    const float box = RoundedBoxDistance(x, y, 0.14f * s, 0.38f * s, 0.32f * s, 0.62f * s, 0.02f * s);
    // The cone: widening from the box to the right.
    const float t = std::clamp((x - 0.30f * s) / (0.20f * s), 0.0f, 1.0f);
    const float halfHeight = (0.12f + 0.16f * t) * s;
    const float cone = (x >= 0.30f * s && x <= 0.50f * s) ? std::abs(y - 0.5f * s) - halfHeight : 1e6f;
    const float dx = x - 0.50f * s;
    const float dy = y - 0.5f * s;
    const float r = std::hypot(dx, dy);
    const bool ahead = dx > 0 && std::abs(dy) < dx * 1.1f;
    const float wave1 = ahead ? std::abs(r - 0.14f * s) - 0.035f * s : 1e6f;
    const float wave2 = ahead ? std::abs(r - 0.28f * s) - 0.035f * s : 1e6f;
    return {1, 1, 1, Inside(std::min({box, cone, wave1, wave2}))};
}

void Write(const std::filesystem::path& file, int width, int height,
           const std::function<Colour(float, float)>& shade) {
    Platform::PngWriter::Write(file, width, height, Rasterise(width, height, shade));
}

} // namespace

void WriteHudSprites(const std::filesystem::path& out) {
    // Both are drawn nine-sliced (Image's Border): the corners, shadow included, lie in the border,
    // and what lies between is flat, so that they stretch to panels and buttons of any size.
    // The white button face: Border [48, 48, 48, 48].
    Write(out / "RoundedButton.png", 128, 128,
          [](float x, float y) { return ButtonFace(x, y, 128, 10, 30); });
    // The cream panel with its soft drop shadow: Border [64, 64, 64, 64].
    Write(out / "Panel.png", 160, 160, [](float x, float y) { return CreamPanel(x, y, 160, 16, 40); });
    Write(out / "Gear.png", 128, 128, [](float x, float y) { return Gear(x, y, 128); });
    Write(out / "MusicIcon.png", 128, 128, [](float x, float y) { return Note(x, y, 128); });
    Write(out / "SoundIcon.png", 128, 128, [](float x, float y) { return Speaker(x, y, 128); });
}
