#pragma once

#include "Platform/Backends/Web/WebNotice.h"

#include <string>
#include <vector>

namespace Platform {

// What the game asks of its page (Web/index.html and its script): its notices over the canvas, and
// what the browser knows of the player.
class WebPage {
public:
    // The game drew its first frame: the loading bar goes.
    static void GameStarted();
    static void ShowNotice(WebNotice notice);
    static void HideNotice();
    // navigator.languages, most preferred first ("de-DE", "en"); navigator.language alone where
    // the browser has no list.
    static std::vector<std::string> PreferredLanguages();
    // "Web", or "Web (iPad)" on an iPad, whose browser says it is a Mac unless asked for touch.
    static std::string DeviceModel();
    // performance.now(): milliseconds, monotonic.
    static double NowMilliseconds();
};

} // namespace Platform
