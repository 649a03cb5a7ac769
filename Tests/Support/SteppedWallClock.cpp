/*
 * Moves a hand-driven clock forward, by the test's steps or by the host's own waits, so that paced
 * frames run without sleeping.
 */
#include "Tests/Support/SteppedWallClock.h"

#include "Platform/Host/Host.h"

#include <algorithm>

namespace GroveTests {

void SteppedWallClock::Advance(std::chrono::duration<double> seconds) {
    // Rounds to the nearest clock tick, since 1/30 s is rarely a whole number of them.
    Now += std::chrono::round<Platform::WallClock::TimePoint::duration>(seconds);
}

void SteppedWallClock::Step(Platform::Host& host, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        Advance(FrameSeconds);
        host.Step(1);
    }
}

Platform::WallClock SteppedWallClock::Clock() {
    // Both functions hold this object's address, so it must stay in place while the clock is in
    // use. The max keeps a wait for a past moment from turning time back.
    return {.Now = [this] { return Now; },
            .SleepUntil = [this](Platform::WallClock::TimePoint until) { Now = std::max(Now, until); }};
}

} // namespace GroveTests
