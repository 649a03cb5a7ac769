#include "Platform/Backends/Web/PageHook.h"

#include "Platform/Backends/Web/JsText.h"

#include <emscripten/emscripten.h>
#include <exception>
#include <utility>

// Type names: EM_JS reads its JavaScript parameters' names from the declarator's last word.
using HookCall = int (*)(void*);

// The page calls back through the module's function table; the line and the texts pass through
// Module.groveHook, so that no call hands the module's memory to the page.
// clang-format off
EM_JS(void, grove_hook_install, (HookCall run, HookCall dump, void* hook), {
    var state = {target: hook, line: "", text: "", error: "", promises: {}};
    Module.groveHook = state;
    var call = function(callback, what) {
        if (!state.target) throw new Error("grove." + what + ": the game is gone");
        var result = wasmTable.get(callback)(state.target);
        if (result <= 0) throw new Error(state.error);
        return result;
    };
    window.grove = {
        ready: false,
        dump: function() {
            call(dump, "dump");
            return state.text;
        },
        run: function(line) {
            state.line = String(line);
            var id = call(run, "run");
            return new Promise(function(resolve, reject) { state.promises[id] = {resolve: resolve, reject: reject}; });
        }
    };
});

EM_JS(void, grove_hook_uninstall, (), {
    if (Module.groveHook) Module.groveHook.target = 0;
});

EM_JS(int, grove_hook_line, (char* out, int size), {
    var text = Module.groveHook.line;
    var needed = lengthBytesUTF8(text) + 1;
    if (needed <= size) stringToUTF8(text, out, size);
    return needed;
});

EM_JS(void, grove_hook_refuse, (const char* reason), {
    Module.groveHook.error = UTF8ToString(reason);
});

EM_JS(void, grove_hook_hand_text, (const char* text), {
    Module.groveHook.text = UTF8ToString(text);
});

EM_JS(void, grove_hook_set_ready, (), {
    if (window.grove) window.grove.ready = true;
});

EM_JS(void, grove_hook_settle, (int id, const char* failure), {
    var promise = Module.groveHook && Module.groveHook.promises[id];
    if (!promise) return;
    delete Module.groveHook.promises[id];
    if (failure) promise.reject(new Error(UTF8ToString(failure)));
    else promise.resolve();
});
// clang-format on

namespace Platform {

namespace {

// Nothing may unwind into the page: a refusal becomes the Error that the page throws.
template <class Action>
int Answered(Action action) {
    try {
        return action();
    } catch (const std::exception& error) {
        grove_hook_refuse(error.what());
    } catch (...) {
        grove_hook_refuse("the game failed on a fault of unknown kind");
    }
    return 0;
}

} // namespace

PageHook::PageHook(Calls calls) : _calls(std::move(calls)) {
    grove_hook_install(&PageHook::RunFromPage, &PageHook::DumpForPage, this);
}

PageHook::~PageHook() {
    grove_hook_uninstall();
}

void PageHook::SetReady() {
    grove_hook_set_ready();
}

void PageHook::Settle(int id, const std::optional<std::string>& failure) {
    grove_hook_settle(id, failure ? failure->c_str() : nullptr);
}

int PageHook::RunFromPage(void* hook) {
    return Answered([hook] {
        const std::string line = JsText::Read(grove_hook_line).value_or("");
        return static_cast<PageHook*>(hook)->_calls.Run(line);
    });
}

int PageHook::DumpForPage(void* hook) {
    return Answered([hook] {
        grove_hook_hand_text(static_cast<PageHook*>(hook)->_calls.Dump().c_str());
        return 1;
    });
}

} // namespace Platform
