#include "Platform/Assets/AssetLoader.h"
#include "Platform/Assets/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int Side = 256;

struct Tally {
    int Clear = 0;
    int White = 0;
    int Dark = 0;
    int MostAlpha = 0;
};

Tally TallyOf(const Platform::Sprite& hand) {
    Tally tally;
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            const glm::u8vec4 pixel = hand.Pixel(x, y);
            tally.MostAlpha = std::max(tally.MostAlpha, int{pixel.w});
            if (pixel.w == 0) {
                ++tally.Clear;
            } else if (pixel.w > 200) {
                const int darkest = std::min({pixel.x, pixel.y, pixel.z});
                const int brightest = std::max({pixel.x, pixel.y, pixel.z});
                tally.White += darkest > 200 ? 1 : 0;
                tally.Dark += brightest < 80 ? 1 : 0;
            }
        }
    }
    return tally;
}

// The lesson's hint hand as the interface loads it: a white hand drawn with a dark outline on a
// clear background, slightly see-through everywhere so that the tree under it still shows.
TEST(HandSprite, IsAWhiteHandWithADarkOutlineSlightlySeeThrough) {
    Platform::AssetLoader assets(GROVE_ASSETS, Platform::AssetLoader::DecodeMode::Full);
    const std::shared_ptr<Platform::Sprite> hand = assets.Load<Platform::Sprite>("Sprites/Hand");
    ASSERT_NE(hand, nullptr) << assets.LastError();
    ASSERT_EQ(hand->Width(), Side);
    ASSERT_EQ(hand->Height(), Side);
    EXPECT_EQ(hand->Pixel(0, 0).w, 0);
    EXPECT_EQ(hand->Pixel(Side - 1, 0).w, 0);
    const Tally tally = TallyOf(*hand);
    constexpr int all = Side * Side;
    EXPECT_GT(tally.Clear, all / 4) << "the hand fills the whole picture";
    EXPECT_GT(tally.White, all / 8) << "no white hand";
    EXPECT_GT(tally.Dark, all / 30) << "no dark outline";
    EXPECT_LT(tally.White, tally.Dark * 6) << "an outline too thin to read on grass";
    EXPECT_GT(tally.MostAlpha, 200);
    EXPECT_LT(tally.MostAlpha, 255) << "the hand hides what lies under it";
}

// The tip of the pointing finger, the point the hint shows, is near the middle of the picture's top.
TEST(HandSprite, PointsUpFromNearTheTopMiddle) {
    Platform::AssetLoader assets(GROVE_ASSETS, Platform::AssetLoader::DecodeMode::Full);
    const std::shared_ptr<Platform::Sprite> hand = assets.Load<Platform::Sprite>("Sprites/Hand");
    ASSERT_NE(hand, nullptr) << assets.LastError();
    int topRow = Side;
    int tipColumn = 0;
    for (int y = 0; y < Side && topRow == Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            if (hand->Pixel(x, y).w > 128) {
                topRow = y;
                tipColumn = x;
                break;
            }
        }
    }
    EXPECT_LT(topRow, Side / 8);
    EXPECT_GT(tipColumn, Side / 4);
    EXPECT_LT(tipColumn, Side * 3 / 4);
}

} // namespace
