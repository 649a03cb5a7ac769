// A --script file's text as a scripted run reads it, before its first frame.
#include "Fuzz/Support/FuzzCheck.h"
#include "Fuzz/Support/QuietLog.h"
#include "Platform/Scripting/Script.h"
#include "Platform/Scripting/ScriptError.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Parses each input as a script and aborts if the outcome breaks a rule. A parsed script must have
// its commands in order and in range; a refused one must throw ScriptError with a message that
// starts with the name given to Parse. An exception of another type is not caught here, so it ends
// the process as a crash.
bool InFrameOrder(const Platform::Script& script) {
    const auto commands = script.Commands();
    // Commands may share a frame: 0, 5, 5 passes, 5, 3 fails.
    return std::is_sorted(commands.begin(), commands.end(),
                          [](const auto& a, const auto& b) { return a.Frame < b.Frame; });
}

bool FramesInRange(const Platform::Script& script) {
    return std::all_of(script.Commands().begin(), script.Commands().end(), [](const auto& command) {
        // Both frame bounds are inclusive, while lines start at 1.
        return command.Frame >= 0 && command.Frame <= Platform::Script::MaxFrame && command.Line > 0;
    });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const Platform::Script script = Platform::Script::Parse(text, "Fuzzed.script");
        Fuzz::Check(InFrameOrder(script), "the commands are not in frame order");
        Fuzz::Check(FramesInRange(script), "a command outside the frames a run counts");
        script.Quits();
        script.UsesAds();
    } catch (const Platform::ScriptError& error) {
        Fuzz::Check(std::string_view(error.what()).starts_with("Fuzzed.script:"),
                    "a refusal without its file");
    }
    return 0;
}
