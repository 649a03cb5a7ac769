#pragma once

#include "Tests/Scenes/GameScene.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <deque>
#include <random>

namespace GroveSoak {

// A player who plays at random, through the pointer as a player's finger reaches the game: drags
// of trees (onto a tree of their level more often than not), clicks on any active button (the
// store's purchases, the boost, the videos, the panels' closes), the back key, taps anywhere,
// pauses with the clock moved on while away, and the scripted primary network's videos ready or
// not, each ending as finished, skipped or failed a while after it started.
class RandomPlay {
public:
    RandomPlay(GameScene& game, std::uint64_t seed);

    // One turn: what the player does now, then the frame (none while paused: a pause with its clock
    // jump and the resume take two turns). Returns whether a frame ran.
    bool Turn();

    std::uint64_t Pauses() const { return _pauses; }
    double SecondsAway() const { return _secondsAway; }
    std::uint64_t Videos() const { return _videos; }

private:
    struct PointerStep {
        enum class Kind { Press, Move, Release } Type;
        glm::vec2 Point;
    };

    void Choose();
    void StartDrag();
    void StartClick();
    void StartTap();
    void PauseAway();
    void ToggleVideoReadiness();
    void EndVideos();
    void PushNextPointerStep();
    int Below(int bound);
    bool Chance(double probability);

    GameScene& _game;
    std::mt19937_64 _random;
    // The current gesture, one step a turn.
    std::deque<PointerStep> _gesture;
    int _idleTurns = 0;
    double _awaySeconds = 0;
    bool _resumePending = false;
    int _videoTurnsLeft = -1;
    std::uint64_t _pauses = 0;
    std::uint64_t _videos = 0;
    double _secondsAway = 0;
};

} // namespace GroveSoak
