/*
 * Checks how one multisample count is chosen from a wish and the counts listed for colour and
 * depth. The lists are written by hand, so no GL context is made.
 */
#include "Platform/Render/GlSampleCount.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// GL lists a format's sample counts from the largest down.
struct SampleCase {
    const char* Name;
    int Wanted;
    std::vector<GLint> Colour;
    // An empty list beside a filled colour list sets no limit: 64 wanted with {8, 4, 2} gives 8.
    std::vector<GLint> Depth;
    // 0 means no multisampling, also when the lists share nothing, as {8} and {4}.
    int Chosen;
};

class CommonSampleCountTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(CommonSampleCountTest, IsACountBothFormatsList) {
    const SampleCase& c = GetParam();
    EXPECT_EQ(Platform::CommonSampleCount(c.Wanted, c.Colour, c.Depth), c.Chosen);
}

// A wish between counts goes down first, 3 to 2, and up only when nothing lower is listed, 2 to 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommonSampleCountTest,
    ::testing::Values(SampleCase{"NoneWanted", 0, {8, 4, 2}, {8, 4, 2}, 0},
                      SampleCase{"OneIsNone", 1, {8, 4, 2}, {8, 4, 2}, 0},
                      SampleCase{"TheWantedCount", 4, {8, 4, 2}, {8, 4, 2}, 4},
                      SampleCase{"TheNextBelowAnUnlistedCount", 3, {8, 4, 2}, {8, 4, 2}, 2},
                      // What GL_MAX_SAMPLES alone would miss: 8 colour samples over a depth of 4 is
                      // an incomplete framebuffer.
                      SampleCase{"TheDepthsFewerCounts", 8, {8, 4}, {4}, 4},
                      SampleCase{"TheColoursFewerCounts", 8, {4, 2}, {16, 8, 4, 2}, 4},
                      SampleCase{"RoundedUpAsGlWouldWhenNoneIsBelow", 2, {8, 4}, {8, 4}, 4},
                      SampleCase{"TheMostThereIsForAFarLargerWish", 64, {8, 4, 2}, {}, 8},
                      SampleCase{"NoDepthTheColoursAlone", 4, {4}, {}, 4},
                      SampleCase{"NoCommonCount", 4, {8}, {4}, 0},
                      SampleCase{"AFormatWithoutMultisampling", 4, {}, {}, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
