#pragma once

#include "Platform/Ads/AdResultQueue.h"
#include "Platform/Ads/PrimaryAdNetwork.h"
#include "Platform/Core/BetweenFramesPhase.h"

#include <optional>
#include <string>
#include <vector>

namespace Platform::Ads {

// The primary network of tests and scripted runs: its readiness is what the script sets, every
// show is recorded, and a show lasts until the script gives its result (Finish), which reaches the
// show's callback between frames. A show while not ready, or while another is showing, fails at
// once (its Failed also arrives between frames).
class ScriptedPrimaryAdNetwork : public PrimaryAdNetwork, public BetweenFramesPhase {
public:
    bool IsReady(std::string_view placementId) override;
    void Show(std::string_view placementId, ResultCallback onResult) override;
    void Show(std::string_view placementId) override;

    void SetReady(bool ready) { _ready = ready; }
    // Ends the show in progress with `result`; false when none is showing.
    bool Finish(AdShowResult result);
    bool Showing() const { return _showing.has_value(); }
    // Every placement shown, in order, and how many of those shows awaited a result.
    const std::vector<std::string>& Shows() const { return _shows; }
    int ShowsWithCallback() const { return _showsWithCallback; }
    // How often the game asked whether a video is ready.
    int ReadinessChecks() const { return _readinessChecks; }

    void Run(Scene& scene) override;

private:
    bool CanShow() const;

    bool _ready = false;
    std::optional<ResultCallback> _showing;
    std::vector<std::string> _shows;
    int _showsWithCallback = 0;
    int _readinessChecks = 0;
    AdResultQueue _results;
};

} // namespace Platform::Ads
