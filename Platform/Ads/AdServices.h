#pragma once

#include <string>

namespace Platform::Ads {

class PrimaryAdNetwork;
class SecondaryAdNetwork;

// The ad networks the host lends a scene, with the operator's SDK key for the secondary one
// (--ad-key, GROVE_AD_KEY; empty when none is set). The key is held for the game to hand to the
// network at creation; nothing else reads it, and nothing logs, dumps or saves it.
struct AdServices {
    PrimaryAdNetwork* Primary = nullptr;
    SecondaryAdNetwork* Secondary = nullptr;
    std::string SecondarySdkKey;
};

} // namespace Platform::Ads
