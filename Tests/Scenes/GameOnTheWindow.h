#pragma once

#include "Platform/Host/Host.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Tests/Support/OffscreenGlContext.h"
#include "Tests/Support/SteppedWallClock.h"

#include <memory>

// The game's main scene in a real (offscreen) window: the SDL backend and the GL renderer, a later
// run with the lesson done, on a clock that the test steps.
namespace GameOnTheWindow {

// Frames of exactly 1/30 s of game time, however long the software renderer takes to draw them.
using SteppedClock = GroveTests::SteppedWallClock;

std::unique_ptr<Platform::Host> Open(SteppedClock& clock);
// The same on a store the test has filled (a saved board); the lesson is marked shown in it.
std::unique_ptr<Platform::Host> Open(SteppedClock& clock, std::unique_ptr<Platform::PreferenceStore> store);

// What a picture test of the game stands on: the GL driver kept loaded (a member, so that it outlives the
// window), silent sound, and the game opened and started, one frame in.
struct StartedGame {
    StartedGame();
    explicit StartedGame(std::unique_ptr<Platform::PreferenceStore> store);

    GroveTests::OffscreenGlContext KeepsTheGlDriverLoaded;
    SteppedClock Clock;
    std::unique_ptr<Platform::Host> Host;
};

} // namespace GameOnTheWindow
