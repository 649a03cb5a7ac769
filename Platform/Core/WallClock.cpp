#include "Platform/Core/WallClock.h"

#include <ctime>
#include <thread>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace Platform {

namespace {

// Real time with the system's sleep included: the steady clock stops while the machine sleeps, and a
// game left in the background overnight on a sleeping phone or laptop has still been away all night.
// On Linux (and Android) the time since boot. In the browser the page's wall clock (Date.now), since
// a browser's monotonic clock also stops while a phone sleeps and Emscripten refuses CLOCK_BOOTTIME;
// a wall clock put back is what the game's clock already survives. Elsewhere the steady clock.
WallClock::TimePoint RealNow() {
#if defined(__EMSCRIPTEN__)
    return WallClock::TimePoint(std::chrono::duration_cast<WallClock::TimePoint::duration>(
        std::chrono::duration<double, std::milli>(emscripten_date_now())));
#else
#ifdef CLOCK_BOOTTIME
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
        return WallClock::TimePoint(std::chrono::duration_cast<WallClock::TimePoint::duration>(
            std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec)));
    }
#endif
    return std::chrono::steady_clock::now();
#endif
}

} // namespace

WallClock WallClock::Real() {
    // A wait of the clock's own time: the sleep's clock may count from another start.
    return {.Now = RealNow,
            .SleepUntil = [](TimePoint until) { std::this_thread::sleep_for(until - RealNow()); }};
}

} // namespace Platform
