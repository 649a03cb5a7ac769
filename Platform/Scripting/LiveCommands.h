#pragma once

#include "Platform/Scripting/CommandPlayer.h"
#include "Platform/Scripting/ScriptCommand.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Host;

// Script commands handed to a running game one at a time (the page's QA hook), each a script's
// line without its "at FRAME". A command is read and checked when it is added, so that a line a
// script would refuse (and a slot, an object or ad networks that are not there) is refused at
// once, with the script's reason; it plays at the start of the next frame, and a drag or a click
// over the frames it takes. Frames count BeginFrame's calls from 0, also while the game is paused,
// as a script's turns do. Quit and dump are a script's alone: the page has its own ways to end and
// to read the state.
class LiveCommands {
public:
    // A command played to its end (its last event dispatched by a frame), or one that could not be
    // carried out at its frame (Failure says why).
    struct Outcome {
        int Id;
        std::optional<std::string> Failure;
    };

    // `source` names the commands in ScriptError's messages; `host` must outlive them.
    LiveCommands(Host& host, CommandPlayer::EventSink sink, std::string source);

    CommandPlayer& Player() { return _player; }
    // The frame that runs next.
    long Frame() const { return _frame; }

    // Raises ScriptError, with nothing queued, where the line cannot be played; returns the command's
    // id, from 1.
    int Add(std::string_view line);
    // Before the host's frame: the events due at this frame, then the commands added since the last.
    void BeginFrame();
    // After the host's frame: the commands that it ended, in the order added.
    std::vector<Outcome> EndFrame();
    // The game has stopped: every command not yet played fails with `reason`.
    std::vector<Outcome> Abandon(const std::string& reason);

private:
    struct Queued {
        int Id;
        ScriptCommand Command;
    };

    void CheckThePointerIsFree(const ScriptCommand& command) const;

    Host& _host;
    CommandPlayer _player;
    std::string _source;
    std::vector<Queued> _waiting;
    // Started at an earlier frame: done once the frame of their HeldUntil has run.
    std::vector<Queued> _playing;
    std::vector<Outcome> _ended;
    // The last frame of the drag or click that holds the pointer; -1 when none does.
    long _pointerHeldUntil = -1;
    long _frame = 0;
    int _lastId = 0;
};

} // namespace Platform
