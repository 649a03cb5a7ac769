/*
 * Carries calls between the game and the page's script, and reads what the browser tells of its
 * address, languages and device. Calls to the page pass through Module.grovePage and do nothing
 * where it is absent. Texts come back through a buffer that JsText::Read hands to the script
 * functions, and a failed read counts as empty text.
 */
#include "Platform/Backends/Web/WebPage.h"

#include "Platform/Backends/Web/JsText.h"

#include <emscripten/emscripten.h>
#include <sstream>

// The page's script defines Module.grovePage (Web/page.js); a page without it shows nothing.
// clang-format off
EM_JS(void, grove_page_game_started, (), {
    if (Module.grovePage) Module.grovePage.gameStarted();
});

// The number is the enumerator's position in WebNotice (GraphicsLost arrives as 2), so reordering
// the enum changes what the page receives.
EM_JS(void, grove_page_show_notice, (int notice), {
    if (Module.grovePage) Module.grovePage.showNotice(notice);
});

EM_JS(void, grove_page_hide_notice, (), {
    if (Module.grovePage) Module.grovePage.hideNotice();
});

EM_JS(void, grove_page_refuse_address, (const char* reason, int languageRefused), {
    // The game's log has told the console already.
    var text = UTF8ToString(reason);
    if (Module.grovePage) Module.grovePage.refuseAddress(text, languageRefused !== 0);
});

// Returns the bytes needed with the closing zero, and writes only when they fit: "?a=1" needs 5,
// so a size of 4 leaves the buffer untouched.
EM_JS(int, grove_page_query, (char* out, int size), {
    var text = window.location.search || "";
    var needed = lengthBytesUTF8(text) + 1;
    if (needed <= size) stringToUTF8(text, out, size);
    return needed;
});

EM_JS(int, grove_page_languages, (char* out, int size), {
    var list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
    var text = Array.prototype.join.call(list, "\n");
    var needed = lengthBytesUTF8(text) + 1;
    if (needed <= size) stringToUTF8(text, out, size);
    return needed;
});

// An iPad asking for desktop pages calls itself MacIntel; more than one touch point tells it from
// a Mac.
EM_JS(int, grove_page_is_ipad, (), {
    var agent = navigator.userAgent || "";
    return /iPad/.test(agent) || (navigator.platform === "MacIntel" && navigator.maxTouchPoints > 1) ? 1 : 0;
});
// clang-format on

namespace Platform {

void WebPage::GameStarted() {
    grove_page_game_started();
}

void WebPage::ShowNotice(WebNotice notice) {
    grove_page_show_notice(static_cast<int>(notice));
}

void WebPage::HideNotice() {
    grove_page_hide_notice();
}

void WebPage::RefuseAddress(const std::string& reason, bool languageRefused) {
    grove_page_refuse_address(reason.c_str(), languageRefused ? 1 : 0);
}

std::string WebPage::AddressQuery() {
    return JsText::Read(grove_page_query).value_or("");
}

// Keeps the browser's order of preference; the blank line left by a browser naming no language is
// dropped, giving an empty list.
std::vector<std::string> WebPage::PreferredLanguages() {
    std::vector<std::string> languages;
    std::istringstream lines(JsText::Read(grove_page_languages).value_or(""));
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) {
            languages.push_back(line);
        }
    }
    return languages;
}

std::string WebPage::DeviceModel() {
    return grove_page_is_ipad() != 0 ? "Web (iPad)" : "Web";
}

double WebPage::NowMilliseconds() {
    return emscripten_get_now();
}

} // namespace Platform
