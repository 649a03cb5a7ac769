#pragma once

#include "Platform/Core/WallClock.h"

#include <chrono>

namespace Platform {
class Host;
}

namespace GroveTests {

// Real time that moves only when the test (or the host's waits) move it: a paced host on it keeps
// the pace and the local date-time of a player's run without the test sleeping.
struct SteppedWallClock {
    // Frames as the game's target rate has them.
    static constexpr std::chrono::duration<double> FrameSeconds{1.0 / 30.0};

    Platform::WallClock::TimePoint Now{};

    void Advance(std::chrono::duration<double> seconds);
    // Each frame (or, paused, each turn without one) 1/30 s after the one before.
    void Step(Platform::Host& host, int frames);
    Platform::WallClock Clock();
};

} // namespace GroveTests
