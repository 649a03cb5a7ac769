#pragma once

#include "Platform/Core/WallClock.h"

#include <SDL2/SDL_platform.h>
#include <glm/vec2.hpp>

namespace Platform {

// How the native window is made and its frames are timed.
struct SdlBackendOptions {
    // In window points: portrait, as on a phone.
    glm::ivec2 WindowSize{540, 960};
    // Multisampling of the scene picture, where the context has it.
    int Samples = 4;
    // The lighter frame of a GL that draws on the CPU (SoftwareGl): there multisampling is most
    // of a frame's cost (llvmpipe offers 4 samples or none), so the scene goes without.
    int SoftwareSamples = 0;
    // Threads of Mesa's llvmpipe rasteriser (LP_NUM_THREADS, which Mesa reads when the GL library
    // loads, so it is set before; a value already in the environment stays). Its default, one a
    // core, wakes every thread for each small frame; a GPU's driver ignores the variable.
    int SoftwareRasteriserThreads = 2;
    // The target frame rate's frame; the real frames last what they last.
    double FrameSeconds = 1.0 / 60.0;
    // The longest frame that game time follows: a stop in a debugger or a dragged window does not
    // make the game jump ahead.
    double LongestFrameSeconds = 0.25;
    // Where real frame durations are read (monotonic); tests step their own.
    WallClock Clock = WallClock::Real();
    // Whether the game's wish for full screen (Screen::SetResolution) switches the window. On a
    // phone or tablet the game owns the screen. On the desktop the player does, with F11: a window
    // that went full screen by itself at start would take the desktop away from them.
#if defined(__ANDROID__) || defined(__IPHONEOS__)
    bool GameSwitchesFullScreen = true;
#else
    bool GameSwitchesFullScreen = false;
#endif
};

} // namespace Platform
