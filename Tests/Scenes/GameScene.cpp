/*
 * Runs the main scene headless for tests and reads its board back. Each constructor assembles
 * player options through the nested helpers, then BuildMainScene fills the scene and looks up the
 * objects the accessors return. Whether a wall clock was given decides how Step and
 * PauseAndResumeAfter make time pass.
 */
#include "Tests/Scenes/GameScene.h"

#include "App/MainScene.h"
#include "Platform/Core/Clock.h"
#include "Source/Action/Game.h"
#include "Source/Action/GameData.h"
#include "Source/Action/TreeData.h"
#include "Source/Action/Tutorial.h"
#include "Source/Action/View.h"
#include "Source/Comps/TreeComp.h"
#include "Source/Single/Discover.h"
#include "Source/Single/Gold.h"
#include "Tests/Scenes/GameAssets.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace {

// The options hold plain pointers to the store and the loader, so both must outlive the player
// made from them.
Platform::HeadlessOptions
OptionsAt(Platform::PreferenceStore& store, std::int64_t localTicks, Platform::AssetLoader& assets,
          std::size_t soundRecordLimit = Platform::HeadlessAudioDevice::DefaultRecordLimit) {
    Platform::HeadlessOptions options;
    options.SoundRecordLimit = soundRecordLimit;
    options.LocalTimeTicks = localTicks;
    options.Preferences = &store;
    options.Assets = &assets;
    return options;
}

// As a headless run of the executable loads them: pictures and sounds by their headers only.
std::unique_ptr<Platform::AssetLoader> GameAssetLoader() {
    auto assets = std::make_unique<Platform::AssetLoader>(GameAssets::Folder(),
                                                          Platform::AssetLoader::DecodeMode::HeaderOnly);
    MainScene::RegisterTypes(assets->Registry());
    return assets;
}

Platform::HeadlessOptions PacedOn(Platform::HeadlessOptions options, GroveTests::SteppedWallClock& wall) {
    options.Pacing = Platform::HeadlessBackend::Pacing::TargetFrameRate;
    options.Clock = wall.Clock();
    return options;
}

Platform::HeadlessOptions OfferingTo(Platform::HeadlessOptions options, Platform::DownloadOffer& downloads) {
    options.Downloads = &downloads;
    return options;
}

} // namespace

std::int64_t GameScene::StartTicks() {
    return Platform::Clock::ParseLocalDateTime("2026-06-01T12:00:00").value();
}

// The loader can be dereferenced for the player's options because _assets is declared, and so
// initialised, before _player.
GameScene::GameScene(Platform::PreferenceStore& store, GroveTests::SteppedWallClock& wall,
                     std::int64_t localTicks)
    : _store(store), _assets(GameAssetLoader()),
      _player(PacedOn(OptionsAt(store, localTicks, *_assets), wall)), _wall(&wall) {
    BuildMainScene();
}

GameScene::GameScene(Platform::PreferenceStore& store, Platform::DownloadOffer& downloads,
                     std::int64_t localTicks)
    : _store(store), _assets(GameAssetLoader()),
      _player(OfferingTo(OptionsAt(store, localTicks, *_assets), downloads)) {
    BuildMainScene();
}

GameScene::GameScene(Platform::PreferenceStore& store, std::int64_t localTicks, std::size_t soundRecordLimit)
    : _store(store), _assets(GameAssetLoader()),
      _player(OptionsAt(store, localTicks, *_assets, soundRecordLimit)) {
    BuildMainScene();
}

// The lookups must follow Build: Find throws when the scene lacks the object, so a constructed
// GameScene has no null pointer among these five.
void GameScene::BuildMainScene() {
    // The game's own scene, as the executable assembles it.
    MainScene::Build(_player.Scene());
    _game = Find<Game>();
    _view = Find<View>();
    _gameData = Find<GameData>();
    _tutorial = Find<Tutorial>();
    _discover = Find<Discover>();
}

int GameScene::Step(int frames) {
    if (_wall == nullptr) {
        return _player.Step(frames);
    }
    int ran = 0;
    for (int frame = 0; frame < frames; ++frame) {
        // The wall clock moves before each single frame, so the paced player has 1/30 s to spend
        // on it. Step(3) makes three such turns and returns the frames that ran, which is 0 for a
        // paused game.
        _wall->Advance(GroveTests::SteppedWallClock::FrameSeconds);
        ran += _player.Step(1);
    }
    return ran;
}

void GameScene::PauseAndResumeAfter(double seconds) {
    _player.SendPause();
    // Calls the player directly, not this class's Step, which would move the wall clock by another
    // 1/30 s and make the pause longer than `seconds`.
    if (_player.Step(1) != 0) {
        throw std::logic_error("a frame ran although the game was paused");
    }
    if (_wall != nullptr) {
        _wall->Advance(std::chrono::duration<double>(seconds));
    } else {
        Scene().Clock().MoveBySeconds(seconds);
    }
    _player.SendResume();
    if (_player.Step(1) != 1) {
        throw std::logic_error("no frame ran after the resume");
    }
}

std::vector<int> GameScene::Board() {
    const auto& levels = _game->GetTreeData();
    return {levels.begin(), levels.end()};
}

// Level 0 is a tree and -1 an empty slot, so levels {-1, 0, 3} count as 2.
int GameScene::TreeCount() {
    const std::vector<int> board = Board();
    return static_cast<int>(std::count_if(board.begin(), board.end(), [](int level) { return level >= 0; }));
}

// Reads the view's own objects, not Game's data, so a test can compare the two. An object without
// tree data also gives -1, and the result has 25 entries in slot order.
std::vector<int> GameScene::ShownBoard() {
    std::vector<int> levels;
    for (int slot = 0; slot < 25; ++slot) {
        const TreeComp* treeObj = _view->TreeObjAt(slot);
        levels.push_back(treeObj != nullptr && treeObj->TreeData() != nullptr ? treeObj->TreeData()->Level
                                                                              : -1);
    }
    return levels;
}

bool GameScene::ViewMatchesForest() {
    return _view->AssertTreeData(_game->TreeArr());
}
