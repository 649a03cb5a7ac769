#include "Tools/TreeModels/TreeLadder.h"

#include "Tools/TreeModels/TreeSketch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <string>
#include <vector>

namespace TreeModels {

namespace {

constexpr float Turn = glm::two_pi<float>();

// Takes the bytes as red, green and blue from the top and scales them to 0 to 1 with no gamma
// change: 0x8B5A3C gives about (0.545, 0.353, 0.235). Alpha is passed separately.
glm::vec4 Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// A point at `radius` from the trunk's axis, `angle` radians round from +x, at height y.
glm::vec3 Around(float radius, float angle, float y) {
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

// The k-th of n directions round the trunk, turned by `offset` turns.
float Spoke(int k, int n, float offset = 0.0f) {
    // The offset is added before the division, so it counts in steps between neighbours: Spoke(0,
    // 4, 0.5) is half of a quarter turn, 45 degrees.
    return Turn * (static_cast<float>(k) + offset) / static_cast<float>(n);
}

const glm::vec4 Soil = Hex(0x8B5A3C);
const glm::vec4 Bark = Hex(0x7A4E34);
const glm::vec4 DarkBark = Hex(0x5E4030);

// A low mound of soil round a young plant's stem.
void Mound(TreeSketch& s, float radius) {
    // The height follows the radius: 0.09 gives a mound 0.036 high, enough to bury the stems that
    // start at 0.01.
    s.Spike({0, 0, 0}, {0, radius * 0.4f, 0}, radius, 7, Soil);
}

// A crystal: two four-sided pyramids base to base, from `base` along `direction` for `length`.
void Shard(TreeSketch& s, const glm::vec3& base, const glm::vec3& direction, float length, float radius,
           const glm::vec4& colour) {
    // The direction may have any length except zero, which cannot be normalised.
    const glm::vec3 unit = glm::normalize(direction);
    // Both pyramids share this base, nearer the root than the tip: a shard of length 0.4 is widest
    // at 0.12.
    const glm::vec3 widest = base + unit * (length * 0.3f);
    s.Spike(widest, base, radius, 4, colour);
    s.Spike(widest, base + unit * length, radius, 4, colour);
}

// A five-pointed star facing the camera (in the x-y plane).
void Star(TreeSketch& s, const glm::vec3& centre, float size, const glm::vec4& colour) {
    for (int k = 0; k < 5; ++k) {
        const float angle = Spoke(k, 5);
        // Sine for x and cosine for y make the first point stand straight up. The spikes all start
        // at the centre, so their broad ends overlap and close the middle of the star.
        s.Spike(centre, centre + size * glm::vec3(std::sin(angle), std::cos(angle), 0.0f), size * 0.38f, 3,
                colour);
    }
}

// --- the young -------------------------------------------------------------------------------------

void Sprout(TreeSketch& s) {
    const glm::vec4 green = Hex(0x8FD65A);
    // Bold enough to read on a phone: a stout stem and two broad leaves over a mound.
    Mound(s, 0.1f);
    s.Limb({0, 0.01f, 0}, {0, 0.22f, 0}, 0.022f, 5, green);
    s.Leaf({0, 0.2f, 0}, {-0.13f, 0.28f, 0.01f}, 0.085f, s.Shade(Hex(0x9EDE64), 0.05f));
    s.Leaf({0, 0.2f, 0}, {0.13f, 0.27f, -0.01f}, 0.085f, s.Shade(Hex(0x9EDE64), 0.05f));
    s.Blob({0, 0.23f, 0}, {0.028f, 0.038f, 0.028f}, 0, Hex(0xB8EA7C));
}

void Seedling(TreeSketch& s) {
    const glm::vec4 green = Hex(0x93D85C);
    Mound(s, 0.1f);
    s.Limb({0, 0.01f, 0}, {0, 0.24f, 0}, 0.022f, 5, green);
    s.Leaf({0, 0.11f, 0}, {-0.1f, 0.17f, 0.02f}, 0.06f, s.Shade(green, 0.06f));
    s.Leaf({0, 0.11f, 0}, {0.1f, 0.17f, -0.02f}, 0.06f, s.Shade(green, 0.06f));
    // The upper pair crosses the lower one, spread wide rather than deep, as the camera sees it.
    s.Leaf({0, 0.22f, 0}, {0.13f, 0.27f, 0.03f}, 0.08f, s.Shade(Hex(0xA6E06A), 0.05f));
    s.Leaf({0, 0.22f, 0}, {-0.13f, 0.27f, -0.03f}, 0.08f, s.Shade(Hex(0xA6E06A), 0.05f));
    s.Spike({0, 0.23f, 0}, {0, 0.29f, 0}, 0.022f, 5, Hex(0xB8EA7C));
}

void Sapling(TreeSketch& s) {
    const glm::vec4 bark = Hex(0x9A6B47);
    s.Limb({0, 0, 0}, {0, 0.24f, 0}, 0.022f, 5, bark);
    s.Limb({0, 0.13f, 0}, {0.08f, 0.2f, 0.01f}, 0.008f, 4, bark);
    // Starts slightly short of the twig's end at (0.08, 0.2, 0.01), so that leaf and twig overlap.
    s.Leaf({0.07f, 0.19f, 0.01f}, {0.14f, 0.22f, 0.02f}, 0.04f, Hex(0x9EDE64));
    s.Blob({0, 0.3f, 0}, {0.13f, 0.12f, 0.13f}, 1, Hex(0x8ED65A));
    s.Blob({0.06f, 0.37f, 0.02f}, {0.075f, 0.065f, 0.075f}, 0, Hex(0xA8E26F));
}

void Bush(TreeSketch& s) {
    // A heap of leaves, higher in the middle.
    s.Blob({0, 0.22f, 0}, {0.16f, 0.22f, 0.16f}, 1, Hex(0x7CCB4E));
    for (int k = 0; k < 4; ++k) {
        const float angle = Spoke(k, 4, 0.5f) + s.Between(-0.2f, 0.2f);
        const float out = s.Between(0.13f, 0.15f);
        const float up = s.Between(0.1f, 0.12f);
        const glm::vec4 green = s.Shade(Hex(0x8AD55A), 0.08f);
        s.Ball(Around(out, angle, up), {0.11f, 0.1f, 0.11f}, 7, 5, green);
    }
    s.Ball({0.03f, 0.41f, -0.02f}, {0.09f, 0.08f, 0.09f}, 6, 4, Hex(0x9ADD66));
}

void YoungTree(TreeSketch& s) {
    // The trunk ends at 0.3, well inside the crown, whose underside is at 0.36 - 0.14 = 0.22.
    s.Limb({0, 0, 0}, {0, 0.3f, 0}, 0.034f, 6, Bark);
    s.Blob({0, 0.36f, 0}, {0.2f, 0.14f, 0.2f}, 1, Hex(0x86CF55));
    s.Blob({0.03f, 0.47f, -0.01f}, {0.14f, 0.1f, 0.14f}, 1, Hex(0xA2DC6A));
    s.Ball({-0.13f, 0.33f, 0.06f}, {0.09f, 0.08f, 0.09f}, 6, 4, Hex(0x7AC74E));
}

// --- the species -----------------------------------------------------------------------------------

void Birch(TreeSketch& s) {
    const glm::vec4 white = Hex(0xF2EFE6);
    // A tall white trunk that shows below a narrow crown.
    s.Limb({0, 0, 0}, {0, 0.44f, 0}, 0.05f, 6, white);
    s.Limb({0, 0.3f, 0}, {0.11f, 0.4f, 0.0f}, 0.016f, 4, white);
    // The dark marks of birch bark, lying on the trunk.
    for (int k = 0; k < 5; ++k) {
        const float angle = Spoke(k, 5, 0.3f) * 2.0f;
        s.Block(Around(0.048f, angle, 0.06f + 0.065f * static_cast<float>(k)), {0.02f, 0.018f, 0.05f},
                {0.0f, -glm::degrees(angle), 0.0f}, Hex(0x3D3A36));
    }
    s.Blob({0, 0.5f, 0}, {0.18f, 0.14f, 0.18f}, 1, Hex(0xB5DD6A));
    s.Blob({0.1f, 0.45f, 0.04f}, {0.08f, 0.08f, 0.08f}, 0, Hex(0xC5E57C));
    s.Blob({-0.08f, 0.56f, -0.03f}, {0.08f, 0.07f, 0.08f}, 0, Hex(0xA8D463));
}

void Apple(TreeSketch& s) {
    s.Limb({0, 0, 0}, {0, 0.38f, 0}, 0.035f, 6, Bark);
    const glm::vec3 crown(0, 0.5f, 0);
    const glm::vec3 radii(0.23f, 0.22f, 0.23f);
    s.Blob(crown, radii, 1, Hex(0x5DBB4A));
    s.Blob({0.1f, 0.65f, 0.05f}, {0.1f, 0.09f, 0.1f}, 0, Hex(0x6CC856));
    s.Blob({-0.12f, 0.62f, -0.06f}, {0.09f, 0.08f, 0.09f}, 0, Hex(0x52AD42));
    // Apples hang on the lower half of the crown, just standing out of its surface.
    for (int k = 0; k < 8; ++k) {
        const float angle = Spoke(k, 8) + s.Between(-0.25f, 0.25f);
        const float rise = s.Between(-0.55f, 0.35f);
        const float out = std::sqrt(1.0f - rise * rise) * radii.x + 0.008f;
        s.Blob(Around(out, angle, crown.y + rise * radii.y), glm::vec3(0.028f), 0,
               s.Shade(Hex(0xE0443A), 0.08f));
    }
}

void Cherry(TreeSketch& s) {
    const glm::vec4 bark = Hex(0x6E4630);
    s.Limb({0, 0, 0}, {0, 0.24f, 0}, 0.038f, 6, bark);
    // Both branches leave the trunk below its top at 0.24 and end inside the side clumps of
    // blossom, so that these do not seem to float.
    s.Limb({0, 0.2f, 0}, {0.15f, 0.34f, 0.03f}, 0.018f, 5, bark);
    s.Limb({0, 0.2f, 0}, {-0.14f, 0.33f, -0.04f}, 0.018f, 5, bark);
    // A wide, flat cloud of blossom on spreading branches.
    s.Blob({0, 0.41f, 0}, {0.19f, 0.1f, 0.19f}, 1, Hex(0xF7A8C4));
    s.Blob({0.18f, 0.37f, 0.03f}, {0.12f, 0.08f, 0.12f}, 1, Hex(0xF28DB2));
    s.Ball({-0.18f, 0.37f, -0.03f}, {0.12f, 0.08f, 0.12f}, 6, 4, Hex(0xFBC6D8));
    s.Ball({0.02f, 0.37f, 0.17f}, {0.11f, 0.07f, 0.11f}, 6, 4, Hex(0xF49ABB));
    s.Ball({-0.02f, 0.39f, -0.17f}, {0.11f, 0.07f, 0.11f}, 6, 4, Hex(0xF7B3CC));
}

// Fronds fall from the rim of a low dome nearly to the ground.
void Fronds(TreeSketch& s, int count, float rimRadius, float rimHeight, float reach, float bottom,
            const std::array<glm::vec4, 3>& colours) {
    for (int k = 0; k < count; ++k) {
        // The shift is a share of the step, so it shrinks as the count grows: with 14 fronds it is
        // at most about 4 degrees. Neighbours keep at least 0.7 of a step between them and never
        // cross.
        const float angle = Spoke(k, count, s.Between(-0.15f, 0.15f));
        // The random part only lifts the tip, so no frond hangs below `bottom`.
        const float end = bottom + s.Between(0.0f, 0.05f);
        // The broad end is at the rim and the point hangs down. Colours go by index, so neighbours
        // differ; a count one above a multiple of three would put two alike where the ring closes,
        // which 14 and 18 avoid.
        s.Spike(Around(rimRadius, angle, rimHeight), Around(reach, angle, end), 0.038f, 4,
                colours[static_cast<std::size_t>(k) % colours.size()]);
    }
}

void Willow(TreeSketch& s) {
    s.Limb({0, 0, 0}, {0, 0.36f, 0}, 0.04f, 6, Bark);
    s.Blob({0, 0.42f, 0}, {0.2f, 0.11f, 0.2f}, 1, Hex(0x9BCB5A));
    Fronds(s, 14, 0.17f, 0.42f, 0.21f, 0.16f, {Hex(0x8DC152), Hex(0xA7D466), Hex(0x98C95C)});
}

void Pine(TreeSketch& s) {
    const glm::vec4 green = Hex(0x2F7D4F);
    s.Limb({0, 0, 0}, {0, 0.14f, 0}, 0.035f, 6, Bark);
    // Each cone starts below the tip of the one under it and is wider there, which makes the
    // stepped outline. At height 0.19 this one has narrowed to 0.125, while the next begins at
    // 0.2.
    s.Spike({0, 0.08f, 0}, {0, 0.3f, 0}, 0.25f, 7, green);
    s.Spike({0, 0.19f, 0}, {0, 0.39f, 0}, 0.2f, 7, s.Shade(Hex(0x358A57), 0.04f));
    s.Spike({0, 0.3f, 0}, {0, 0.48f, 0}, 0.15f, 7, s.Shade(Hex(0x3A9560), 0.04f));
    s.Spike({0, 0.4f, 0}, {0, 0.57f, 0}, 0.09f, 6, Hex(0x43A067));
}

void Maple(TreeSketch& s) {
    s.Limb({0, 0, 0}, {0, 0.28f, 0}, 0.04f, 6, Bark);
    s.Limb({0, 0.22f, 0}, {0.12f, 0.33f, 0.02f}, 0.016f, 4, Bark);
    s.Blob({0, 0.42f, 0}, {0.22f, 0.15f, 0.22f}, 1, Hex(0xE8652F));
    const std::array<glm::vec4, 2> leaves{Hex(0xD9482B), Hex(0xF08A34)};
    for (int k = 0; k < 4; ++k) {
        const float up = 0.4f + s.Between(-0.02f, 0.03f);
        const glm::vec4 colour = s.Shade(leaves[static_cast<std::size_t>(k) % 2], 0.05f);
        s.Ball(Around(0.16f, Spoke(k, 4, 0.15f), up), {0.1f, 0.09f, 0.1f}, 6, 4, colour);
    }
    s.Ball({0.01f, 0.55f, 0}, {0.1f, 0.08f, 0.1f}, 6, 4, Hex(0xF39A3B));
}

void Oak(TreeSketch& s) {
    s.Limb({0, 0, 0}, {0, 0.36f, 0}, 0.06f, 7, Bark);
    s.Limb({0, 0.3f, 0}, {0.16f, 0.42f, 0.02f}, 0.025f, 4, Bark);
    s.Limb({0, 0.3f, 0}, {-0.15f, 0.43f, -0.03f}, 0.025f, 4, Bark);
    // Broad and round: the widest crown of the species.
    s.Blob({0, 0.53f, 0}, {0.34f, 0.19f, 0.34f}, 1, Hex(0x4F9E3A));
    for (int k = 0; k < 4; ++k) {
        s.Ball(Around(0.28f, Spoke(k, 4, 0.4f), 0.47f), {0.13f, 0.11f, 0.13f}, 6, 4,
               s.Shade(Hex(0x5AAA44), 0.08f));
    }
    s.Blob({0.05f, 0.68f, 0.03f}, {0.13f, 0.08f, 0.13f}, 0, Hex(0x62B24A));
    // Low boughs spreading out under the crown, as an old oak's do.
    for (int k = 0; k < 2; ++k) {
        s.Ball(Around(0.3f, Spoke(k, 2, 0.05f), 0.36f), {0.11f, 0.08f, 0.11f}, 6, 4, Hex(0x4A9636));
    }
}

void Cedar(TreeSketch& s) {
    s.Limb({0, 0, 0}, {0, 0.62f, 0}, 0.04f, 6, Hex(0x6B4A34));
    struct Tier {
        float Base, Top, Radius;
        int Segments;
    };
    // Thin plates with trunk showing between them, so that each tier reads from above too.
    const std::array<Tier, 4> tiers{{
        {0.14f, 0.2f, 0.42f, 9},
        {0.28f, 0.335f, 0.34f, 8},
        {0.41f, 0.46f, 0.26f, 8},
        {0.53f, 0.575f, 0.17f, 7},
    }};
    // Alternate shades, so that the rings stand apart when seen from above.
    const std::array<glm::vec4, 2> greens{Hex(0x3E8A6A), Hex(0x5AA57F)};
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        const Tier& tier = tiers[i];
        s.Spike({0, tier.Base, 0}, {0, tier.Top, 0}, tier.Radius, tier.Segments, greens[i % greens.size()]);
    }
    s.Spike({0, 0.57f, 0}, {0, 0.74f, 0}, 0.07f, 6, Hex(0x4A9873));
}

void Cypress(TreeSketch& s) {
    s.Limb({0, 0, 0}, {0, 0.08f, 0}, 0.04f, 6, Bark);
    // A tall green flame: one column with lesser flames leaning on it.
    s.Blob({0, 0.31f, 0}, {0.15f, 0.28f, 0.15f}, 1, Hex(0x2E6B45));
    s.Blob({0.08f, 0.22f, 0.05f}, {0.09f, 0.15f, 0.09f}, 0, Hex(0x2A6340));
    s.Blob({-0.08f, 0.27f, -0.04f}, {0.08f, 0.14f, 0.08f}, 0, Hex(0x32724A));
    // Starts inside the column, whose rounded top is at 0.59, and draws it out to a point at 0.68.
    s.Spike({0, 0.45f, 0}, {0, 0.68f, 0}, 0.12f, 7, Hex(0x357A4E));
}

// --- the giants ------------------------------------------------------------------------------------

void Baobab(TreeSketch& s) {
    const glm::vec4 bark = Hex(0xB08A6C);
    // The swollen trunk reaches down to 0.2 - 0.21 = -0.01, slightly below ground, so that its
    // curved underside leaves no gap.
    s.Ball({0, 0.2f, 0}, {0.16f, 0.21f, 0.16f}, 8, 6, bark);
    s.Limb({0, 0.3f, 0}, {0, 0.5f, 0}, 0.085f, 7, Hex(0xA47F62));
    for (int k = 0; k < 5; ++k) {
        const float angle = Spoke(k, 5, s.Between(-0.1f, 0.1f));
        // Kept in a variable because it holds a random height that the branch and its leaves must
        // share; a second draw would part them.
        const glm::vec3 tip = Around(0.2f, angle, 0.6f + s.Between(-0.02f, 0.02f));
        s.Limb({0, 0.47f, 0}, tip, 0.025f, 5, bark);
        s.Blob(tip + glm::vec3(0, 0.02f, 0), {0.1f, 0.05f, 0.1f}, 0, s.Shade(Hex(0x6BAA3E), 0.08f));
    }
    s.Blob({0, 0.61f, 0}, {0.09f, 0.05f, 0.09f}, 0, Hex(0x78B548));
}

void Sequoia(TreeSketch& s) {
    // A flared foot: the cone is wider than the 0.075 trunk near the ground and vanishes inside it
    // at about a third of its height.
    s.Spike({0, 0, 0}, {0, 0.14f, 0}, 0.11f, 7, Hex(0x9A3F2A));
    s.Limb({0, 0, 0}, {0, 0.4f, 0}, 0.075f, 7, Hex(0xA8452E));
    // The thinner upper trunk starts at 0.38, inside the lower piece that ends at 0.4.
    s.Limb({0, 0.38f, 0}, {0, 0.66f, 0}, 0.05f, 6, Hex(0xB5523A));
    const glm::vec4 green = Hex(0x3E7D44);
    // The first four clumps change sides as they climb and grow smaller, so the red trunk stays
    // visible between them.
    s.Blob({0.1f, 0.45f, 0.05f}, {0.16f, 0.1f, 0.16f}, 1, s.Shade(green, 0.06f));
    s.Blob({-0.11f, 0.53f, -0.04f}, {0.15f, 0.1f, 0.15f}, 1, s.Shade(green, 0.06f));
    s.Blob({0.07f, 0.61f, -0.06f}, {0.13f, 0.09f, 0.13f}, 1, s.Shade(green, 0.06f));
    s.Blob({-0.04f, 0.67f, 0.05f}, {0.1f, 0.08f, 0.1f}, 0, s.Shade(green, 0.06f));
    s.Blob({0, 0.73f, 0}, {0.07f, 0.06f, 0.07f}, 0, Hex(0x4A8C4F));
}

void SilverWillow(TreeSketch& s) {
    s.Limb({0, 0, 0}, {0, 0.58f, 0}, 0.055f, 6, Hex(0x8E8A86));
    s.Blob({0, 0.65f, 0}, {0.25f, 0.14f, 0.25f}, 1, Hex(0x9DB9D8));
    s.Blob({0, 0.75f, 0}, {0.15f, 0.08f, 0.15f}, 0, Hex(0xB8CCE2));
    Fronds(s, 18, 0.21f, 0.65f, 0.28f, 0.22f, {Hex(0xA9C4DE), Hex(0x8FB0D4), Hex(0xC2D4E8)});
}

void GoldenOak(TreeSketch& s) {
    const glm::vec4 bark = Hex(0x7A5230);
    // A stout trunk standing clear of a high, domed crown.
    s.Limb({0, 0, 0}, {0, 0.44f, 0}, 0.07f, 7, bark);
    for (int k = 0; k < 3; ++k) {
        s.Limb({0, 0.36f, 0}, Around(0.18f, Spoke(k, 3, 0.2f), 0.52f), 0.028f, 4, bark);
    }
    s.Blob({0, 0.64f, 0}, {0.33f, 0.22f, 0.33f}, 1, Hex(0xF2C232));
    const std::array<glm::vec4, 2> gold{Hex(0xE8A920), Hex(0xF7D560)};
    for (int k = 0; k < 4; ++k) {
        s.Ball(Around(0.25f, Spoke(k, 4, 0.1f), 0.6f), {0.14f, 0.12f, 0.14f}, 6, 4,
               s.Shade(gold[static_cast<std::size_t>(k) % 2], 0.04f));
    }
    s.Blob({0.03f, 0.81f, 0}, {0.17f, 0.12f, 0.17f}, 1, Hex(0xF5CF4A));
}

// --- the magical -----------------------------------------------------------------------------------

void Crystal(TreeSketch& s) {
    s.Limb({0, 0, 0}, {0, 0.42f, 0}, 0.05f, 5, Hex(0xBFEFF5));
    const glm::vec3 heart(0, 0.48f, 0);
    s.Use(TreeSurface::Translucent);
    const std::array<glm::vec4, 3> cyan{Hex(0x7FE8F0), Hex(0x5FD3E8), Hex(0xA8F4F7)};
    // Two rings of shards: a wide one spreading out and a narrower one rising.
    for (int k = 0; k < 14; ++k) {
        const bool rising = k % 2 == 1;
        const float angle = Spoke(k, 14, s.Between(-0.2f, 0.2f));
        const float rise = rising ? s.Between(0.55f, 0.95f) : s.Between(0.05f, 0.45f);
        const glm::vec3 direction(std::cos(angle) * std::cos(rise), std::sin(rise),
                                  std::sin(angle) * std::cos(rise));
        const float length = s.Between(0.28f, 0.33f);
        const float radius = s.Between(0.06f, 0.075f);
        Shard(s, heart, direction, length, radius, cyan[static_cast<std::size_t>(k) % cyan.size()]);
    }
    Shard(s, heart, {0, 1, 0}, 0.3f, 0.075f, Hex(0xA8F4F7));
    for (int k = 0; k < 3; ++k) {
        const float angle = Spoke(k, 3, 0.1f);
        Shard(s, Around(0.03f, angle, 0), Around(1.0f, angle, 1.2f), 0.14f, 0.035f, Hex(0x7FE8F0));
    }
    s.Use(TreeSurface::Glow);
    s.Blob(heart, glm::vec3(0.08f), 0, Hex(0xE6FFFF));
}

void Rainbow(TreeSketch& s) {
    s.Limb({0, 0, 0}, {0, 0.52f, 0}, 0.05f, 6, Bark);
    // Bands from violet at the bottom to red at the top, each narrower than the one below from the
    // second up, so that the board's camera sees every colour as a ring.
    struct Band {
        float Radius;
        std::uint32_t Colour;
    };
    constexpr std::array<Band, 6> bands{{
        {0.27f, 0x9A6BDB},
        {0.31f, 0x4A9BE0},
        {0.29f, 0x6CC551},
        {0.24f, 0xF5D547},
        {0.18f, 0xF39A3B},
        {0.12f, 0xE84A4A},
    }};
    constexpr float bottom = 0.5f, thickness = 0.1f;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const float low = bottom + thickness * static_cast<float>(i);
        s.Limb({0, low, 0}, {0, low + thickness, 0}, bands[i].Radius, 10, Hex(bands[i].Colour));
    }
    const float top = bottom + thickness * static_cast<float>(bands.size());
    s.Blob({0, top, 0}, {0.12f, 0.06f, 0.12f}, 0, Hex(0xE84A4A));
}

void Cloud(TreeSketch& s) {
    const glm::vec4 bark = Hex(0xA58B78);
    // Puffs floating high on a slender trunk.
    s.Limb({0, 0, 0}, {0, 0.52f, 0}, 0.035f, 6, bark);
    s.Limb({0, 0.4f, 0}, {0.13f, 0.53f, 0.02f}, 0.015f, 4, bark);
    s.Limb({0, 0.43f, 0}, {-0.12f, 0.55f, -0.03f}, 0.015f, 4, bark);
    s.Blob({0, 0.66f, 0}, {0.2f, 0.15f, 0.2f}, 1, Hex(0xFFFFFF));
    s.Blob({0.2f, 0.6f, 0.02f}, {0.14f, 0.11f, 0.14f}, 1, Hex(0xF2F6FB));
    s.Blob({-0.2f, 0.62f, -0.03f}, {0.14f, 0.11f, 0.14f}, 1, Hex(0xEEF3FA));
    s.Ball({0.03f, 0.62f, 0.17f}, {0.12f, 0.09f, 0.12f}, 6, 4, Hex(0xF7FAFD));
    s.Ball({0.06f, 0.8f, -0.03f}, {0.12f, 0.1f, 0.12f}, 6, 4, Hex(0xFFFFFF));
}

void StarTree(TreeSketch& s) {
    s.Limb({0, 0, 0}, {0, 0.48f, 0}, 0.04f, 6, Hex(0x3B3F6B));
    s.Blob({0, 0.53f, 0}, {0.22f, 0.16f, 0.22f}, 1, Hex(0x2E4A86));
    s.Blob({0.03f, 0.64f, -0.02f}, {0.12f, 0.08f, 0.12f}, 0, Hex(0x3A5A9A));
    std::array<glm::vec3, 4> tips{};
    for (std::size_t k = 0; k < tips.size(); ++k) {
        tips[k] = Around(0.23f, Spoke(static_cast<int>(k), 4, 0.125f), 0.66f + s.Between(-0.03f, 0.03f));
        s.Limb({0, 0.5f, 0}, tips[k], 0.013f, 4, Hex(0x4A4F80));
    }
    s.Limb({0, 0.6f, 0}, {0, 0.78f, 0}, 0.013f, 4, Hex(0x4A4F80));
    s.Use(TreeSurface::Glow);
    for (const glm::vec3& tip : tips) {
        Star(s, tip, 0.075f, s.Shade(Hex(0xFFE066), 0.04f));
    }
    Star(s, {0, 0.84f, 0}, 0.1f, Hex(0xFFF0A0));
}

void Spirit(TreeSketch& s) {
    const glm::vec4 bark = Hex(0xC9B6E8);
    s.Limb({0, 0, 0}, {0, 0.24f, 0}, 0.045f, 5, bark);
    // Starts inside the first piece, which ends at 0.24, so the bend shows no crack.
    s.Limb({0, 0.22f, 0}, {0.04f, 0.44f, 0}, 0.036f, 5, bark);
    s.Spike({0.02f, 0.05f, 0}, {0.12f, 0, 0.03f}, 0.03f, 4, bark);
    s.Spike({-0.02f, 0.05f, 0}, {-0.1f, 0, -0.05f}, 0.03f, 4, bark);
    // A bright violet heart seen through a soft veil, so that the glow keeps its colour over grass.
    s.Use(TreeSurface::SoftGlow);
    s.Blob({0.02f, 0.56f, 0}, {0.22f, 0.18f, 0.22f}, 1, Hex(0xA77BFF));
    s.Blob({-0.16f, 0.5f, 0.04f}, {0.13f, 0.11f, 0.13f}, 0, Hex(0xB98FFF));
    s.Blob({0.17f, 0.6f, -0.03f}, {0.12f, 0.1f, 0.12f}, 0, Hex(0x9D6CF5));
    s.Use(TreeSurface::Glow);
    // Has the same centre as the large veil and smaller radii on each axis, so it lies wholly
    // inside it. Move or resize the two together.
    s.Blob({0.02f, 0.56f, 0}, {0.15f, 0.13f, 0.15f}, 1, Hex(0xD9C2FF));
    // Wisps drifting round the crown.
    for (int k = 0; k < 3; ++k) {
        s.Blob(Around(0.31f, Spoke(k, 3, 0.3f), 0.36f + 0.14f * static_cast<float>(k)), glm::vec3(0.022f), 0,
               Hex(0xE6D6FF));
    }
}

void Elder(TreeSketch& s) {
    const glm::vec4 bark = Hex(0x6B5238);
    const glm::vec4 knot = Hex(0x5C4530);
    const glm::vec4 moss = Hex(0x7A9A3A);
    // A knotted trunk: three crooked pieces with a knot at each bend.
    const std::array<glm::vec3, 4> bends{
        {{0, 0, 0}, {0.04f, 0.2f, 0}, {-0.03f, 0.4f, 0.02f}, {0.01f, 0.57f, 0}}};
    // One radius per piece and one more bend than pieces. The loop runs over the radii, so bends[i
    // + 1] stays in range.
    const std::array<float, 3> radii{0.075f, 0.065f, 0.055f};
    for (std::size_t i = 0; i < radii.size(); ++i) {
        s.Limb(bends[i], bends[i + 1], radii[i], 6, bark);
    }
    // Wider than both pieces that meet here, 0.075 and 0.065, so the knot hides the joint.
    s.Blob(bends[1], glm::vec3(0.085f), 0, knot);
    s.Blob(bends[2], glm::vec3(0.075f), 0, knot);
    s.Blob({0.07f, 0.1f, 0.02f}, {0.04f, 0.06f, 0.05f}, 0, moss);
    s.Blob({-0.06f, 0.31f, -0.02f}, {0.035f, 0.05f, 0.045f}, 0, moss);
    // Old, mossy leaves: olive rather than the deep green of the ancient.
    s.Blob({0, 0.65f, 0}, {0.26f, 0.17f, 0.26f}, 1, Hex(0x7D9B45));
    for (int k = 0; k < 3; ++k) {
        s.Ball(Around(0.22f, Spoke(k, 3, 0.15f), 0.58f), {0.14f, 0.11f, 0.14f}, 6, 4,
               s.Shade(Hex(0x8CAA50), 0.08f));
    }
    // Moss hanging from the crown.
    for (int k = 0; k < 5; ++k) {
        const float angle = Spoke(k, 5, 0.4f);
        // The broad end is in the crown and the point hangs between 0.32 and 0.38, leaning out
        // slightly to stay clear of the trunk.
        s.Spike(Around(0.24f, angle, 0.54f), Around(0.27f, angle, 0.32f + s.Between(0.0f, 0.06f)), 0.03f, 3,
                Hex(0xA9C45A));
    }
}

void Ancient(TreeSketch& s) {
    s.Limb({0, 0, 0}, {0, 0.34f, 0}, 0.12f, 7, DarkBark);
    s.Limb({0, 0.32f, 0}, {-0.05f, 0.52f, 0.02f}, 0.09f, 6, DarkBark);
    // Roots that spread over the ground, twisting as they go.
    for (int k = 0; k < 5; ++k) {
        const float angle = Spoke(k, 5, s.Between(-0.1f, 0.1f));
        // The root starts inside the 0.12 trunk and ends on the ground 0.25 radians, about 14
        // degrees, further round. All five turn the same way, so they do not cross.
        s.Spike(Around(0.07f, angle, 0.09f), Around(0.3f, angle + 0.25f, 0), 0.055f, 4, Hex(0x6A4A36));
    }
    // Gnarled boughs, each ending in a clump.
    for (int k = 0; k < 3; ++k) {
        const float angle = Spoke(k, 3, 0.2f);
        const glm::vec3 end = Around(0.25f, angle, 0.63f);
        // Starts off the axis because the upper trunk leans: at height 0.46 its middle is near x =
        // -0.035.
        s.Limb({-0.04f, 0.46f, 0}, end, 0.04f, 5, DarkBark);
        s.Ball(end + glm::vec3(0, 0.04f, 0), {0.17f, 0.12f, 0.17f}, 6, 4, s.Shade(Hex(0x4C7D3C), 0.08f));
    }
    // A huge, flat, spreading crown.
    s.Blob({-0.04f, 0.74f, 0}, {0.33f, 0.15f, 0.33f}, 1, Hex(0x3F6E35));
}

void WorldTree(TreeSketch& s) {
    const glm::vec4 bark = Hex(0x8A5A32);
    s.Limb({0, 0, 0}, {0, 0.3f, 0}, 0.1f, 6, bark);
    s.Limb({0, 0.28f, 0}, {0.02f, 0.58f, 0}, 0.07f, 6, bark);
    for (int k = 0; k < 4; ++k) {
        const float angle = Spoke(k, 4, 0.1f);
        // The roots narrow from the trunk to a point at ground level, 0.33 out.
        s.Spike(Around(0.07f, angle, 0.1f), Around(0.33f, angle, 0), 0.055f, 4, Hex(0x7A4E2A));
    }
    // Two tiers: a wide green one under a golden dome (the golden oak is gold all over).
    s.Ball({0, 0.62f, 0}, {0.4f, 0.12f, 0.4f}, 10, 4, Hex(0x5DAF4A));
    // The dome's underside at 0.61 lies below the green tier's top at 0.74, so the two tiers join.
    s.Blob({0, 0.76f, 0}, {0.27f, 0.15f, 0.27f}, 1, Hex(0xF4C542));
    // The golden glow: a shining crown and golden fruit, and little lights round the tree.
    s.Use(TreeSurface::Glow);
    s.Blob({0.01f, 0.9f, 0}, {0.15f, 0.08f, 0.15f}, 0, Hex(0xFFE27A));
    for (int k = 0; k < 4; ++k) {
        // The fruit sits at the green tier's edge: that tier is about 0.39 wide at this height,
        // and the fruit reaches 0.36 + 0.055 = 0.415, so it shows from outside.
        s.Blob(Around(0.36f, Spoke(k, 4, 0.125f), 0.64f), glm::vec3(0.055f), 0, Hex(0xFFD24A));
    }
    for (int k = 0; k < 5; ++k) {
        // The lights climb as they go round, from 0.42 to 0.82 in steps of 0.1, and make a loose
        // spiral. The turns of 45 degrees set the cubes on edge, like small diamonds.
        s.Block(Around(0.4f, Spoke(k, 5, 0.05f), 0.42f + 0.1f * static_cast<float>(k)), glm::vec3(0.05f),
                {45.0f, 0.0f, 45.0f}, Hex(0xFFF6C8));
    }
}

// The name goes to the sketch together with the level; the function does the drawing.
struct Recipe {
    const char* Species;
    void (*Draw)(TreeSketch&);
};

// The position in the table is the level, so "cherry" is level 7, and an entry put in the middle
// moves all later species up. The size is fixed by Levels: too many entries do not compile, and a
// missing one would leave a null Draw at the end.
constexpr std::array<Recipe, TreeLadder::Levels> Recipes{{
    {"sprout", Sprout},
    {"seedling", Seedling},
    {"sapling", Sapling},
    {"bush", Bush},
    {"young tree", YoungTree},
    {"birch", Birch},
    {"apple", Apple},
    {"cherry", Cherry},
    {"willow", Willow},
    {"pine", Pine},
    {"maple", Maple},
    {"oak", Oak},
    {"cedar", Cedar},
    {"cypress", Cypress},
    {"baobab", Baobab},
    {"giant sequoia", Sequoia},
    {"silver willow", SilverWillow},
    {"golden oak", GoldenOak},
    {"crystal", Crystal},
    {"rainbow", Rainbow},
    {"cloud", Cloud},
    {"star", StarTree},
    {"spirit", Spirit},
    {"elder", Elder},
    {"ancient", Ancient},
    {"world tree", WorldTree},
}};

// The sprout's and the world tree's size on the board's picture: the square root of the area they
// cover there (BoardView's units). The sprout stands at least 28 pixels tall in a 540 x 960 window,
// even in the far row.
constexpr float SproutSize = 0.285f, WorldTreeSize = 0.66f;
// A level's shape on the picture (its height over its size) is its own within these bounds...
constexpr float SquattestShape = 1.22f, SlenderestShape = 1.45f;
// ...changed only as far as it takes for every level to stand at least this much taller than the
// one below, in the far row and in the near one.
constexpr float LeastHeightStep = 1.005f;
// Nor does it cover less of the picture than this share more than the one below, in any row.
constexpr float LeastSizeStep = 1.01f;
// How much taller or flatter than drawn (upwards over across) a tree may be made to change its
// shape; a tree that would reach out of its slot at its size grows taller instead, up to the last.
constexpr float FlattestStretch = 0.75f, TallestStretch = 1.4f, TallestInASlot = 2.2f;
// Enough to find a stretch within a tenth of a per cent.
constexpr int FittingRounds = 14;
// Within its slot, with a little room to spare.
constexpr float MostReach = 0.44f;

TreeSketch Sketched(int level) {
    const Recipe& recipe = Recipes[static_cast<std::size_t>(level)];
    TreeSketch sketch(level, recipe.Species);
    recipe.Draw(sketch);
    return sketch;
}

// The upward stretch in [low, high] where `reached` turns true (it stays true above).
template <class Reached>
float Bisected(float low, float high, Reached reached) {
    float below = std::log(low), above = std::log(high);
    for (int round = 0; round < FittingRounds; ++round) {
        const float middle = 0.5f * (below + above);
        (reached(std::exp(middle)) ? above : below) = middle;
    }
    return std::exp(above);
}

// One level's sketch at its size on the picture, stretched upwards by a share of the stretch
// across (a uniform scale then sets the size).
struct Fitting {
    const TreeSketch* Sketch = nullptr;
    float Size = 0.0f;
    float Flattest = FlattestStretch, Tallest = TallestStretch;

