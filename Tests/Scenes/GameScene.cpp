#include "Tests/Scenes/GameScene.h"

#include "Platform/Core/Clock.h"
#include "Source/Action/Game.h"
#include "Source/Action/GameData.h"
#include "Source/Action/Tutorial.h"
#include "Source/Action/View.h"
#include "Source/Single/Discover.h"
#include "Source/Single/Gold.h"

#include <algorithm>
#include <stdexcept>

namespace {

Platform::HeadlessOptions OptionsAt(std::int64_t localTicks) {
    Platform::HeadlessOptions options;
    options.LocalTimeTicks = localTicks;
    return options;
}

} // namespace

std::int64_t GameScene::StartTicks() {
    return Platform::Clock::ParseLocalDateTime("2026-06-01T12:00:00").value();
}

GameScene::GameScene(Platform::PreferenceStore& store, std::int64_t localTicks)
    : _store(store), _player(OptionsAt(localTicks)) {
    Platform::Scene& scene = _player.Scene();
    scene.SetPreferences(&store);
    // The order of the game's own scene: the board first, so that the forest exists before the
    // start-up resume loads a saved board into it.
    _game = &scene.CreateObject("Game").AddComponent<Game>();
    _view = &scene.CreateObject("View").AddComponent<View>();
    _gameData = &scene.CreateObject("GameData").AddComponent<GameData>();
    scene.CreateObject("Gold").AddComponent<Gold>();
    _tutorial = &scene.CreateObject("Tutorial").AddComponent<Tutorial>();
    _discover = &scene.CreateObject("Discover").AddComponent<Discover>();
}

void GameScene::PauseAndResumeAfter(double seconds) {
    _player.SendPause();
    if (_player.Step(1) != 0) {
        throw std::logic_error("a frame ran although the game was paused");
    }
    Scene().Clock().MoveBySeconds(seconds);
    _player.SendResume();
    if (_player.Step(1) != 1) {
        throw std::logic_error("no frame ran after the resume");
    }
}

std::vector<int> GameScene::Board() {
    const auto& levels = _game->GetTreeData();
    return {levels.begin(), levels.end()};
}

int GameScene::TreeCount() {
    const std::vector<int> board = Board();
    return static_cast<int>(std::count_if(board.begin(), board.end(), [](int level) { return level >= 0; }));
}
