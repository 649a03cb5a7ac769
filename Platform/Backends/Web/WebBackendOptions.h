#pragma once

#include <string>

namespace Platform {

// How the browser backend finds its canvas and times its frames.
struct WebBackendOptions {
    // The canvas's CSS selector. The page puts it at the window's top left, as large as the window:
    // mouse moves and releases beyond it are read on the window in the same coordinates.
    std::string Canvas = "#canvas";
    // Multisampling of the scene picture, where WebGL2 has it.
    int Samples = 4;
    // Where the browser tells that its WebGL draws on the CPU (SwiftShader): the lighter frame.
    int SoftwareSamples = 0;
    // The browser's animation frame at 60 Hz; the real frames last what they last.
    double FrameSeconds = 1.0 / 60.0;
    // The longest frame that game time follows: a tab that stalled does not make the game jump.
    double LongestFrameSeconds = 0.25;
};

} // namespace Platform