    glm::vec2 StretchAt(float upward) const {
        const BoardView::Silhouette seen = Sketch->Seen({1.0f, upward});
        const float scale = std::min(Size / std::sqrt(seen.Area), MostReach / seen.Reach);
        return {scale, scale * upward};
    }
    BoardView::Silhouette SeenAt(float upward, bool inEveryRow = false) const {
        return Sketch->Seen(StretchAt(upward), inEveryRow);
    }
    float ShapeAt(float upward) const {
        const BoardView::Silhouette seen = Sketch->Seen({1.0f, upward});
        return seen.Height / std::sqrt(seen.Area);
    }
    float SizeInSlotAt(float upward) const {
        const BoardView::Silhouette seen = Sketch->Seen({1.0f, upward});
        return std::sqrt(seen.Area) * MostReach / seen.Reach;
    }
    // Its own shape, within the bounds and its stretch.
    float OwnUpward() const {
        const float shape = std::clamp(ShapeAt(1.0f), SquattestShape, SlenderestShape);
        return Bisected(Flattest, Tallest, [&](float u) { return ShapeAt(u) >= shape; });
    }
};

Fitting FittingOf(const TreeSketch& sketch, float size) {
    Fitting fitting{&sketch, size};
    if (fitting.SizeInSlotAt(fitting.Tallest) < size) {
        fitting.Tallest = TallestInASlot;
    }
    if (fitting.SizeInSlotAt(fitting.Flattest) < size) {
        fitting.Flattest = Bisected(fitting.Flattest, fitting.Tallest,
                                    [&](float u) { return fitting.SizeInSlotAt(u) >= size; });
    }
    return fitting;
}

bool StandsAbove(const BoardView::Silhouette& seen, const BoardView::Silhouette& below) {
    return seen.Height >= below.Height * LeastHeightStep &&
           seen.FarHeight >= below.FarHeight * LeastHeightStep &&
           seen.NearHeight >= below.NearHeight * LeastHeightStep;
}

// Each level's upward stretch. First the most each may take: its own bound, lowered from the top
// down wherever the level above could not stand taller even at its own most. Then, from the
// bottom up, its own shape's, but never above that most, and raised where the level below would
// stand taller.
std::vector<float> Upwards(std::vector<Fitting>& fittings) {
    std::vector<float> most;
    for (const Fitting& fitting : fittings) {
        most.push_back(fitting.Tallest);
    }
    for (std::size_t level = fittings.size() - 1; level > 0; --level) {
        const Fitting& under = fittings[level - 1];
        const BoardView::Silhouette highest = fittings[level].SeenAt(most[level]);
        if (!StandsAbove(highest, under.SeenAt(most[level - 1]))) {
            // Bisected on the inverse, which makes the tree below shorter as it grows.
            most[level - 1] = 1.0f / Bisected(1.0f / most[level - 1], 1.0f / under.Flattest, [&](float v) {
                                  return StandsAbove(highest, under.SeenAt(1.0f / v));
                              });
        }
    }
    std::vector<float> upwards;
    for (std::size_t level = 0; level < fittings.size(); ++level) {
        Fitting& fitting = fittings[level];
        float upward = std::min(fitting.OwnUpward(), most[level]);
        if (level > 0) {
            const Fitting& under = fittings[level - 1];
            const BoardView::Silhouette below = under.SeenAt(upwards.back());
            if (!StandsAbove(fitting.SeenAt(upward), below)) {
                upward = Bisected(upward, most[level],
                                  [&](float u) { return StandsAbove(fitting.SeenAt(u), below); });
            }
            // Seen from a row other than the middle a tree may cover less than the one below it:
            // then it grows a little as a whole.
            const BoardView::Silhouette seen = fitting.SeenAt(upward, true);
            const BoardView::Silhouette lower = under.SeenAt(upwards.back(), true);
            fitting.Size *= std::max({1.0f, std::sqrt(lower.FarArea / seen.FarArea) * LeastSizeStep,
                                      std::sqrt(lower.NearArea / seen.NearArea) * LeastSizeStep});
        }
        upwards.push_back(upward);
    }
    return upwards;
}

} // namespace

float TreeLadder::SizeOf(int level) {
    const float step = static_cast<float>(level) / static_cast<float>(Levels - 1);
    return SproutSize * std::pow(WorldTreeSize / SproutSize, step);
}

std::vector<TreeModel> TreeLadder::All() {
    std::vector<TreeSketch> sketches;
    for (int level = 0; level < Levels; ++level) {
        sketches.push_back(Sketched(level));
    }
    std::vector<Fitting> fittings;
    for (int level = 0; level < Levels; ++level) {
        fittings.push_back(FittingOf(sketches[static_cast<std::size_t>(level)], SizeOf(level)));
    }
    const std::vector<float> upwards = Upwards(fittings);
    std::vector<TreeModel> ladder;
    for (std::size_t level = 0; level < sketches.size(); ++level) {
        ladder.push_back(sketches[level].Finish(fittings[level].StretchAt(upwards[level])));
    }
    return ladder;
}

} // namespace TreeModels
