#pragma once

#include "Platform/Scripting/ScriptCommand.h"

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// A scripted run's commands, one a line:
//
//   at 30 drag 8 13          # press on slot 8, move over 10 frames to slot 13, release at 41
//   at 60 press 270 480      # raw pointer in screen pixels; also move X Y, release X Y
//   at 90 click Canvas/Store # press at frame 90, release at 91, on the centre of that object's rect
//   at 100 key back          # the back gesture (Escape); also key screenshot (F12)
//   at 120 pause             # also resume, quit
//   at 120 clock +3600       # the local date-time jumps by that many seconds (may be negative)
//   at 200 dump out.json     # a state dump as frame 200 begins
//   at 130 ads primary ready on            # scripted ads: primary|secondary ready on|off,
//   at 131 ads primary result finished     # primary result finished|skipped|failed,
//   at 132 ads secondary event HIDDENREWARDED  # secondary event TEXT (the rest of the line)
//
// `#` starts a comment; blank lines are skipped. Frames count from 0 and may come in any order:
// the commands are kept in frame order, those of one frame in the order written. Reading checks
// every line and raises ScriptError "FILE:LINE: reason" at the first that cannot be read, so a bad
// script stops a run before its first frame.
class Script {
public:
    static constexpr long MaxFrame = 2147483647;
    static constexpr int DragMoveFrames = ScriptCommand::DragMoveFrames;

    // The largest script file that is read: room for the actions of a day and more of a greedy
    // `grove simulate` bot (some 400 KB an hour), and little enough to hold.
    static constexpr std::size_t MaxFileBytes = 16 * 1024 * 1024;

    Script() = default;
    // Raises ScriptError when the file cannot be read, is no regular file (a folder, a FIFO, a
    // device such as /dev/zero) or is larger than MaxFileBytes, or when a line is malformed.
    static Script Read(const std::filesystem::path& file);
    // `file` names the text in messages.
    static Script Parse(std::string_view text, std::string file);
    // One command without its "at FRAME" ("drag 8 13"), at frame 0 and line 0; raises ScriptError
    // "SOURCE: reason" where a script's line would be refused.
    static ScriptCommand ParseCommand(std::string_view text, const std::string& source);

    const std::string& File() const { return _file; }
    std::span<const ScriptCommand> Commands() const { return _commands; }
    // Whether the script ends its run by itself.
    bool Quits() const;
    // Whether it has ads commands, which need the scripted ad networks.
    bool UsesAds() const;

private:
    void CheckThePointerIsFree() const;
    std::string _file;
    std::vector<ScriptCommand> _commands;
};

} // namespace Platform
