#pragma once

namespace Platform {

// What the page tells the player over the canvas, in the player's language (the page holds the
// texts: they must show also when the game could not start).
enum class WebNotice {
    // The game stopped on an error and cannot go on.
    Stopped,
    // The game is open in another tab of this browser, which keeps the save.
    OpenInAnotherTab,
    // The browser took the canvas's graphics away; the game waits for them to come back.
    GraphicsLost,
};

} // namespace Platform
