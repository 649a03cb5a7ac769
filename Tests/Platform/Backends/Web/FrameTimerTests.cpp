#include "Platform/Backends/Web/FrameTimer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// The browser's frame times as game time: real, but never a jump after a stall and never nothing.
namespace Platform {
namespace {

struct TimingCase {
    std::string Name;
    // performance.now() at the end of each frame; a negative entry forgets the time before it.
    std::vector<double> Ends;
    std::vector<double> Seconds;
};

void PrintTo(const TimingCase& timing, std::ostream* out) {
    *out << timing.Name;
}

class FrameTimes : public ::testing::TestWithParam<TimingCase> {};

TEST_P(FrameTimes, FollowTheRealTimeWithinTheirBounds) {
    FrameTimer timer(1.0 / 60.0, 0.25);
    std::vector<double> seconds;
    for (const double end : GetParam().Ends) {
        if (end < 0.0) {
            timer.Forget();
        } else {
            seconds.push_back(timer.FrameEnded(end));
        }
    }
    ASSERT_EQ(seconds.size(), GetParam().Seconds.size());
    for (std::size_t i = 0; i < seconds.size(); ++i) {
        EXPECT_NEAR(seconds[i], GetParam().Seconds[i], 1e-9) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, FrameTimes,
    ::testing::Values(
        // The first frame has no frame before it to measure from.
        TimingCase{"TheFirstFrameIsNominal", {5000.0}, {1.0 / 60.0}},
        TimingCase{"RealFramesLastWhatTheyLast", {1000.0, 1016.7, 1050.0}, {1.0 / 60.0, 0.0167, 0.0333}},
        // A tab that got no frames for ten seconds goes on from where it was, a quarter second later.
        TimingCase{"AStallIsClampedToTheLongestFrame", {1000.0, 11000.0, 11016.0}, {1.0 / 60.0, 0.25, 0.016}},
        TimingCase{
            "ATimeOfHidingIsNoFrame", {1000.0, -1.0, 61000.0, 61020.0}, {1.0 / 60.0, 1.0 / 60.0, 0.02}},
        // Two frames at one coarse timestamp, or a clock that went back, still move the game on.
        TimingCase{"AnEqualOrEarlierTimestampIsTheShortestFrame",
                   {1000.0, 1000.0, 990.0},
                   {1.0 / 60.0, FrameTimer::ShortestSeconds, FrameTimer::ShortestSeconds}}),
    [](const auto& info) { return info.param.Name; });

} // namespace
} // namespace Platform
