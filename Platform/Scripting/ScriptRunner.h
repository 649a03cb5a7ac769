#pragma once

#include "Platform/Host/Host.h"
#include "Platform/Scripting/CommandPlayer.h"
#include "Platform/Scripting/Script.h"
#include "Platform/Scripting/StateDump.h"

#include <cstddef>
#include <filesystem>
#include <optional>

namespace Platform {

class HeadlessBackend;
class LogCapture;

// Plays a script on a host whose backend is `backend`, turn by turn. Turn N first runs what is due
// at frame N (the rest of earlier drags and clicks, then the commands of frame N in the order
// written), then one frame of the host. Pointer commands go into the backend's queue as pointer
// events, so the frame that follows dispatches them as a player's.
//
// Frames count the runner's turns from 0. While paused a turn runs no frame and game time stands
// still, but it still counts, so "at 120 pause" ... "at 150 resume" pauses for 30 turns; without a
// pause turn N is the scene's frame N.
//
// A raw pointer command's point is in the screen's pixels and reaches the game in the pixels of the
// rendering resolution, as the native backend's pointer does. A drag presses at its frame, moves on each of
// the next Script::DragMoveFrames frames in equal steps, and releases on the frame after them; a click
// presses at its frame and releases on the next one, at the centre of the object's rect on its screen canvas.
//
// A command that cannot be carried out (a path that names no active object with a rect, a single
// name that several active objects share, a drag without the game's slot points) raises
// ScriptError at its frame (so does an ads command on a host without the scripted ad networks,
// and a primary result while the primary network shows no video); the host quits first, so the game saves as
// at any ending. When that save is lost, the run ends as a lost session instead, with the script's fault in
// the log.
class ScriptRunner {
public:
    // The screen point of a board slot, filled by the game; nothing for a slot it does not have.
    using SlotPoint = CommandPlayer::SlotPoint;

    // `host`, `backend` (the host's) and `log` must outlive the runner.
    ScriptRunner(Host& host, HeadlessBackend& backend, Script script, const LogCapture& log);

    void SetSlotPoint(SlotPoint slotPoint) { _player.SetSlotPoint(std::move(slotPoint)); }
    // Where the game adds its members.
    StateDump& Dump() { return _dump; }
    // The file that the last turn dumps to.
    void SetFinalDump(std::filesystem::path file) { _finalDump = std::move(file); }

    // Turns until the host quits (the script's quit, the game's, a quit signal) or, when `frames`
    // > 0, that many turns have passed; then quits, and dumps to the final file.
    Host::Ending Run(long frames = 0);
    // One turn; false once the host has quit.
    bool Turn();
    // The turn that runs next.
    long Frame() const { return _frame; }

private:
    void RunDue();
    void Execute(const ScriptCommand& command);

    Host& _host;
    Script _script;
    CommandPlayer _player;
    StateDump _dump;
    std::optional<std::filesystem::path> _finalDump;
    long _frame = 0;
    std::size_t _nextCommand = 0;
};

} // namespace Platform
