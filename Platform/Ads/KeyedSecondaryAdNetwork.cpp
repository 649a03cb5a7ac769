/*
 * Keeps the SDK key from SetSdkKey until Init, which decides once whether the network is
 * initialised. Both methods test _initTried rather than _initialised, so a refused key cannot be
 * followed by a second attempt.
 */
#include "Platform/Ads/KeyedSecondaryAdNetwork.h"

#include "Platform/Ads/SdkKey.h"
#include "Platform/Ads/SecretText.h"
#include "Platform/Core/Log.h"

namespace Platform::Ads {

KeyedSecondaryAdNetwork::~KeyedSecondaryAdNetwork() {
    WipeSecret(_key);
}

void KeyedSecondaryAdNetwork::SetSdkKey(std::string key) {
    if (_initTried) {
        // The key was used once, or tried and refused; a late one changes nothing and is not kept.
        WipeSecret(key);
        Log::Warning("The secondary ad network was given an SDK key after its initialisation; the key "
                     "is ignored");
        return;
    }
    WipeSecret(_key);
    _key = TakeSecret(key);
}

void KeyedSecondaryAdNetwork::Init() {
    if (_initTried) {
        return;
    }
    // Set before the key is looked at, so an Init without a key uses up the one attempt as well.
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
    // All three outcomes come through here, so a malformed key is wiped just like an accepted one.
    WipeSecret(_key);
}

} // namespace Platform::Ads
