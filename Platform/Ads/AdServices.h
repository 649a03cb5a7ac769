#pragma once

#include <string>

namespace Platform::Ads {

class PrimaryAdNetwork;
class SecondaryAdNetwork;

// The ad networks the host lends a scene, with the operator's SDK key for the secondary one
// (--ad-key, GROVE_AD_KEY; empty when none is set). The key waits here until the game takes it
// to hand to the network at creation: taken once, it is gone from here; one never taken is wiped
// when the services go. Nothing logs, dumps or saves it; not copyable, so that it has one holder.
struct AdServices {
    AdServices() = default;
    AdServices(const AdServices&) = delete;
    AdServices& operator=(const AdServices&) = delete;
    ~AdServices();

    PrimaryAdNetwork* Primary = nullptr;
    SecondaryAdNetwork* Secondary = nullptr;

    // Holds `key` in place of the one held before (wiped), and wipes the argument.
    void SetSecondarySdkKey(std::string key);
    // The key, once: moved out and wiped here, so that a second take is empty.
    std::string TakeSecondarySdkKey();

private:
    std::string _secondarySdkKey;
};

} // namespace Platform::Ads
