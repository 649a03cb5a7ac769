#include "Tools/TreeModels/AppIcons.h"

#include "Platform/Render/Texture2D.h"
#include "Tools/TreeModels/TreeLadder.h"
#include "Tools/TreeModels/TreePortrait.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace TreeModels {

namespace {

struct Icon {
    std::string File;
    int Side;
    // The share of the side that the tree's outline spans.
    float TreeFill;
    // A square to the edges; otherwise a rounded tile with clear corners.
    bool FullBleed;
};

// The maskable icon's tree stays inside the safe circle (a diameter of 0.8 of the side): its
// outline, about as wide as tall, fits when its larger side spans 0.56.
const Icon Icons[] = {
    {"Icon-192.png", 192, 0.80f, false},         {"Icon-512.png", 512, 0.80f, false},
    {"Icon-Maskable-512.png", 512, 0.56f, true}, {"AppleTouchIcon-180.png", 180, 0.74f, true},
    {"Favicon-48.png", 48, 0.90f, false},
};

// The page's colours: its deep green (theme and background), a lighter leaf green in the middle,
// and the loading bar's gold for the World Tree's glow.
constexpr glm::vec3 DeepGreen{0x2f / 255.0f, 0x6b / 255.0f, 0x3a / 255.0f};
constexpr glm::vec3 LeafGreen{0x4e / 255.0f, 0x9a / 255.0f, 0x4c / 255.0f};
constexpr glm::vec3 Gold{0xf3 / 255.0f, 0xc9 / 255.0f, 0x4a / 255.0f};
// The tile's corner radius as a share of its side, close to what launchers round to.
constexpr float TileRounding = 0.22f;
// Trees are drawn at twice the icon's side and averaged down, for edges smoother than the
// renderer's multisampling alone gives at 48 pixels.
constexpr int Oversampling = 2;

float RoundedSquareDistance(glm::vec2 p, float side, float radius) {
    const glm::vec2 inner = glm::clamp(p, glm::vec2(radius), glm::vec2(side - radius));
    const float outside = glm::length(p - inner);
    if (outside > 0.0f) {
        return outside - radius;
    }
    return -std::min({p.x, side - p.x, p.y, side - p.y});
}

// The ground behind the tree at a point of the picture (0..1 across): deep green at the edges, leaf
// green towards the middle, and a warm glow around where the canopy sits.
glm::vec3 Ground(glm::vec2 at) {
    const float fromMiddle = glm::length(at - glm::vec2(0.5f, 0.45f)) / 0.7071f;
    glm::vec3 colour = glm::mix(LeafGreen, DeepGreen, std::clamp(fromMiddle * 1.2f, 0.0f, 1.0f));
    const float glow = std::exp(-std::pow(glm::length(at - glm::vec2(0.5f, 0.42f)) / 0.26f, 2.0f));
    return glm::mix(colour, Gold, 0.55f * glow);
}

// The oversampled tree averaged down, premultiplied so that clear pixels add no colour.
glm::vec4 TreeAt(const Platform::Texture2D& tree, int x, int y) {
    glm::vec4 sum(0.0f);
    for (int sy = 0; sy < Oversampling; ++sy) {
        for (int sx = 0; sx < Oversampling; ++sx) {
            const glm::vec4 p =
                glm::vec4(tree.GetPixel(x * Oversampling + sx, y * Oversampling + sy)) / 255.0f;
            sum += glm::vec4(glm::vec3(p) * p.w, p.w);
        }
    }
    return sum / static_cast<float>(Oversampling * Oversampling);
}

Platform::Texture2D Compose(const Icon& icon, const Platform::Texture2D& tree) {
    const float side = static_cast<float>(icon.Side);
    Platform::Texture2D picture(icon.Side, icon.Side);
    for (int y = 0; y < icon.Side; ++y) {
        for (int x = 0; x < icon.Side; ++x) {
            const glm::vec2 centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float coverage =
                icon.FullBleed
                    ? 1.0f
                    : std::clamp(0.5f - RoundedSquareDistance(centre, side, TileRounding * side), 0.0f, 1.0f);
            const glm::vec4 leaf = TreeAt(tree, x, y);
            // The tree over the ground, then the whole clipped to the tile.
            const glm::vec3 colour = glm::vec3(leaf) + Ground(centre / side) * (1.0f - leaf.w);
            picture.SetPixel(
                x, y, glm::u8vec4(glm::round(glm::clamp(glm::vec4(colour, coverage), 0.0f, 1.0f) * 255.0f)));
        }
    }
    return picture;
}

} // namespace

void AppIcons::Write(const std::filesystem::path& assets, const std::filesystem::path& folder) {
    TreePortrait portrait(assets);
    std::filesystem::create_directories(folder);
    for (const Icon& icon : Icons) {
        const Platform::Texture2D tree =
            portrait.Draw(TreeLadder::Levels - 1, icon.Side * Oversampling, icon.TreeFill);
        Compose(icon, tree).WritePng(folder / icon.File);
    }
}

} // namespace TreeModels
