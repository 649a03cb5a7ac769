/*
 * Splits the soak into runs, forks a child for each and judges the saved record it leaves behind.
 * The parent waits on a pipe for the child's request, kills it, reaps it, and only then opens the
 * data folder and looks up the record's date in the shared ledger. The ledger is mapped in the
 * constructor, before the first fork, so that all children write to the same memory. The first run
 * that fails ends the soak.
 */
#include "Tests/Soak/Supervisor.h"

#include "Platform/Storage/PreferenceStore.h"
#include "Source/Engine/PlayerData.h"
#include "Source/SC/C.h"
#include "Tests/Scenes/GameScene.h"
#include "Tests/Soak/SoakRun.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace GroveSoak {

namespace {

constexpr std::uint64_t FramesASecond = 30;
constexpr std::uint64_t FramesAMinute = 60 * FramesASecond;
// The autosave comes after a minute of play; the kill lands within a frame or two of its ask.
constexpr double AllowedLossSeconds = 60.0 + 3.0 / FramesASecond;
// From the kill to the start again.
constexpr double RestartSeconds = 3;

// Puts a wait status into words: a child that returned 1 gives "exited with 1", one ended by a
// signal gives that signal's description.
std::string ExitText(int status) {
    if (WIFEXITED(status)) {
        return "exited with " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status)) {
        return std::string("died of ") + strsignal(WTERMSIG(status));
    }
    return "ended as " + std::to_string(status);
}

} // namespace

Supervisor::Supervisor(SoakOptions options)
    : _options(std::move(options)), _ledger(PlayLedger::MapShared()) {}

Supervisor::~Supervisor() {
    PlayLedger::Unmap(_ledger);
}

int Supervisor::Run() {
    std::int64_t startTicks = GameScene::StartTicks();
    for (RunPlan plan : Plan()) {
        plan.StartTicks = startTicks;
        if (const auto failure = RunChild(plan)) {
            std::cerr << "grove_soak: FAILED with --seed " << _options.Seed << " in run " << plan.Index
                      << ": " << *failure << std::endl;
            return 1;
        }
        // The next run starts 3 seconds, or 30,000,000 ticks, after the last noted frame, so the
        // local date carries on over the chain, time away included.
        startTicks = _ledger->LastTicks() + static_cast<std::int64_t>(RestartSeconds * 1e7);
    }
    std::cout << "grove_soak: " << _options.Days << " days of play in " << _options.Kills + 1 << " runs, "
              << _options.Kills << " killed; at most " << _worstLoss << " s of play lost to a kill"
              << std::endl;
    return 0;
}

// Draws the kill moments over the whole play, sorts them and makes each gap a run. With ends at
// 5000, 9000 and 10000 frames, the runs are 5000, 4000 and 1000 frames long, and the last one is
// not killed. The same seed gives the same plan as long as the order of the draws stays.
std::vector<RunPlan> Supervisor::Plan() {
    std::mt19937_64 random(_options.Seed);
    const auto total = static_cast<std::uint64_t>(_options.Days * 86400.0 * FramesASecond);
    std::vector<std::uint64_t> ends;
    for (int kill = 0; kill < _options.Kills; ++kill) {
        // Raising the total to 2 keeps the range from 1 to 1 valid for a soak of no or one frame.
        ends.push_back(
            std::uniform_int_distribution<std::uint64_t>(1, std::max<std::uint64_t>(total, 2) - 1)(random));
    }
    std::sort(ends.begin(), ends.end());
    ends.push_back(total);
    std::vector<RunPlan> plans;
    std::uint64_t start = 0;
    for (std::size_t index = 0; index < ends.size(); ++index) {
        RunPlan plan;
        plan.Index = static_cast<int>(index);
        plan.Seed = random();
        // Two equal ends would give a run of no frames; it gets one.
        plan.Frames = std::max<std::uint64_t>(ends[index] - start, 1);
        plan.Killed = index + 1 < ends.size();
        // Every other kill right at a minute of the run's play, when its autosave is due.
        if (plan.Killed && index % 2 == 1 && plan.Frames > FramesAMinute) {
            const std::uint64_t jitter = std::uniform_int_distribution<std::uint64_t>(0, 2)(random);
            // 4000 frames round down to 3600, and the jitter makes that 3599, 3600 or 3601. The
            // length is above 1800 here, so the unsigned result cannot fall below 1799.
            plan.Frames = plan.Frames / FramesAMinute * FramesAMinute + jitter - 1;
        }
        // Taken from the drawn end and not from the shortened length, so the later runs keep their
        // own lengths.
        start = ends[index];
        plans.push_back(plan);
    }
    return plans;
}

