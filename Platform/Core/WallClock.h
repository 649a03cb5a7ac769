#pragma once

#include <chrono>
#include <functional>

namespace Platform {

// Real time as the host sees it, for pacing frames, waiting between tries and the local date-time
// of a player's run. Tests give their own, which steps instead of sleeping.
struct WallClock {
    using TimePoint = std::chrono::steady_clock::time_point;

    std::function<TimePoint()> Now;
    std::function<void(TimePoint)> SleepUntil;

    static WallClock Real();
};

} // namespace Platform
