#include "App/MainScene.h"
#include "Platform/Assets/AssetLoader.h"
#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Assets/Sprite.h"
#include "Platform/Core/LogCapture.h"
#include "Source/Action/TreeData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int PictureSide = 256;
constexpr int Levels = 26;
// The middle quarter of a picture (64 x 64 pixels) lies mostly on the tree: even the sprout's thin
// stem and the crystal's spikes cover a third of it without see-through.
constexpr int MiddleSide = 64;
constexpr double LeastOpaqueMiddle = 1.0 / 3.0;

std::string TwoDigits(int level) {
    return (level < 10 ? "0" : "") + std::to_string(level);
}

std::shared_ptr<Platform::ComponentRegistry> GameRegistry() {
    auto registry = std::make_shared<Platform::ComponentRegistry>();
    MainScene::RegisterTypes(*registry);
    return registry;
}

double OpaqueShareOfMiddle(const Platform::Sprite& picture) {
    const int from = (PictureSide - MiddleSide) / 2;
    int opaque = 0;
    for (int y = from; y < from + MiddleSide; ++y) {
        for (int x = from; x < from + MiddleSide; ++x) {
            opaque += picture.Pixel(x, y).w == 255 ? 1 : 0;
        }
    }
    return static_cast<double>(opaque) / (MiddleSide * MiddleSide);
}

// The widest alpha on the picture's outermost ring of pixels: anything there is a tree cut off.
int MostAlphaOnBorder(const Platform::Sprite& picture) {
    int most = 0;
    for (int i = 0; i < PictureSide; ++i) {
        for (const glm::u8vec4 pixel : {picture.Pixel(i, 0), picture.Pixel(i, PictureSide - 1),
                                        picture.Pixel(0, i), picture.Pixel(PictureSide - 1, i)}) {
            most = std::max(most, static_cast<int>(pixel.w));
        }
    }
    return most;
}

// How bright a half-covered edge pixel is beside the solid pixel next to it, the middle of all such
// pairs in a picture: about 1 with straight alpha; about 0.5 with colour left premultiplied by the
// coverage, the dark fringe such a picture shows on the card.
double EdgeBrightnessBesideSolid(const Platform::Sprite& picture) {
    std::vector<double> ratios;
    for (int y = 1; y + 1 < PictureSide; ++y) {
        for (int x = 1; x + 1 < PictureSide; ++x) {
            const glm::u8vec4 pixel = picture.Pixel(x, y);
            if (pixel.w < 96 || pixel.w > 160) {
                continue;
            }
            int brightestSolid = 0;
            for (const glm::ivec2 step :
                 {glm::ivec2(1, 0), glm::ivec2(-1, 0), glm::ivec2(0, 1), glm::ivec2(0, -1)}) {
                const glm::u8vec4 next = picture.Pixel(x + step.x, y + step.y);
                if (next.w == 255) {
                    brightestSolid = std::max({brightestSolid, int{next.x}, int{next.y}, int{next.z}});
                }
            }
            if (brightestSolid > 0) {
                ratios.push_back(std::max({int{pixel.x}, int{pixel.y}, int{pixel.z}}) /
                                 static_cast<double>(brightestSolid));
            }
        }
    }
    if (ratios.empty()) {
        return 0.0;
    }
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2),
                     ratios.end());
    return ratios[ratios.size() / 2];
}

// Each level's picture, decoded as the card and the store draw it: the right size, a transparent
// background all around a tree that is not cut off, and the tree itself solid in the middle.
TEST(TreePictures, EveryLevelsPictureShowsItsTreeWholeOnATransparentBackground) {
    Platform::AssetLoader assets(GROVE_ASSETS, GameRegistry(), Platform::AssetLoader::DecodeMode::Full);
    for (int level = 0; level < Levels; ++level) {
        const std::string path = "TreeSprites/PrefabTree_" + TwoDigits(level);
        SCOPED_TRACE(path);
        const std::shared_ptr<Platform::Sprite> picture = assets.Load<Platform::Sprite>(path);
        ASSERT_NE(picture, nullptr) << assets.LastError();
        ASSERT_TRUE(picture->Decoded());
        ASSERT_EQ(picture->Width(), PictureSide);
        ASSERT_EQ(picture->Height(), PictureSide);
        EXPECT_EQ(picture->Pixel(0, 0), glm::u8vec4(0));
        EXPECT_EQ(picture->Pixel(PictureSide - 1, PictureSide - 1), glm::u8vec4(0));
        EXPECT_EQ(MostAlphaOnBorder(*picture), 0) << "the tree is cut off at the picture's edge";
        EXPECT_GE(OpaqueShareOfMiddle(*picture), LeastOpaqueMiddle) << "the tree is not in the middle";
    }
}

// The pictures' edges were drawn over transparent black, which leaves their colour premultiplied by
// the coverage; sprites are stored with straight alpha and premultiplied again when drawn, so a
// picture stored as drawn would show a dark fringe on the card. The crystal's and the spirit's
// see-through crowns have hardly any solid pixels beside their edges to compare with.
TEST(TreePictures, EdgesAreAsBrightAsTheTreeBesideThem) {
    Platform::AssetLoader assets(GROVE_ASSETS, GameRegistry(), Platform::AssetLoader::DecodeMode::Full);
    for (int level = 0; level < Levels; ++level) {
        if (level == 18 || level == 22) {
            continue;
        }
        const std::string path = "TreeSprites/PrefabTree_" + TwoDigits(level);
        SCOPED_TRACE(path);
        const std::shared_ptr<Platform::Sprite> picture = assets.Load<Platform::Sprite>(path);
        ASSERT_NE(picture, nullptr) << assets.LastError();
        EXPECT_GE(EdgeBrightnessBesideSolid(*picture), 0.85);
    }
}

// The catalogue finds every level's picture through its own naming rule.
TEST(TreePictures, EveryCatalogueEntryFindsItsPicture) {
    Platform::AssetLoader assets(GROVE_ASSETS, GameRegistry(), Platform::AssetLoader::DecodeMode::HeaderOnly);
    Platform::LogCapture log;
    const std::vector<std::shared_ptr<TreeData>> catalogue = assets.LoadAll<TreeData>("TreeSos");
    ASSERT_EQ(catalogue.size(), static_cast<std::size_t>(Levels)) << assets.LastError();
    for (const std::shared_ptr<TreeData>& entry : catalogue) {
        SCOPED_TRACE(entry->Path());
        ASSERT_NE(entry->TreeSprite, nullptr);
        EXPECT_EQ(entry->TreeSprite->Path(), "TreeSprites/PrefabTree_" + TwoDigits(entry->Level));
        EXPECT_EQ(entry->TreeSprite->Width(), PictureSide);
    }
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
}

} // namespace
