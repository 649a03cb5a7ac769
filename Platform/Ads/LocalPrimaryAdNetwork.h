#pragma once

#include "Platform/Ads/AdLoading.h"
#include "Platform/Ads/AdOverlay.h"
#include "Platform/Ads/AdResultQueue.h"
#include "Platform/Ads/AdTextLookup.h"
#include "Platform/Ads/PrimaryAdNetwork.h"
#include "Platform/Core/BetweenFramesPhase.h"

#include <memory>
#include <optional>

namespace Platform::Ads {

// The desktop's primary network. The platform starts it: it begins loading its video with the
// first frame, and the video is ready AdLoading::LoadSeconds later. A show puts the full-screen
// AdOverlay into the scene from the next frame on; when its countdown runs out the show ends
// Finished, its skip control ends it Skipped, and a show while not ready fails at once. After a
// show the next video loads. Results reach their callbacks between frames.
class LocalPrimaryAdNetwork : public PrimaryAdNetwork, public BetweenFramesPhase {
public:
    explicit LocalPrimaryAdNetwork(AdTextLookup text) : _text(std::move(text)) { _loading.Request(); }

    bool IsReady(std::string_view placementId) override;
    void Show(std::string_view placementId, ResultCallback onResult) override;
    void Show(std::string_view placementId) override;

    // The overlay of the show in progress; null when none is on the screen.
    const AdOverlay* Overlay() const { return _overlay.get(); }

    void Run(Scene& scene) override;

private:
    void AdvanceShow(Scene& scene, double now);
    void EndShow(AdShowResult result);

    AdTextLookup _text;
    AdLoading _loading;
    std::optional<ResultCallback> _showing;
    std::unique_ptr<AdOverlay> _overlay;
    AdResultQueue _results;
};

} // namespace Platform::Ads
