#pragma once

#include <algorithm>
#include <optional>

namespace Platform {

// The game time of the browser's frames: the real time between two animation frames, at most the
// longest frame, so that a tab that stalled (a hidden tab gets no frames, a busy phone skips some)
// does not make the game jump ahead. Pure, so that any run of timestamps can be tried natively.
class FrameTimer {
public:
    // A frame always moves game time on, however coarse the browser's clock (some round it to 0.1 ms
    // or coarser against timing attacks).
    static constexpr double ShortestSeconds = 1e-6;

    FrameTimer(double nominalSeconds, double longestSeconds)
        : _nominalSeconds(nominalSeconds), _longestSeconds(std::max(ShortestSeconds, longestSeconds)) {}

    // The frame that ends at `nowMilliseconds` (performance.now()): its duration in seconds.
    double FrameEnded(double nowMilliseconds) {
        const double seconds = _lastEnd ? (nowMilliseconds - *_lastEnd) / 1000.0 : _nominalSeconds;
        _lastEnd = nowMilliseconds;
        // A clock that went back (another timeline after a restore) counts as the shortest frame.
        return std::clamp(seconds, ShortestSeconds, _longestSeconds);
    }

    // The time until the next frame is no frame of the game's (the page was hidden): the next one
    // lasts the nominal frame.
    void Forget() { _lastEnd.reset(); }

private:
    double _nominalSeconds;
    double _longestSeconds;
    std::optional<double> _lastEnd;
};

} // namespace Platform
