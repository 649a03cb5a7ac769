#include "Bench/Support/FullBoardGame.h"

#include "Source/Engine/PlayerData.h"
#include "Source/SC/C.h"
#include "Tests/Scenes/LabelledTreeObject.h"

#include <string>

namespace {

// Past the first frame's starts and a whole spawn countdown (293 frames).
constexpr int WarmUpFrames = 300;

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

} // namespace

FullBoardGame::FullBoardGame() : _store(LaterRunWithAFullBoard()), _scene(*_store) {
    _scene.Start();
    // Every tree with its gold label, also while the board view makes no tree objects of its own.
    LabelledTreeObject::AddForTheBoard(_scene.Scene());
    _scene.Step(WarmUpFrames);
}
