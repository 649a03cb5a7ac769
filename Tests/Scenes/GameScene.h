#pragma once

#include "Platform/Assets/AssetLoader.h"
#include "Platform/Core/TypeName.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Tests/Support/SteppedWallClock.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform {
class DownloadOffer;
}

class Game;
class GameData;
class View;
class Tutorial;
class Discover;

// The game's main scene on the headless backend, built from the game's assets (GameAssets), with a
// preference store given by the test and a fixed local date-time (or one on a wall clock that the
// test steps). Frames last 1/30 s.
class GameScene {
public:
    // 2026-06-01T12:00:00 local time.
    static std::int64_t StartTicks();

    // `soundRecordLimit`: the plays the headless audio recorder keeps (a long run makes it small).
    explicit GameScene(Platform::PreferenceStore& store, std::int64_t localTicks = StartTicks(),
                       std::size_t soundRecordLimit = Platform::HeadlessAudioDevice::DefaultRecordLimit);
    // The scene as a player's run keeps time: paced on `wall`, which Step moves on by 1/30 s a turn,
    // and the local date-time following it from `localTicks`, paused time included.
    GameScene(Platform::PreferenceStore& store, GroveTests::SteppedWallClock& wall,
              std::int64_t localTicks = StartTicks());
    // The scene as a browser runs it: files for the player are offered to `downloads`.
    GameScene(Platform::PreferenceStore& store, Platform::DownloadOffer& downloads,
              std::int64_t localTicks = StartTicks());

    Platform::HeadlessPlayer& Player() { return _player; }
    Platform::Scene& Scene() { return _player.Scene(); }
    Platform::PreferenceStore& Store() { return _store; }
    Platform::AssetLoader& Assets() { return *_assets; }
    Game& TheGame() { return *_game; }
    GameData& Data() { return *_gameData; }
    View& TheView() { return *_view; }
    Tutorial& TheTutorial() { return *_tutorial; }
    Discover& TheDiscover() { return *_discover; }

    // Creation and the start-up resume; no frame yet.
    void Start() { _player.Start(); }
    // Frames actually run.
    int Step(int frames = 1);
    // The application goes to the background, the local clock moves on by exactly `seconds` while
    // no frame runs, then it comes back; the frame after the resume runs. On the wall clock the time
    // passes as it does for a player; otherwise the clock jumps, as a script's `clock` command does.
    void PauseAndResumeAfter(double seconds);

    // The board's levels now, as Game reports them.
    std::vector<int> Board();
    int TreeCount();
    // The level of the tree object the view shows on each slot, -1 where it shows none.
    std::vector<int> ShownBoard();
    // Whether the view shows exactly the forest's trees.
    bool ViewMatchesForest();

private:
    void BuildMainScene();
    template <class T>
    T* Find() {
        T* found = _player.Scene().FindObjectOfType<T>(true);
        if (found == nullptr) {
            throw std::logic_error("the main scene has no " + Platform::TypeName<T>());
        }
        return found;
    }

    Platform::PreferenceStore& _store;
    // Before the player, which borrows it.
    std::unique_ptr<Platform::AssetLoader> _assets;
    Platform::HeadlessPlayer _player;
    GroveTests::SteppedWallClock* _wall = nullptr;
    Game* _game = nullptr;
    GameData* _gameData = nullptr;
    View* _view = nullptr;
    Tutorial* _tutorial = nullptr;
    Discover* _discover = nullptr;
};
