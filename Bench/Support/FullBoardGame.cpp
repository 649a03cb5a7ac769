#include "Bench/Support/FullBoardGame.h"

#include "Platform/Core/Scene.h"
#include "Platform/Render/Camera.h"
#include "Source/Comps/GoldComp.h"
#include "Source/Engine/PlayerData.h"
#include "Source/SC/C.h"

#include <string>

namespace {

// Past the first frame's starts, a whole spawn countdown (293 frames) and the start of the music
// (10 s in, then its first 2.5 s): the first play of a track and the music's first waits are
// one-off costs, as the first frame's starts are.
constexpr int WarmUpFrames = 400;

std::unique_ptr<Platform::PreferenceStore> LaterRunWithAFullBoard() {
    PlayerData pd;
    for (int slot = 0; slot < 25; ++slot) {
        pd.TreeData.push_back(slot);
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
    _scene.Start();
    TurnOffCameras(_scene.Scene());
    if (labels == Labels::Off) {
        TurnOffLabels(_scene.Scene());
    }
    _scene.Step(WarmUpFrames);
}
