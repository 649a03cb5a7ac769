#pragma once

#include "Platform/Ads/AdShowResult.h"

#include <functional>
#include <string_view>

namespace Platform::Ads {

// The primary ad network, addressed by placement id ("rewardedVideo"). The platform initialises
// it; until it is ready every placement answers not ready. Callbacks come on the main thread,
// between frames.
class PrimaryAdNetwork {
public:
    using ResultCallback = std::function<void(AdShowResult)>;

    virtual ~PrimaryAdNetwork() = default;

    // Whether a video of that placement can be shown now.
    virtual bool IsReady(std::string_view placementId) = 0;
    // Plays the placement's video, then calls `onResult` once with how it ended.
    virtual void Show(std::string_view placementId, ResultCallback onResult) = 0;
    // Plays the placement's video; nobody waits for how it ends.
    virtual void Show(std::string_view placementId) = 0;
};

} // namespace Platform::Ads
