/*
 * Spreads a show over several frames: Show only stores the callback in _showing, and each Run then
 * plays the overlay, advances the loading and delivers queued results.
 */
#include "Platform/Ads/LocalPrimaryAdNetwork.h"

#include "Platform/Core/Scene.h"

namespace Platform::Ads {

bool LocalPrimaryAdNetwork::IsReady(std::string_view) {
    return _loading.Ready() && !_showing;
}

void LocalPrimaryAdNetwork::Show(std::string_view placementId, ResultCallback onResult) {
    if (!IsReady(placementId)) {
        _results.Push(std::move(onResult), AdShowResult::Failed);
        return;
    }
    _loading.Consume();
    // An empty callback still fills the optional, so _showing marks a show in progress even when
    // nobody waits for its result.
    _showing = std::move(onResult);
}

void LocalPrimaryAdNetwork::Show(std::string_view placementId) {
    Show(placementId, ResultCallback{});
}

void LocalPrimaryAdNetwork::Run(Scene& scene) {
    const double now = scene.Time().GameTime();
    if (_showing) {
        AdvanceShow(scene, now);
    }
    // Tested afresh because AdvanceShow may just have ended the show; loading stands still while
    // one plays.
    if (!_showing) {
        _loading.Advance(now);
    }
    // Comes last, so a show that ended in this Run also reports in it.
    _results.Deliver();
}

void LocalPrimaryAdNetwork::AdvanceShow(Scene& scene, double now) {
    switch (AdOverlay::Play(_overlay, scene, _text, now)) {
    case AdOverlay::State::Playing:
        return;
    case AdOverlay::State::Finished:
        EndShow(AdShowResult::Finished);
        return;
    case AdOverlay::State::Skipped:
        EndShow(AdShowResult::Skipped);
        return;
    case AdOverlay::State::Gone:
        // The scene took the overlay away before the end: nobody saw the video.
        EndShow(AdShowResult::Failed);
        return;
    }
}

void LocalPrimaryAdNetwork::EndShow(AdShowResult result) {
    _overlay.reset();
    _results.Push(std::move(*_showing), result);
    _showing.reset();
    _loading.Request();
}

} // namespace Platform::Ads
