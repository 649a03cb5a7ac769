/*
 * Drives the host through a script, one turn at a time. Run loops over Turn, which plays the
 * commands due through RunDue and Execute and then runs a host frame. _frame and _nextCommand only
 * move forward, so each command is executed at most once.
 */
#include "Platform/Scripting/ScriptRunner.h"

#include "Platform/Backends/Headless/HeadlessBackend.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/Log.h"
#include "Platform/Host/QuitSignals.h"
#include "Platform/Scripting/ScriptError.h"

#include <cstring>
#include <string>

namespace Platform {

ScriptRunner::ScriptRunner(Host& host, HeadlessBackend& backend, Script script, const LogCapture& log)
    : _host(host), _script(std::move(script)),
      _player(
          host, [&backend](const PlatformEvent& event) { backend.Push(event); }, _script.File()),
      _dump(host, log) {}

Host::Ending ScriptRunner::Run(long frames) {
    while (!_host.HasQuit()) {
        if (const int signal = QuitSignals::TakeRequest(); signal != 0) {
            Log::Info("Quitting on " + QuitSignals::Name(signal));
            _host.QuitNow();
        } else if (frames > 0 && _frame >= frames) {
            // With `frames` at 3, turns 0, 1 and 2 run, and the host quits when _frame is 3; 0
            // sets no limit.
            _host.QuitNow();
        } else {
            Turn();
        }
    }
    // Comes after the loop, so it shows the state after quitting. An exception from Turn skips it.
    if (_finalDump) {
        _dump.Write(_frame, *_finalDump);
    }
    return _host.Result();
}

bool ScriptRunner::Turn() {
    if (_host.HasQuit()) {
        return false;
    }
    if (!_host.Scene().Started()) {
        _host.Start();
    }
    try {
        RunDue();
    } catch (const ScriptError& error) {
        _host.QuitNow();
        if (_host.Result() == Host::Ending::ProgressLost) {
            // A lost session is what the run must end on; the script's fault stays in the log.
            Log::Error(error.what());
            return false;
        }
        throw;
    }
    // A quit among the commands just played ends the turn before its frame.
    if (_host.HasQuit()) {
        return false;
    }
    _host.RunFrame();
    ++_frame;
    return !_host.HasQuit();
}

void ScriptRunner::RunDue() {
    _player.PlayScheduled(_frame);
    const auto commands = _script.Commands();
    // The commands are sorted, so one index is enough. After a quit, the remaining commands of the
    // same frame are not played.
    while (_nextCommand < commands.size() && commands[_nextCommand].Frame <= _frame && !_host.HasQuit()) {
        Execute(commands[_nextCommand++]);
    }
}

void ScriptRunner::Execute(const ScriptCommand& command) {
    if (command.Type != ScriptCommand::Kind::Dump) {
        _player.Execute(command, _frame);
        return;
    }
    // A dump that cannot be written is this line's failure: the game saves and the run ends as
    // for any command that cannot be carried out.
    try {
        _dump.Write(_frame, command.Text);
    } catch (const GameError& error) {
        throw ScriptError(_script.File(), command.Line,
                          std::string(error.what()) + " at frame " + std::to_string(_frame));
    }
}

} // namespace Platform
