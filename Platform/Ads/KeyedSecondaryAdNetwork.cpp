#include "Platform/Ads/KeyedSecondaryAdNetwork.h"

#include "Platform/Ads/SdkKey.h"
#include "Platform/Core/Log.h"

namespace Platform::Ads {

void KeyedSecondaryAdNetwork::SetSdkKey(std::string key) {
    _key = std::move(key);
}

void KeyedSecondaryAdNetwork::Init() {
    if (_initTried) {
        return;
    }
    _initTried = true;
    if (_key.empty()) {
        Log::Info("The secondary ad network has no SDK key (--ad-key or GROVE_AD_KEY), so it stays "
                  "uninitialised");
    } else if (!SdkKey::IsWellFormed(_key)) {
        Log::Warning("The secondary ad network's SDK key is malformed (it must be " +
                     std::to_string(SdkKey::Length) +
                     " letters, digits, '-' or '_'), so the network stays uninitialised");
    } else {
        _initialised = true;
        Log::Info("The secondary ad network is initialised");
    }
    // Overwritten before it goes, so that no copy of the secret lingers in freed memory.
    _key.assign(_key.size(), '\0');
    _key.clear();
}

} // namespace Platform::Ads
