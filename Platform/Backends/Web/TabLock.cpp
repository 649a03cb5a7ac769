#include "Platform/Backends/Web/TabLock.h"

#include <emscripten/emscripten.h>
#include <utility>

// The answer is kept on Module by the lock's name, so that nothing in the module's memory is
// written from a promise that may settle at any time.
// clang-format off
EM_JS(void, grove_tab_lock_request, (const char* nameText), {
    var name = UTF8ToString(nameText);
    Module.groveTabLocks = Module.groveTabLocks || {};
    var answers = Module.groveTabLocks;
    if (!navigator.locks || !navigator.locks.request) {
        answers[name] = 3;
        return;
    }
    answers[name] = 0;
    navigator.locks.request(name, {ifAvailable: true}, function(lock) {
        if (!lock) {
            answers[name] = 2;
            return undefined;
        }
        answers[name] = 1;
        // Held until the page goes: the promise never settles.
        return new Promise(function() {});
    }).catch(function() { answers[name] = 3; });
});

EM_JS(int, grove_tab_lock_state, (const char* nameText), {
    var answers = Module.groveTabLocks || {};
    var state = answers[UTF8ToString(nameText)];
    return state === undefined ? 0 : state;
});
// clang-format on

namespace Platform {

TabLock::TabLock(std::string name) : _name(std::move(name)) {
    grove_tab_lock_request(_name.c_str());
}

TabLock::State TabLock::Current() const {
    return static_cast<State>(grove_tab_lock_state(_name.c_str()));
}

} // namespace Platform
