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
    // The game does not start with the options of the page's address: the page says why (the
    // refusal itself as the command line words it) and the console logs it. A refused language is
    // not the page's either: it speaks the browser's.
    static void RefuseAddress(const std::string& reason, bool languageRefused);
    // location.search: "?lang=de&seed=7", or "".
    static std::string AddressQuery();
    // navigator.languages, most preferred first ("de-DE", "en"); navigator.language alone where
    // the browser has no list.
    static std::vector<std::string> PreferredLanguages();
    // "Web", or "Web (iPad)" on an iPad, whose browser says it is a Mac unless asked for touch.
    static std::string DeviceModel();
    // performance.now(): milliseconds, monotonic.
    static double NowMilliseconds();
};

} // namespace Platform
