#pragma once

#include "App/SimBot.h"
#include "App/SimulateOptions.h"
#include "App/SimulationRecord.h"
#include "Platform/Host/Host.h"
#include "Platform/Scripting/CommandPlayer.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class HeadlessBackend;
}
class Game;

// `grove simulate`: a bot plays the main scene on the host, turn by turn as a script's runner
// plays (the commands due at a turn, then the frame; a paused turn runs none), so that the
// commands it wrote replay as a script to the same end. Sessions leave the game by a pause, a
// clock jump over the time away and a resume, and the game pays the time away as it would a player.
class Simulation {
public:
    static constexpr double FrameSeconds = 1.0 / 30.0;

    // `host` (on `backend`) must outlive the simulation; `seed` and `startTicks` go into the summary.
    Simulation(Platform::Host& host, Platform::HeadlessBackend& backend, const SimulateOptions& options,
               std::uint32_t seed, std::int64_t startTicks);

    // Plays until the hours are over, quits the host and writes the files; returns how it ended.
    Platform::Host::Ending Run();

    // The save of a simulation: DIR/save, where the player's game opens the forest the bot grew.
    static std::filesystem::path SaveFolder(const std::filesystem::path& out) { return out / "save"; }
    // Makes the run's folder; GameError with the reason when it cannot be made.
    static void MakeFolder(const std::filesystem::path& out);
    // A simulation starts from a fresh save: the store of an earlier run in `saveFolder` goes (its
    // log stays and goes on). Called with the folder's lock held, before the store is opened.
    static void ClearEarlierSave(const std::filesystem::path& saveFolder);

    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

private:
    void Turn();
    void Give(const std::string& command);
    void PlanTimeAway();
    void AfterFrame();
    void ShowProgress(bool last);
    void PlayToTheEnd();
    double LifeSeconds() const;
    nlohmann::ordered_json Facts(bool replayable) const;
    void ListenForMerges();
    void CountIfMerged(int fromSlot, int toSlot);

    Platform::Host& _host;
    SimulateOptions _options;
    std::uint32_t _seed;
    std::int64_t _startTicks;
    Platform::CommandPlayer _player;
    SimBot _bot;
    SimulationRecord _record;
    long _frame = 0;
    long _playedFrames = 0;
    double _awaySeconds = 0;
    // The gold as the game was left, for the pay of the time away at the resume.
    double _goldAtPause = -1;
    // The signal that stopped the run before its hours were over.
    std::optional<std::string> _interruptedBy;
    // The game whose drops are counted, and the board as the last frame left it.
    Game* _listenedGame = nullptr;
    std::uint64_t _dropListener = 0;
    std::vector<int> _boardBefore;
    std::chrono::steady_clock::time_point _wallStart = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point _lastProgress{};
    bool _progressOnTerminal;
};
