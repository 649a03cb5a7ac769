#pragma once

#include <optional>

namespace Platform::Ads {

// One video that a local network fetches: asked for (Request), it becomes ready LoadSeconds of
// game time after the next Advance, as a real network's does after its download.
class AdLoading {
public:
    static constexpr double LoadSeconds = 3.0;

    void Request() { _requested = true; }
    // Moves the clock on to `now`; true when the video has just become ready.
    bool Advance(double now);
    bool Ready() const { return _ready; }
    bool Loading() const { return _requested || _readyAt.has_value(); }
    // The video is shown: the next one must be asked for again.
    void Consume() { _ready = false; }

private:
    bool _requested = false;
    std::optional<double> _readyAt;
    bool _ready = false;
};

} // namespace Platform::Ads
