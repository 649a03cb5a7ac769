#pragma once

namespace Platform {

// Browsers start a page's sound suspended until the player touches or clicks it. Emscripten's
// OpenAL resumes its AudioContexts on the first touchstart, mousedown or keydown, once; but a
// touchstart is no user activation in Chromium, so on a phone that resume is refused and never
// tried again. This resumes every context of Emscripten's OpenAL on each touchend, pointerup,
// click or keydown until all of them run. Until then the scene's sound waits in an AudioUnlockGate,
// which asks Running once a frame.
class WebAudioUnlock {
public:
    // Listens on the document from now on; the listeners remove themselves once all sound runs.
    static void ResumeOnFirstGesture();
    // Whether every AudioContext of OpenAL runs (true when OpenAL made none).
    static bool Running();
};

} // namespace Platform
