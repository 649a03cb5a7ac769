/*
 * Checks the one size rule that pictures share: each side from 1 to Screen::MaxDimension.
 * CheckPictureSize is tried directly at and just past its limits, and then through the
 * constructors of three kinds of picture, which must refuse with a message naming their own kind.
 */
#include "Platform/Device/Screen.h"
#include "Platform/Render/CpuRenderSurface.h"
#include "Platform/Render/PictureSize.h"
#include "Platform/Render/RenderTexture.h"
#include "Platform/Render/Texture2D.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace Platform;
using ::testing::HasSubstr;

namespace {

constexpr int Max = Screen::MaxDimension;

TEST(PictureSize, TakesEverySideFromOneToTheScreensMaximum) {
    // The first pair spells out its type so that the bare braces after it can take it.
    for (const auto& [width, height] : {std::pair{1, 1}, {Max, 1}, {1, Max}, {640, 360}}) {
        EXPECT_NO_THROW(CheckPictureSize(width, height, "a picture")) << width << " x " << height;
    }
}

TEST(PictureSize, RefusesASideOutOfRangeNamingWhatAndTheSize) {
    // Each size breaks the rule on one side only, so neither side's check can hide behind the
    // other's.
    for (const auto& [width, height] :
         {std::pair{0, 16}, {16, 0}, {-1, 16}, {16, -3}, {Max + 1, 16}, {16, Max + 1}}) {
        // Caught by hand because the message is read too, for example "a mirror of 0 x 16 pixels".
        try {
            CheckPictureSize(width, height, "a mirror");
            ADD_FAILURE() << width << " x " << height << " was taken";
        } catch (const std::invalid_argument& error) {
            EXPECT_THAT(error.what(), HasSubstr("a mirror of " + std::to_string(width) + " x " +
                                                std::to_string(height) + " pixels"));
        }
    }
}

// Every kind of picture holds to the same rule, each naming itself.
TEST(PictureSize, EveryPictureKindChecksItsSize) {
    const std::pair<const char*, std::function<void()>> kinds[] = {
        {"a picture", [] { Texture2D(0, 4); }},
        {"a render surface", [] { CpuRenderSurface(4, Max + 1); }},
        {"a render texture", [] { RenderTexture(-2, 4, 24); }},
    };
    for (const auto& [what, make] : kinds) {
        try {
            make();
            ADD_FAILURE() << what << " was made";
        } catch (const std::invalid_argument& error) {
            EXPECT_THAT(error.what(), HasSubstr(what)) << what;
        }
    }
}

} // namespace
