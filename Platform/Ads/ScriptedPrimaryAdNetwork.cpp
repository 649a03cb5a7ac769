/*
 * Records the shows asked for and keeps one open until Finish queues its result, which the next
 * Run delivers.
 */
#include "Platform/Ads/ScriptedPrimaryAdNetwork.h"

namespace Platform::Ads {

bool ScriptedPrimaryAdNetwork::IsReady(std::string_view) {
    ++_readinessChecks;
    return CanShow();
}

void ScriptedPrimaryAdNetwork::Show(std::string_view placementId, ResultCallback onResult) {
    // Recorded before the check, so refused shows are listed and counted too.
    _shows.emplace_back(placementId);
    _showsWithCallback += onResult ? 1 : 0;
    // Asks CanShow instead of IsReady, which would add this check to the count of readiness
    // checks.
    if (!CanShow()) {
        _results.Push(std::move(onResult), AdShowResult::Failed);
        return;
    }
    _showing = std::move(onResult);
}

bool ScriptedPrimaryAdNetwork::CanShow() const {
    return _ready && !_showing;
}

void ScriptedPrimaryAdNetwork::Show(std::string_view placementId) {
    Show(placementId, ResultCallback{});
}

bool ScriptedPrimaryAdNetwork::Finish(AdShowResult result) {
    if (!_showing) {
        return false;
    }
    _results.Push(std::move(*_showing), result);
    _showing.reset();
    return true;
}

void ScriptedPrimaryAdNetwork::Run(Scene&) {
    _results.Deliver();
}

} // namespace Platform::Ads
