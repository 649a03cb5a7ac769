/*
 * Backs WallClock with the monotonic steady clock and a sleep blocking the calling thread.
 */
#include "Platform/Core/WallClock.h"

#include <thread>

namespace Platform {

WallClock WallClock::Real() {
    return {.Now = [] { return std::chrono::steady_clock::now(); },
            .SleepUntil = [](TimePoint until) { std::this_thread::sleep_until(until); }};
}

} // namespace Platform
