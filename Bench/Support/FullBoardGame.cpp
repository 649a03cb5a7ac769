#include "Bench/Support/FullBoardGame.h"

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

} // namespace

FullBoardGame::FullBoardGame() : _store(LaterRunWithAFullBoard()), _scene(*_store) {
    _scene.Start();
    _scene.Step(WarmUpFrames);
}
