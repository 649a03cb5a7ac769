#include "Bench/Support/FullBoardGame.h"

#include "Platform/Ads/AdNetworks.h"
#include "Platform/Ads/ScriptedPrimaryAdNetwork.h"
#include "Platform/Core/Scene.h"
#include "Platform/Render/Camera.h"
#include "Source/Comps/GoldComp.h"
#include "Source/Engine/PlayerData.h"
#include "Source/SC/C.h"

#include <string>

namespace {

// Past the first frame's starts, whole spawn countdowns, the start of the music (10 s in), the
// first autosave (60 s) and the rewarded-video hand's first showing (60 s in, with a video ready):
// first plays, first waits and the first save are one-off costs, as the first frame's starts are.
// The measured frames then end before the next autosave, at 120 s.
constexpr int WarmUpFrames = 1810;

std::unique_ptr<Platform::PreferenceStore> LaterRunWithAFullBoard() {
    PlayerData pd;
    // Levels 0 to 23 and a second 23: one mergable pair, so the merge hint glides every few
    // seconds while the player is idle.
    for (int slot = 0; slot < 25; ++slot) {
        pd.TreeData.push_back(slot < 24 ? slot : 23);
    }
    pd.TotalGold = 1000;
    pd.Time = std::to_string(GameScene::StartTicks());
    auto store = Platform::PreferenceStore::OpenInMemory();
    store->SetString(C::KeyPD, pd.ToJson());
    store->SetString(C::TutorialShown, "true");
    return store;
}

// The headless backend stands in for drawing by clearing each camera's target, here the whole
// 1080 x 1920 back buffer (8 MB a frame, some 140 us): no game logic, and on a device the GPU's
// work. What the GL renderer costs is measured by the render benchmarks.
void TurnOffCameras(Platform::Scene& scene) {
    for (Platform::Camera* camera : scene.FindObjectsOfType<Platform::Camera>()) {
        camera->SetEnabled(false);
    }
}

void TurnOffLabels(Platform::Scene& scene) {
    // Also the pooled tree objects' labels: the view may take any of them onto the board later.
    for (GoldComp* label : scene.FindObjectsOfType<GoldComp>(true)) {
        label->SetEnabled(false);
    }
}

} // namespace

FullBoardGame::FullBoardGame(Labels labels) : _store(LaterRunWithAFullBoard()), _scene(*_store) {
    // The headless backend "draws" by clearing the screen's picture, some 8 MB a frame at the
    // phone's full resolution: a small picture keeps the measure on the game's own work.
    _scene.Player().Screen().SetResolution(108, 192, false);
    // A rewarded video stays ready, so the reward button's hand pulses too.
    _scene.Player().Host().AdNetworks().ScriptedPrimary()->SetReady(true);
    _scene.Start();
    TurnOffCameras(_scene.Scene());
    if (labels == Labels::Off) {
        TurnOffLabels(_scene.Scene());
    }
    _scene.Step(WarmUpFrames);
}
