#pragma once

#include "Tests/Scenes/GameScene.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace GroveSoak {

// What must hold after every frame of a long game: the view shows the model's board (a tree
// object of the slot's level on every slot the forest holds, none elsewhere), the gold is a
// number, never below zero and never lower than before except by a purchase (a price that rose,
// by at most what it cost); and, once a minute of game time after the warm-up, the heap stays
// within a little of where it was then and the open file descriptors are exactly as many.
class FrameChecks {
public:
    struct Limits {
        double WarmUpSeconds = 600;
        std::size_t HeapSlackBytes = 512 * 1024;
    };

    FrameChecks(GameScene& game, Limits limits);

    // What failed, nothing when all holds.
    std::optional<std::string> AfterFrame();

    // Once the warm-up is over: the heap and the descriptors then, and the most heap seen since.
    std::optional<std::size_t> HeapBaseline() const { return _heapBaseline; }
    std::size_t HeapPeak() const { return _heapPeak; }
    int OpenFiles() const { return _fdBaseline; }
    std::size_t Purchases() const { return _purchases; }
    std::size_t Merges() const { return _merges; }

    static int CountOpenFiles();

private:
    std::optional<std::string> CheckBoard();
    std::optional<std::string> CheckGold();
    std::optional<std::string> CheckResources();

    GameScene& _game;
    Limits _limits;
    double _gold;
    std::vector<double> _prices;
    std::size_t _purchases = 0;
    std::size_t _merges = 0;
    long _trees = 0;
    double _nextSample;
    std::optional<std::size_t> _heapBaseline;
    std::size_t _heapPeak = 0;
    int _fdBaseline = 0;
};

} // namespace GroveSoak
