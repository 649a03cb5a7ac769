#pragma once

#include "Platform/Ads/AdShowResult.h"
#include "Platform/Core/Key.h"

#include <glm/vec2.hpp>
#include <string>

namespace Platform {

// One line of a script: at which frame it runs, what it does, and where it was written.
struct ScriptCommand {
    enum class Kind { Press, Move, Release, Drag, Click, Key, Pause, Resume, Clock, Quit, Dump, Ads };
    // What an ads command does to the scripted ad networks.
    enum class AdsAction { PrimaryReady, SecondaryReady, PrimaryResult, SecondaryEvent };
    // A drag presses at its frame, moves on each of the next DragMoveFrames and releases after.
    static constexpr int DragMoveFrames = 10;

    long Frame = 0;
    Kind Type = Kind::Pause;
    // The line of the script, from 1.
    int Line = 0;
    // Press, Move, Release: screen pixels, origin at the top left.
    glm::vec2 Point{0.0f, 0.0f};
    // Drag: board slots, turned into screen points by the game.
    int FromSlot = 0;
    int ToSlot = 0;
    // Click: an object path; Dump: a file; Ads: the secondary network's event.
    std::string Text;
    // Key: which key is pressed.
    Platform::Key PressedKey = Platform::Key::Back;
    // Clock: how far the local date-time jumps, in seconds.
    double Seconds = 0;
    // Ads: the action, whether a network becomes ready, the primary show's result.
    AdsAction Ads = AdsAction::PrimaryReady;
    bool Ready = false;
    Platform::Ads::AdShowResult Result = Platform::Ads::AdShowResult::Finished;

    bool UsesThePointer() const {
        return Type == Kind::Press || Type == Kind::Move || Type == Kind::Release || Type == Kind::Drag ||
               Type == Kind::Click;
    }
    // The last frame at which it still holds the pointer: a drag until its release, a click until
    // the frame after its press.
    long HeldUntil() const {
        return Type == Kind::Drag ? Frame + DragMoveFrames + 1 : Type == Kind::Click ? Frame + 1 : Frame;
    }
};

} // namespace Platform
