/*
 * Creates the pair of networks that the mode asks for, owns it, and lends it to the services as
 * plain pointers. The other pair stays null, so Run needs to test only one pointer to know which
 * pair to run.
 */
#include "Platform/Ads/AdNetworks.h"

#include "Platform/Ads/LocalPrimaryAdNetwork.h"
#include "Platform/Ads/LocalSecondaryAdNetwork.h"
#include "Platform/Ads/ScriptedPrimaryAdNetwork.h"
#include "Platform/Ads/ScriptedSecondaryAdNetwork.h"
#include "Platform/Ads/SecretText.h"

namespace Platform::Ads {

AdNetworks::AdNetworks(AdsMode mode, AdTextLookup text, std::string secondarySdkKey) : _mode(mode) {
    if (mode == AdsMode::Local) {
        // The primary network must be made first, while `text` still has its value; the next line
        // moves it away.
        _localPrimary = std::make_unique<LocalPrimaryAdNetwork>(text);
        _localSecondary = std::make_unique<LocalSecondaryAdNetwork>(std::move(text));
        _services.Primary = _localPrimary.get();
        _services.Secondary = _localSecondary.get();
    } else {
        _scriptedPrimary = std::make_unique<ScriptedPrimaryAdNetwork>();
        _scriptedSecondary = std::make_unique<ScriptedSecondaryAdNetwork>();
        _services.Primary = _scriptedPrimary.get();
        _services.Secondary = _scriptedSecondary.get();
    }
    _services.SetSecondarySdkKey(TakeSecret(secondarySdkKey));
}

// Defined here because the header only declares the network types, and unique_ptr needs the
// complete types to delete them.
AdNetworks::~AdNetworks() = default;

void AdNetworks::Run(Scene& scene) {
    if (_localPrimary) {
        _localPrimary->Run(scene);
        _localSecondary->Run(scene);
    } else {
        _scriptedPrimary->Run(scene);
        _scriptedSecondary->Run(scene);
    }
}

} // namespace Platform::Ads
