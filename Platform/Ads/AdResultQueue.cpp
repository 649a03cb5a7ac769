/*
 * Holds finished shows' callbacks until Deliver, so ending a show never runs its callback on the
 * spot.
 */
#include "Platform/Ads/AdResultQueue.h"

#include "Platform/Core/Log.h"

#include <exception>

namespace Platform::Ads {

void AdResultQueue::Push(PrimaryAdNetwork::ResultCallback callback, AdShowResult result) {
    // A show that nobody waits for ends silently.
    if (callback) {
        _pending.push_back({std::move(callback), result});
    }
}

void AdResultQueue::Deliver() {
    if (_pending.empty()) {
        return;
    }
    // Callbacks may push new results while the loop runs: these land in _pending, not in the
    // vector being walked, and wait for the next Deliver.
    _delivering.swap(_pending);
    for (Pending& pending : _delivering) {
        try {
            pending.Callback(pending.Result);
        } catch (const std::exception& error) {
            Log::Error(error.what());
        }
    }
    _delivering.clear();
}

} // namespace Platform::Ads
