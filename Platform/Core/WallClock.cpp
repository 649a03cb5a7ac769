#include "Platform/Core/WallClock.h"

#include <ctime>
#include <thread>

namespace Platform {

namespace {

// Where the system keeps it (Linux, Android), the time since boot with the system's sleep included:
// the steady clock stops while the machine sleeps, and a game left in the background overnight on a
// sleeping phone or laptop has still been away all night. Elsewhere, and where the system names the
// clock but refuses it (Emscripten's libc defines it, the browser has none), the steady clock.
WallClock::TimePoint RealNow() {
#ifdef CLOCK_BOOTTIME
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
        return WallClock::TimePoint(std::chrono::duration_cast<WallClock::TimePoint::duration>(
            std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec)));
    }
#endif
    return std::chrono::steady_clock::now();
}

} // namespace

WallClock WallClock::Real() {
    // A wait of the clock's own time: the sleep's clock may count from another start.
    return {.Now = RealNow,
            .SleepUntil = [](TimePoint until) { std::this_thread::sleep_for(until - RealNow()); }};
}

} // namespace Platform
