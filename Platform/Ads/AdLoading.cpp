/*
 * Keeps the time at which the video is due and compares it with the clock on each Advance.
 */
#include "Platform/Ads/AdLoading.h"

namespace Platform::Ads {

bool AdLoading::Advance(double now) {
    if (_requested) {
        _requested = false;
        // A request is dropped if a video is loading or ready. Otherwise, one seen at 10.0 is due
        // at 13.0.
        if (!_ready && !_readyAt) {
            _readyAt = now + LoadSeconds;
        }
    }
    if (_readyAt && now >= *_readyAt) {
        _readyAt.reset();
        _ready = true;
        return true;
    }
    return false;
}

} // namespace Platform::Ads
