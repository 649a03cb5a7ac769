#include "Platform/Backends/Web/WebAudioUnlock.h"

#include <emscripten/emscripten.h>

// AL is the state of Emscripten's OpenAL (library_openal.js): AL.contexts by id, each holding its
// Web Audio context as audioCtx. A build without OpenAL has no AL.
// clang-format off
EM_JS(int, grove_audio_running, (), {
    if (typeof AL === "undefined" || !AL.contexts) return 1;
    for (var id in AL.contexts) {
        var context = AL.contexts[id];
        if (context && context.audioCtx && context.audioCtx.state !== "running") return 0;
    }
    return 1;
});

EM_JS(void, grove_audio_resume_on_gesture, (), {
    var names = ["touchend", "pointerup", "click", "keydown"];
    function allRunning() {
        for (var id in AL.contexts) {
            var context = AL.contexts[id];
            if (context && context.audioCtx && context.audioCtx.state !== "running") return false;
        }
        return true;
    }
    function resume() {
        if (typeof AL === "undefined" || !AL.contexts) return;
        var waiting = [];
        for (var id in AL.contexts) {
            var context = AL.contexts[id];
            if (context && context.audioCtx && context.audioCtx.state === "suspended") {
                waiting.push(context.audioCtx.resume());
            }
        }
        Promise.all(waiting).then(function() {
            if (!allRunning()) return;
            names.forEach(function(name) { document.removeEventListener(name, resume, true); });
        }, function() {});
    }
    names.forEach(function(name) { document.addEventListener(name, resume, true); });
});
// clang-format on

namespace Platform {

void WebAudioUnlock::ResumeOnFirstGesture() {
    grove_audio_resume_on_gesture();
}

bool WebAudioUnlock::Running() {
    return grove_audio_running() != 0;
}

} // namespace Platform
