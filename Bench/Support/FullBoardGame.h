#pragma once

#include "Platform/Storage/PreferenceStore.h"
#include "Tests/Scenes/GameScene.h"

#include <memory>

// The game's steady frame, shared by the game benchmark and the allocation test: the complete game
// on a later run with all 25 slots taken (the spawn countdown runs and finds no free slot, the
// board is credited once a second, the lesson is done, every tree pops its gold label, the
// read-outs refresh, the store is built and its hint looks every 25 s (and, the board being full,
// shows nothing), the merge hint glides over the board's one pair, the boost and reward hands
// pulse, the banner and the music run), the main scene on the headless backend, past its first
// minute so that every list, label and routine has reached its size and the first autosave is
// behind it.
class FullBoardGame {
public:
    // Frames that may be stepped after construction before the next autosave (at 120 s of play, 30
    // frames a second) comes due: the autosave writes the record, which allocates, once a minute.
    static constexpr int SteadyFrames = 1200;

    // The whole game, or its logic alone: the board, the gold and the countdown, with every gold
    // label turned off.
    enum class Labels { Popping, Off };

    explicit FullBoardGame(Labels labels = Labels::Popping);
    FullBoardGame(const FullBoardGame&) = delete;
    FullBoardGame& operator=(const FullBoardGame&) = delete;

    GameScene& Scene() { return _scene; }
    // Frames actually run.
    int Step(int frames = 1) { return _scene.Step(frames); }

private:
    std::unique_ptr<Platform::PreferenceStore> _store;
    GameScene _scene;
};
