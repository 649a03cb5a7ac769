/*
 * Plays single script lines in a running game and reports how each one ended, by id. Add checks a
 * line and puts it in _waiting; BeginFrame executes it and moves it to _playing, or records its
 * failure in _ended; EndFrame hands back what is over and advances _frame. The two frame calls
 * must therefore come as a pair around each host frame.
 */
#include "Platform/Scripting/LiveCommands.h"

#include "Platform/Host/Host.h"
#include "Platform/Scripting/Script.h"
#include "Platform/Scripting/ScriptError.h"

#include <algorithm>
#include <utility>

namespace Platform {

LiveCommands::LiveCommands(Host& host, CommandPlayer::EventSink sink, std::string source)
    : _host(host), _player(host, std::move(sink), source), _source(std::move(source)) {}

int LiveCommands::Add(std::string_view line) {
    ScriptCommand command = Script::ParseCommand(line, _source);
    using Kind = ScriptCommand::Kind;
    if (command.Type == Kind::Quit || command.Type == Kind::Dump) {
        throw ScriptError(_source, 0,
                          std::string(command.Type == Kind::Quit ? "quit" : "dump") +
                              " is a script's alone; here: press, move, release, drag, click, key, pause, "
                              "resume, clock or ads");
    }
    if (_host.HasQuit()) {
        throw ScriptError(_source, 0, "the game has ended");
    }
    // ParseCommand leaves the frame at 0, and HeldUntil counts from it, so it is set before the
    // checks. A drag added at frame 50 holds the pointer until 50 + 10 + 1 = 61.
    command.Frame = _frame;
    CheckThePointerIsFree(command);
    _player.Check(command, _frame);
    // Press, move and release end at their own frame and reserve nothing, so several can be added
    // for one frame.
    if (command.UsesThePointer() && command.HeldUntil() > command.Frame) {
        _pointerHeldUntil = command.HeldUntil();
    }
    // The id is taken only after every check has passed, so a refused line uses none up.
    _waiting.push_back({++_lastId, std::move(command)});
    return _lastId;
}

// The game has one pointer: a second gesture in the middle of a drag or a click would quietly end it.
void LiveCommands::CheckThePointerIsFree(const ScriptCommand& command) const {
    if (command.UsesThePointer() && _pointerHeldUntil >= _frame) {
        throw ScriptError(_source, 0,
                          "the pointer is still held by an earlier drag or click until frame " +
                              std::to_string(_pointerHeldUntil) + " (the frame now is " +
                              std::to_string(_frame) + "): wait for its promise");
    }
}

void LiveCommands::BeginFrame() {
    _player.PlayScheduled(_frame);
    // Each was added for this very frame (Add reads Frame between two frames).
    for (Queued& queued : _waiting) {
        try {
            _player.Execute(queued.Command, _frame);
            _playing.push_back(std::move(queued));
        } catch (const ScriptError& error) {
            // The entry is moved only after Execute returns, so its id is still intact here, and
            // the remaining commands still play.
            _ended.push_back({queued.Id, std::string(error.what())});
        }
    }
    _waiting.clear();
}

std::vector<LiveCommands::Outcome> LiveCommands::EndFrame() {
    std::vector<Outcome> ended = std::move(_ended);
    _ended.clear();
    const auto done = std::stable_partition(_playing.begin(), _playing.end(), [this](const Queued& queued) {
        return queued.Command.HeldUntil() <= _frame;
    });
    for (auto queued = _playing.begin(); queued != done; ++queued) {
        ended.push_back({queued->Id, std::nullopt});
    }
    _playing.erase(_playing.begin(), done);
    std::sort(ended.begin(), ended.end(), [](const Outcome& a, const Outcome& b) { return a.Id < b.Id; });
    // Advanced last, because the partition above compares with the frame that has just run.
    ++_frame;
    return ended;
}

std::vector<LiveCommands::Outcome> LiveCommands::Abandon(const std::string& reason) {
    std::vector<Outcome> ended = std::move(_ended);
    _ended.clear();
    for (const std::vector<Queued>* list : {&_waiting, &_playing}) {
        for (const Queued& queued : *list) {
            ended.push_back({queued.Id, reason});
        }
    }
    _waiting.clear();
    _playing.clear();
    std::sort(ended.begin(), ended.end(), [](const Outcome& a, const Outcome& b) { return a.Id < b.Id; });
    return ended;
}

} // namespace Platform
