#pragma once

#include "Platform/Ads/AdServices.h"
#include "Platform/Ads/AdTextLookup.h"
#include "Platform/Ads/AdsMode.h"
#include "Platform/Core/BetweenFramesPhase.h"

#include <memory>
#include <string>

namespace Platform::Ads {

class LocalPrimaryAdNetwork;
class LocalSecondaryAdNetwork;
class ScriptedPrimaryAdNetwork;
class ScriptedSecondaryAdNetwork;

// The two ad networks of one host, of one mode, with the operator's key for the secondary one
// (moved into the services, which hand it out once; the argument is wiped): what the scene is
// lent as Services::Ads, and, as its Services::BetweenFrames, the phase that runs both networks'
// clocks and overlays and hands their results and events over.
class AdNetworks : public BetweenFramesPhase {
public:
    AdNetworks(AdsMode mode, AdTextLookup text, std::string secondarySdkKey);
    ~AdNetworks() override;
    AdNetworks(const AdNetworks&) = delete;
    AdNetworks& operator=(const AdNetworks&) = delete;

    AdsMode Mode() const { return _mode; }
    AdServices& Services() { return _services; }

    // The networks of their mode; null in the other.
    ScriptedPrimaryAdNetwork* ScriptedPrimary() const { return _scriptedPrimary.get(); }
    ScriptedSecondaryAdNetwork* ScriptedSecondary() const { return _scriptedSecondary.get(); }
    LocalPrimaryAdNetwork* LocalPrimary() const { return _localPrimary.get(); }
    LocalSecondaryAdNetwork* LocalSecondary() const { return _localSecondary.get(); }

    // The primary network first: its results, then the secondary's events.
    void Run(Scene& scene) override;

private:
    AdsMode _mode;
    std::unique_ptr<LocalPrimaryAdNetwork> _localPrimary;
    std::unique_ptr<LocalSecondaryAdNetwork> _localSecondary;
    std::unique_ptr<ScriptedPrimaryAdNetwork> _scriptedPrimary;
    std::unique_ptr<ScriptedSecondaryAdNetwork> _scriptedSecondary;
    AdServices _services;
};

} // namespace Platform::Ads
