/*
 * Drives the game one turn at a time with moves drawn from a seeded generator, so the order of the
 * draws is part of what a seed repeats. A turn first attends to a running video, then resumes
 * after a pause, or else picks a new move once the last gesture is used up and the idle turns have
 * passed. Drags, clicks and taps only fill a queue of pointer steps, of which each later turn
 * sends one before it steps the player. The pause, the back key and the video readiness bypass
 * that queue.
 */
#include "Tests/Soak/RandomPlay.h"

#include "App/ScriptedGame.h"
#include "Platform/Ads/AdNetworks.h"
#include "Platform/Ads/ScriptedPrimaryAdNetwork.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Keys.h"
#include "Platform/Core/PlatformEvent.h"
#include "Platform/Core/Scene.h"
#include "Platform/Device/Screen.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/RectTransform.h"
#include "Source/Engine/Forest.h"

#include <cmath>
#include <optional>
#include <vector>

namespace GroveSoak {

namespace {
// A drag moves over these many frames between its press and its release, as a script's does.
constexpr int DragMoveTurns = 10;
} // namespace

RandomPlay::RandomPlay(GameScene& game, std::uint64_t seed) : _game(game), _random(seed) {}

bool RandomPlay::Turn() {
    EndVideos();
    // The resume has a turn to itself and returns before any new choice, so a second pause cannot
    // begin before the first has ended.
    if (_resumePending) {
        _resumePending = false;
        _game.Player().SendResume();
        return _game.Player().Step(1) == 1;
    }
    // The idle count goes down only while no gesture is under way, because the left side is tested
    // first. With 3 idle turns, three pass and the fourth chooses.
    if (_gesture.empty() && _idleTurns-- <= 0) {
        Choose();
    }
    // Only Choose sets the time away, and it runs only with an empty queue, so a pause never cuts
    // a drag in half.
    if (_awaySeconds > 0) {
        // The pause saves as this turn begins; the clock moves on while no frame runs, and the
        // next turn resumes.
        _game.Player().SendPause();
        const bool ran = _game.Player().Step(1) == 1;
        _game.Scene().Clock().MoveBySeconds(_awaySeconds);
        _awaySeconds = 0;
        _resumePending = true;
        return ran;
    }
    PushNextPointerStep();
    return _game.Player().Step(1) == 1;
}

// Of 100 picks, 45 drag, 35 click, 5 press back, 5 tap, 4 pause and 6 draw the video readiness. A
// drag or click that finds nothing to act on queues no steps, and the idle time is drawn all the
// same.
void RandomPlay::Choose() {
    const int pick = Below(100);
    if (pick < 45) {
        StartDrag();
    } else if (pick < 80) {
        StartClick();
    } else if (pick < 85) {
        _game.Player().Backend().Push(
            {.Type = Platform::PlatformEvent::Kind::KeyDown, .Key = Platform::Key::Back});
    } else if (pick < 90) {
        StartTap();
    } else if (pick < 94) {
        PauseAway();
    } else {
        ToggleVideoReadiness();
    }
    // Mostly a second or two to the next move; now and then minutes, for the idle hints and saves.
    _idleTurns = Chance(0.01) ? Below(3 * 60 * 30) : Below(60);
}

// Picks a tree and a target slot, then queues the whole drag. The board must have an entry for
// each of the forest's slots, since it is indexed by slot number.
void RandomPlay::StartDrag() {
    const std::vector<int> board = _game.Board();
    std::vector<int> trees;
    for (int slot = 0; slot < Forest::NumMaxTrees; ++slot) {
        if (board[static_cast<std::size_t>(slot)] >= 0) {
            trees.push_back(slot);
        }
    }
    if (trees.empty()) {
        return;
    }
    const int from = trees[static_cast<std::size_t>(Below(static_cast<int>(trees.size())))];
    std::vector<int> sameLevel;
    for (int slot : trees) {
        if (slot != from && board[static_cast<std::size_t>(slot)] == board[static_cast<std::size_t>(from)]) {
            sameLevel.push_back(slot);
        }
    }
    // When no other tree has this level, or in the remaining 30 percent, any slot will do, even an
    // empty one or the tree's own.
    const int to = !sameLevel.empty() && Chance(0.7)
                       ? sameLevel[static_cast<std::size_t>(Below(static_cast<int>(sameLevel.size())))]
                       : Below(Forest::NumMaxTrees);
    const std::optional<glm::vec2> start = ScriptedGame::SlotPoint(_game.Scene(), from);
    const std::optional<glm::vec2> end = ScriptedGame::SlotPoint(_game.Scene(), to);
    if (!start || !end) {
        return;
    }
    _gesture.push_back({PointerStep::Kind::Press, *start});
    // Step 5 of 10 lies halfway and step 10 on the target itself, so the release comes where the
    // last move ended. With press and release the drag takes 12 turns.
    for (int step = 1; step <= DragMoveTurns; ++step) {
        _gesture.push_back(
            {PointerStep::Kind::Move, *start + (*end - *start) * (float(step) / DragMoveTurns)});
    }
    _gesture.push_back({PointerStep::Kind::Release, *end});
}

void RandomPlay::StartClick() {
    std::vector<Platform::GameObject*> buttons;
    for (Platform::Ui::Button* button : _game.Scene().FindObjectsOfType<Platform::Ui::Button>()) {
        Platform::GameObject& object = button->GameObject();
        // Hidden buttons, those being destroyed and those without a rectangle are left out, so the
        // lookup of the rectangle below cannot give null.
        if (object.ActiveInHierarchy() && !object.BeingDestroyed() &&
            object.GetComponent<Platform::Ui::RectTransform>() != nullptr) {
            buttons.push_back(&object);
        }
    }
    if (buttons.empty()) {
        return;
    }
    Platform::GameObject& button =
        *buttons[static_cast<std::size_t>(Below(static_cast<int>(buttons.size())))];
    const Platform::Ui::Rect rect = button.GetComponent<Platform::Ui::RectTransform>()->ScreenRect();
    const glm::vec2 centre = (rect.Min + rect.Max) * 0.5f;
    _gesture.push_back({PointerStep::Kind::Press, centre});
    _gesture.push_back({PointerStep::Kind::Release, centre});
}

void RandomPlay::StartTap() {
    const Platform::Screen& screen = _game.Player().Screen();
    const glm::vec2 point(static_cast<float>(Below(screen.RenderWidth())),
                          static_cast<float>(Below(screen.RenderHeight())));
    _gesture.push_back({PointerStep::Kind::Press, point});
    _gesture.push_back({PointerStep::Kind::Release, point});
}

// Away from a second to past the week that time away pays at most, evenly over the orders of size.
void RandomPlay::PauseAway() {
    // The exponent is uniform, so short and long absences are equally likely by order of size: 0
    // gives 1 second, the middle about 882 seconds, the top nine days. The result is at least 1,
    // which lets Turn take a value above zero as a pending pause.
    const double seconds =
        std::round(std::exp(std::uniform_real_distribution<double>(0.0, std::log(9.0 * 86400.0))(_random)));
    _awaySeconds = seconds;
    ++_pauses;
    _secondsAway += seconds;
}

// Draws the readiness afresh, ready 7 times in 10, whatever it was before.
void RandomPlay::ToggleVideoReadiness() {
    _game.Player().Host().AdNetworks().ScriptedPrimary()->SetReady(Chance(0.7));
}

// A video that the game started plays for a few seconds, then ends one of the three ways.
void RandomPlay::EndVideos() {
    Platform::Ads::ScriptedPrimaryAdNetwork& primary = *_game.Player().Host().AdNetworks().ScriptedPrimary();
    if (!primary.Showing()) {
        _videoTurnsLeft = -1;
        return;
    }
    // Minus one means that no countdown runs. A draw of 2 ends the video on the third turn,
    // counting this one, and the decrement then leaves minus one again for the next video.
    if (_videoTurnsLeft < 0) {
        _videoTurnsLeft = Below(6 * 30);
    }
    if (_videoTurnsLeft-- == 0) {
        const int how = Below(10);
        ++_videos;
        primary.Finish(how < 6   ? Platform::Ads::AdShowResult::Finished
                       : how < 9 ? Platform::Ads::AdShowResult::Skipped
                                 : Platform::Ads::AdShowResult::Failed);
    }
}

void RandomPlay::PushNextPointerStep() {
    if (_gesture.empty()) {
        return;
    }
    // Copied, because the pop destroys the element that a reference would point to.
    const PointerStep step = _gesture.front();
    _gesture.pop_front();
    switch (step.Type) {
    case PointerStep::Kind::Press:
        _game.Player().SendPress(step.Point);
        break;
    case PointerStep::Kind::Move:
        _game.Player().SendMove(step.Point);
        break;
    case PointerStep::Kind::Release:
        _game.Player().SendRelease(step.Point);
        break;
    }
}

// Gives 0 to bound - 1. A bound of 1 or less gives 0 without a draw, as the distribution needs a
// range that is not reversed.
int RandomPlay::Below(int bound) {
    return bound <= 1 ? 0 : std::uniform_int_distribution<int>(0, bound - 1)(_random);
}

bool RandomPlay::Chance(double probability) {
    return std::bernoulli_distribution(probability)(_random);
}

} // namespace GroveSoak