std::optional<std::string> Supervisor::RunChild(const RunPlan& plan) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return "no pipe to the run";
    }
    // Text still in the buffers would be copied by the fork and printed by both processes.
    std::cout.flush();
    std::cerr.flush();
    const pid_t child = fork();
    if (child < 0) {
        return "the run could not be started";
    }
    if (child == 0) {
        close(pipeEnds[0]);
        int code = 1;
        try {
            code = SoakRun(_options, plan, *_ledger, pipeEnds[1]).Play();
        } catch (const std::exception& error) {
            std::cerr << "grove_soak: run " << plan.Index << " failed: " << error.what() << std::endl;
        }
        // The child must end here, or it would return into the parent's loop and start runs of its
        // own. An exception leaves the code at 1.
        std::exit(code);
    }
    // With the parent's copy closed, a child that dies without asking makes the read return 0;
    // otherwise the read would wait forever.
    close(pipeEnds[1]);
    char byte = 0;
    ssize_t got = 0;
    do {
        got = read(pipeEnds[0], &byte, 1);
    } while (got < 0 && errno == EINTR);
    if (got == 1) {
        kill(child, SIGKILL);
    }
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A run that ended by itself, even with 0, has not been killed as planned and fails.
    if (plan.Killed) {
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
            return "the run " + ExitText(status) + " before its kill";
        }
        return CheckSave(plan, AllowedLossSeconds);
    }
    if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        return "the last run " + ExitText(status);
    }
    // A quit saves the last frame's state.
    return CheckSave(plan, 1.0 / FramesASecond);
}

// Measures the loss in game time between the record's date and the last noted frame. If the last
// frame is at 500 s and the newest one not after the record at 455 s, 45 s are lost, within the
// 60.1 s allowed after a kill.
std::optional<std::string> Supervisor::CheckSave(const RunPlan& plan, double allowedSeconds) {
    const auto store = Platform::PreferenceStore::Open(_options.DataDir);
    const std::string text = store->GetString(C::KeyPD);
    std::optional<double> lost;
    if (text.empty()) {
        // Nothing saved yet: all of this run's play is lost (and the runs before it saved none).
        lost = plan.Index == 0 ? std::optional<double>(_ledger->LastGameTime()) : std::nullopt;
    } else {
        const Platform::JsonResult<PlayerData> record = PlayerData::FromJson(text);
        if (!record) {
            return "the saved record cannot be read: " + record.Error();
        }
        const std::optional<std::int64_t> ticks = PlayerData::ParseTicks(record.Value().Time);
        if (!ticks) {
            return "the saved record has no date: " + record.Value().Time;
        }
        lost = _ledger->PlayAfter(*ticks);
    }
    if (!lost) {
        return "the saved record is older than the last " + std::to_string(PlayLedger::Kept) +
               " frames of the run";
    }
    std::cout << "run " << plan.Index << ": " << _ledger->Frames() << " frames played, " << *lost
              << " s of play after the saved record" << std::endl;
    if (*lost > allowedSeconds) {
        return "the saved record is " + std::to_string(*lost) + " s of play behind the " +
               (plan.Killed ? "kill" : "quit");
    }
    // The last run's quit counts as 0, so the summary speaks of kills alone.
    _worstLoss = std::max(_worstLoss, plan.Killed ? *lost : 0.0);
    return std::nullopt;
}

} // namespace GroveSoak
