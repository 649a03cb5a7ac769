#include "Tools/HandSprite/HandSprite.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace HandSprite {

namespace {

// Distances in pixels, negative inside a shape.
using Shape = std::function<float(glm::vec2)>;

constexpr float OutlineWidth = 7.0f;
constexpr glm::vec3 Ink{0.16f, 0.15f, 0.22f};
constexpr glm::vec3 Skin{1.0f, 1.0f, 1.0f};
// A cool shade along each part's lower right keeps the white from reading as a flat cut-out.
constexpr glm::vec3 Shade{0.83f, 0.86f, 0.93f};
constexpr float ShadeDepth = 12.0f;
// Each pixel is sampled on a grid of this many points a side.
constexpr int Samples = 4;

Shape Capsule(glm::vec2 from, glm::vec2 to, float radius) {
    return [=](glm::vec2 point) {
        const glm::vec2 along = to - from;
        const float t = std::clamp(glm::dot(point - from, along) / glm::dot(along, along), 0.0f, 1.0f);
        return glm::length(point - (from + along * t)) - radius;
    };
}

Shape RoundedBox(glm::vec2 centre, glm::vec2 half, float radius) {
    return [=](glm::vec2 point) {
        const glm::vec2 q = glm::abs(point - centre) - half + radius;
        return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}

Shape Union(Shape a, Shape b) {
    return [=](glm::vec2 point) { return std::min(a(point), b(point)); };
}

// One part's colour and coverage at a point, premultiplied: outline at its rim, shaded skin inside.
glm::vec4 PartAt(const Shape& shape, glm::vec2 point) {
    const float distance = shape(point);
    if (distance > 0.0f) {
        return glm::vec4(0.0f);
    }
    // The shade deepens towards the rim on the side away from the light (from the upper left).
    const glm::vec2 towardsLowerRight = glm::vec2(0.7071f) * ShadeDepth;
    const float lowerRight = std::clamp(1.0f + shape(point + towardsLowerRight) / ShadeDepth, 0.0f, 1.0f);
    const glm::vec3 skin = glm::mix(Skin, Shade, lowerRight * 0.6f);
    const glm::vec3 colour = distance > -OutlineWidth ? Ink : skin;
    return glm::vec4(colour, 1.0f);
}

// Back to front: the curled fingers lie over the palm, the thumb over both, the cuff at the wrist.
std::array<Shape, 6> Parts() {
    const Shape pointingFingerAndPalm = Union(Capsule({112.0f, 34.0f}, {112.0f, 150.0f}, 21.0f),
                                              RoundedBox({138.0f, 172.0f}, {54.0f, 46.0f}, 30.0f));
    return {
        pointingFingerAndPalm,
        Capsule({204.0f, 146.0f}, {198.0f, 164.0f}, 16.0f),
        Capsule({180.0f, 132.0f}, {176.0f, 154.0f}, 19.0f),
        Capsule({152.0f, 126.0f}, {149.0f, 150.0f}, 20.0f),
        Capsule({104.0f, 186.0f}, {60.0f, 146.0f}, 19.0f),
        RoundedBox({140.0f, 230.0f}, {48.0f, 18.0f}, 10.0f),
    };
}

// The parts laid one over another at one point, premultiplied.
glm::vec4 HandAt(const std::array<Shape, 6>& parts, glm::vec2 point) {
    glm::vec4 result(0.0f);
    for (const Shape& part : parts) {
        const glm::vec4 layer = PartAt(part, point);
        result = layer + result * (1.0f - layer.w);
    }
    return result;
}

} // namespace

Platform::Texture2D HandSprite::Draw() {
    const std::array<Shape, 6> parts = Parts();
    Platform::Texture2D picture(Side, Side);
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            glm::vec4 sum(0.0f);
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    const glm::vec2 point(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / Samples,
                                          static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / Samples);
                    sum += HandAt(parts, point);
                }
            }
            const glm::vec4 covered = sum / static_cast<float>(Samples * Samples);
            const glm::vec3 straight = covered.w > 0.0f ? glm::vec3(covered) / covered.w : glm::vec3(0.0f);
            const glm::vec4 pixel(straight, covered.w * Opacity);
            picture.SetPixel(x, y, glm::u8vec4(glm::clamp(pixel, 0.0f, 1.0f) * 255.0f + 0.5f));
        }
    }
    return picture;
}

} // namespace HandSprite
