/*
 * Plays one planned run from start to its end, as the code of a child process. Each frame goes
 * through the random player, then into the shared ledger, then through the checks, and the first
 * failure is printed and ends the run with 1. A run to be killed has no way out of the loop but a
 * failure or the signal, while the last run leaves it after its planned frames, quits and must
 * have saved.
 */
#include "Tests/Soak/SoakRun.h"

#include "App/DataFolderSession.h"
#include "Platform/Core/Scene.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Tests/Scenes/GameScene.h"
#include "Tests/Soak/FrameChecks.h"
#include "Tests/Soak/RandomPlay.h"

#include <iostream>
#include <string>
#include <unistd.h>

namespace GroveSoak {

namespace {
// A run to be killed that is still alive this long after it asked is a failure of the supervisor.
constexpr std::uint64_t KillGraceFrames = 5 * 60 * 30;
} // namespace

// The options and the ledger are held by reference and must outlive the run; the plan is copied.
SoakRun::SoakRun(const SoakOptions& options, const RunPlan& plan, PlayLedger& ledger, int killMe)
    : _options(options), _plan(plan), _ledger(ledger), _killMe(killMe) {}

int SoakRun::Play() {
    const DataFolderSession session(_options.DataDir, false);
    const auto store = Platform::PreferenceStore::Open(_options.DataDir);
    // The game uses the store by reference, so the store is declared first and destroyed after it.
    GameScene game(*store, _plan.StartTicks, _options.SoundRecordLimit);
    // The game's generator gets the low 32 bits of the seed and the player below all 64, so one
    // number repeats both.
    game.Scene().Random().Seed(static_cast<std::uint32_t>(_plan.Seed));
    // The headless backend "draws" by clearing its picture: a small one keeps the frames quick.
    game.Player().Screen().SetResolution(108, 192, false);
    game.Start();
    RandomPlay play(game, _plan.Seed);
    FrameChecks checks(
        game, {.WarmUpSeconds = _options.WarmUpMinutes * 60, .HeapSlackBytes = _options.HeapSlackBytes});
    // The ledger still holds the frames of the run before, which would otherwise be counted as
    // this one's.
    _ledger.Restart();

    std::uint64_t frames = 0;
    while (frames < _plan.Frames || _plan.Killed) {
        if (_plan.Killed && frames == _plan.Frames) {
            // Printed and flushed before the byte is sent, since SIGKILL leaves no chance to flush
            // afterwards.
            std::cout << "run " << _plan.Index << ": " << frames << " frames, " << play.Pauses()
                      << " pauses (" << play.SecondsAway() / 3600 << " h away), " << checks.Merges()
                      << " merges, " << checks.Purchases() << " purchases, " << play.Videos()
                      << " videos, heap " << checks.HeapBaseline().value_or(0) << " .. " << checks.HeapPeak()
                      << " bytes, " << checks.OpenFiles() << " descriptors; killed now" << std::endl;
            const char byte = 1;
            if (write(_killMe, &byte, 1) != 1) {
                Fail(frames, game.Scene().Time().GameTime(), "could not ask for the kill");
                return 1;
            }
        }
        if (_plan.Killed && frames > _plan.Frames + KillGraceFrames) {
            Fail(frames, game.Scene().Time().GameTime(), "the kill did not come");
            return 1;
        }
        // A turn without a frame is neither counted, noted nor checked, so the planned length is
        // in frames that ran.
        if (!play.Turn()) {
            continue;
        }
        ++frames;
        const double gameTime = game.Scene().Time().GameTime();
        // Noted before the checks, so the ledger also holds a frame that fails them.
        _ledger.Note(game.Scene().Clock().NowTicks(), gameTime);
        if (const auto failure = checks.AfterFrame()) {
            Fail(frames, gameTime, *failure);
            return 1;
        }
    }
    game.Player().SendQuit();
    // This step is not noted, so the ledger's last entry stays that of the last played frame.
    game.Player().Step(1);
    if (game.Player().Host().Result() != Platform::Host::Ending::Saved) {
        Fail(frames, game.Scene().Time().GameTime(),
             "the quit did not save: " + game.Player().Host().LostSaveReason());
        return 1;
    }
    std::cout << "run " << _plan.Index << ": " << frames << " frames, " << play.Pauses() << " pauses, "
              << checks.Merges() << " merges, " << checks.Purchases() << " purchases, " << play.Videos()
              << " videos, heap " << checks.HeapBaseline().value_or(0) << " .. " << checks.HeapPeak()
              << " bytes, " << checks.OpenFiles() << " descriptors; quit and saved" << std::endl;
    return 0;
}

void SoakRun::Fail(std::uint64_t frame, double gameTime, const std::string& what) const {
    std::cerr << "grove_soak: FAILED with --seed " << _options.Seed << " in run " << _plan.Index << " (seed "
              << _plan.Seed << ") at frame " << frame << " (" << gameTime << " s of its game time): " << what
              << std::endl;
}

} // namespace GroveSoak
