#pragma once

#include <string>

namespace Platform::Ads {

// Implemented by a component that takes the secondary network's events (see SecondaryAdNetwork).
class AdEventReceiver {
public:
    virtual void OnSecondaryAdEvent(const std::string& event) = 0;

protected:
    ~AdEventReceiver() = default;
};

} // namespace Platform::Ads
