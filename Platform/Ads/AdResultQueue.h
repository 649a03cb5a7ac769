#pragma once

#include "Platform/Ads/PrimaryAdNetwork.h"

#include <vector>

namespace Platform::Ads {

// The primary network's results on their way to their callbacks: queued when a show ends, called
// between frames in the order queued. A callback that throws ends only its own call.
class AdResultQueue {
public:
    void Push(PrimaryAdNetwork::ResultCallback callback, AdShowResult result);
    void Deliver();

private:
    struct Pending {
        PrimaryAdNetwork::ResultCallback Callback;
        AdShowResult Result;
    };
    std::vector<Pending> _pending;
    std::vector<Pending> _delivering;
};

} // namespace Platform::Ads
