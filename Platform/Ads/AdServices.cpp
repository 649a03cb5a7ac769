/*
 * Holds one secret string: setting wipes the old value before taking the new one, and taking
 * leaves the holder empty.
 */
#include "Platform/Ads/AdServices.h"

#include "Platform/Ads/SecretText.h"

namespace Platform::Ads {

AdServices::~AdServices() {
    WipeSecret(_secondarySdkKey);
}

void AdServices::SetSecondarySdkKey(std::string key) {
    WipeSecret(_secondarySdkKey);
    _secondarySdkKey = TakeSecret(key);
}

std::string AdServices::TakeSecondarySdkKey() {
    return TakeSecret(_secondarySdkKey);
}

} // namespace Platform::Ads
