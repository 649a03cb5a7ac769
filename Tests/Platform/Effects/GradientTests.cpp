/*
 * Checks that a gradient finds its value from time-ordered keys, for floats and for colours, and
 * that AddKey throws on keys it cannot hold.
 */
#include "Platform/Effects/Gradient.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Platform {
namespace {

FloatGradient Rising() {
    // 0 until a quarter of the life, up to 1 at half, a step down to 0.5 at three quarters.
    FloatGradient gradient{0.0f};
    // Drops the key that the constructor made at time 0, so that the curve starts at 0.25 and life
    // 0 lies before the first key.
    gradient.Clear();
    gradient.AddKey(0.25f, 0.0f);
    gradient.AddKey(0.5f, 1.0f);
    gradient.AddKey(0.75f, 1.0f);
    gradient.AddKey(0.75f, 0.5f);
    return gradient;
}

TEST(GradientTest, IsLinearBetweenKeysFlatOutsideThemAndStepsAtTwoKeysOfOneTime) {
    const FloatGradient gradient = Rising();
    struct Case {
        float Life;
        float Value;
    };
    // 0.375 is halfway from 0.25 to 0.5 and gives 0.5. At exactly 0.75 the first of the two keys
    // still counts.
    const Case cases[] = {{0.0f, 0.0f},  {0.25f, 0.0f}, {0.375f, 0.5f}, {0.5f, 1.0f},  {0.7f, 1.0f},
                          {0.75f, 1.0f}, {0.76f, 0.5f}, {1.0f, 0.5f},   {-1.0f, 0.0f}, {2.0f, 0.5f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(gradient.Evaluate(c.Life), c.Value) << "at " << c.Life;
    }
}

TEST(GradientTest, ColoursMixPerChannel) {
    ColourGradient gradient{glm::vec4(1.0f)};
    gradient.AddKey(1.0f, glm::vec4(1.0f, 0.0f, 0.5f, 0.0f));
    EXPECT_EQ(gradient.Evaluate(0.5f), glm::vec4(1.0f, 0.5f, 0.75f, 0.5f));
}

TEST(GradientTest, RefusesKeysOutOfOrderOutsideTheLifeOrBeyondItsRoom) {
    FloatGradient gradient{1.0f};
    gradient.AddKey(0.5f, 2.0f);
    EXPECT_THROW(gradient.AddKey(0.4f, 0.0f), std::invalid_argument);
    EXPECT_THROW(gradient.AddKey(1.5f, 0.0f), std::invalid_argument);
    EXPECT_THROW(gradient.AddKey(-0.1f, 0.0f), std::invalid_argument);
    // Equal times are in order, so one key can be repeated until the room is full; after that,
    // only the lack of room can refuse it.
    while (gradient.Keys().size() < FloatGradient::MaxKeys) {
        gradient.AddKey(1.0f, 0.0f);
    }
    EXPECT_THROW(gradient.AddKey(1.0f, 0.0f), std::invalid_argument);
    EXPECT_EQ(gradient.Keys().size(), FloatGradient::MaxKeys);
}

} // namespace
} // namespace Platform
