/*
 * Plays the game by bot on the host, one turn at a time, and samples it into the record. A turn
 * gives its commands, runs the frame, then counts what changed. Give carries a command out and
 * writes it down under the same frame number, which is what lets the written script replay. Two
 * counters run side by side: _frame numbers the turns, paused ones too, while _playedFrames counts
 * the frames that ran. LifeSeconds adds the time away to the play, and that sum decides when the
 * run ends.
 */
#include "App/Simulation.h"

#include "App/ScriptedGame.h"
#include "Platform/Backends/Headless/HeadlessBackend.h"
#include "Platform/Core/Clock.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Singleton.h"
#include "Platform/Host/QuitSignals.h"
#include "Platform/Scripting/Script.h"
#include "Platform/Storage/DataFolderFiles.h"
#include "Source/Action/Game.h"
#include "Source/SC/S.h"
#include "Source/Single/Gold.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace {

// The 30 frames a second must agree with FrameSeconds: rows and session lengths are counted in
// frames, the run's time in seconds.
constexpr long FramesAMinute = 60 * 30;
constexpr double SecondsADay = 86400;
constexpr const char* Source = "grove simulate";

// A copy, so that a board can be kept and compared with a later one. Empty while there is no Game.
std::vector<int> BoardNow() {
    Game* game = Platform::Singleton<Game>::Find();
    if (game == nullptr) {
        return {};
    }
    const Forest::LevelArray& board = game->GetTreeData();
    return {board.begin(), board.end()};
}

} // namespace

// Throws GameError when the files cannot be opened, since _record opens them in its own
// constructor.
Simulation::Simulation(Platform::Host& host, Platform::HeadlessBackend& backend,
                       const SimulateOptions& options, std::uint32_t seed, std::int64_t startTicks)
    : _host(host), _options(options), _seed(seed), _startTicks(startTicks),
      _player(
          host, [&backend](const Platform::PlatformEvent& event) { backend.Push(event); }, Source),
      _bot(options.Player), _record(options.Out), _progressOnTerminal(isatty(STDERR_FILENO) == 1) {
    _player.SetSlotPoint([&host](int slot) { return ScriptedGame::SlotPoint(host.Scene(), slot); });
}

void Simulation::MakeFolder(const std::filesystem::path& out) {
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error) {
        throw Platform::GameError("The simulation's folder " + out.string() +
                                  " cannot be made: " + error.message());
    }
}

void Simulation::ClearEarlierSave(const std::filesystem::path& saveFolder) {
    std::error_code error;
    // A folder that does not exist sets the error and yields no entries, so a first run simply has
    // nothing to remove.
    for (const auto& entry : std::filesystem::directory_iterator(saveFolder, error)) {
        if (entry.is_regular_file(error) &&
            Platform::DataFolderFiles::IsStoreName(entry.path().filename().string())) {
            std::filesystem::remove(entry.path(), error);
            if (error) {
                throw Platform::GameError("The earlier save " + entry.path().string() +
                                          " could not be removed: " + error.message());
            }
        }
    }
}

Simulation::~Simulation() {
    // The listener holds `this`, so it must not outlive the simulation. The stored pointer may
    // belong to a game that is gone: it is compared with the present one first, and used only when
    // they are the same.
    if (_listenedGame != nullptr && Platform::Singleton<Game>::Find() == _listenedGame) {
        _listenedGame->TreeViewMove.RemoveListener(_dropListener);
    }
}

Platform::Host::Ending Simulation::Run() {
    PlayToTheEnd();
    ShowProgress(true);
    if (_interruptedBy) {
        std::cerr << "grove simulate: stopped by " << *_interruptedBy << " at " << LifeSeconds() / 3600
                  << " h; the files hold the run so far\n";
    }
    // Taken after PlayToTheEnd has written the quit, so the size is that of the whole script.
    const bool replayable = _record.ActionBytes() <= Platform::Script::MaxFileBytes;
    _record.Finish(Facts(replayable), BoardNow(), Gold::TotalGold());
    if (!replayable) {
        std::cerr << "grove simulate: actions.script has " << _record.ActionBytes()
                  << " bytes, more than a script may have (" << Platform::Script::MaxFileBytes
                  << "), so grove --script cannot replay it\n";
    }
    return _host.Result();
}

// Until the hours are over, or a signal (Ctrl+C, the terminal closed) asks to stop; then the quit,
// with the game's save, and a last timeline row for the frame that the run ended on.
void Simulation::PlayToTheEnd() {
    const double endSeconds = _options.Hours * 3600;
    // A run that ends away ends when the player is back and paid for it.
    while (!_host.HasQuit() && (LifeSeconds() < endSeconds || _goldAtPause >= 0)) {
        if (const int signal = Platform::QuitSignals::TakeRequest(); signal != 0) {
            _interruptedBy = Platform::QuitSignals::Name(signal);
            Platform::Log::Info("Quitting on " + *_interruptedBy);
            break;
        }
        Turn();
    }
    // A full minute already got its row in AfterFrame. A run of 4500 frames (two and a half
    // minutes) gets one more here; one of 3600 frames does not.
    if (_playedFrames % FramesAMinute != 0) {
        _record.Row(LifeSeconds(), Gold::TotalGold(), Gold::GetAllGoldProdPerSec());
    }
    if (!_host.HasQuit()) {
        // Turn has already moved _frame on, so the quit stands at the frame after the last turn.
        _record.Action(_frame, "quit");
        _host.QuitNow();
    }
}

double Simulation::LifeSeconds() const {
    // The time away counts in full from the moment it is planned, before the resume.
    return _playedFrames * FrameSeconds + _awaySeconds;
}

nlohmann::ordered_json Simulation::Facts(bool replayable) const {
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - _wallStart).count();
    nlohmann::ordered_json facts;
    facts["bot"] = SimulateOptions::BotName(_options.Player);
    facts["seed"] = _seed;
    facts["start"] = Platform::Clock::LocalDateTimeText(_startTicks);
    facts["hours"] = _options.Hours;
    if (_options.Sessions) {
        facts["sessions"] = {{"perDay", _options.Sessions->first}, {"minutes", _options.Sessions->second}};
    } else {
        facts["sessions"] = nullptr;
    }
    facts["interrupted"] = _interruptedBy ? nlohmann::ordered_json(*_interruptedBy) : nullptr;
    facts["frames"] = _frame;
    facts["playedSeconds"] = _playedFrames * FrameSeconds;
    facts["awaySeconds"] = _awaySeconds;
    facts["wallSeconds"] = wallSeconds;
    std::error_code error;
    if (const Platform::PreferenceStore* store = _host.Preferences()) {
        facts["save"] = std::filesystem::absolute(store->File().parent_path(), error).string();
    }
    facts["replayable"] = replayable;
    // Absolute, so that the replay command works from another working directory than the run's.
    const std::filesystem::path actions = std::filesystem::absolute(_options.Out / "actions.script", error);
    facts["replay"] = "grove --headless --script " + actions.string() + " --seed " + std::to_string(_seed) +
                      " --local-time " + Platform::Clock::LocalDateTimeText(_startTicks);
    return facts;
}

void Simulation::Turn() {
    if (!_host.Scene().Started()) {
        _host.Start();
    }
    // What the player still has scheduled for this frame goes before the new commands.
    _player.PlayScheduled(_frame);
    // The turn after PlanTimeAway: it only resumes, and the bot chooses again from the next turn.
    if (_host.Paused()) {
        Give("resume");
    } else {
        // A break is due after each full session of play: with 10 minutes, at 18000 played frames,
        // then 36000. Zero is a multiple too, hence the check against a break before any play.
        // While _goldAtPause is set the time away is not yet paid, and no second break may start
        // on the same frame count.
        if (_options.Sessions && _playedFrames > 0 &&
            _playedFrames % (static_cast<long>(_options.Sessions->second) * FramesAMinute) == 0 &&
            _goldAtPause < 0) {
            PlanTimeAway();
        } else {
            for (const std::string& command : _bot.Choose(_host.Scene(), _frame)) {
                Give(command);
            }
        }
    }
    ListenForMerges();
    // A turn whose frame did not run adds no play time and no sample, but still uses up a frame
    // number.
    if (_host.RunFrame()) {
        ++_playedFrames;
        AfterFrame();
    }
    ++_frame;
    ShowProgress(false);
}

void Simulation::Give(const std::string& command) {
    Platform::ScriptCommand parsed = Platform::Script::ParseCommand(command, Source);
    parsed.Frame = _frame;
    // Recorded after it was carried out: a command that throws does not reach the script.
    _player.Execute(parsed, _frame);
    _record.Action(_frame, command);
    if (command == "click RainbowButton") {
        _record.Boost();
    }
}

// Leaves the game for the rest of the session's share of the day; the next turn comes back.
void Simulation::PlanTimeAway() {
    const auto [sessions, minutes] = *_options.Sessions;
    const double untilTheEnd = _options.Hours * 3600 - LifeSeconds();
    // With 4 sessions of 10 minutes a day the time away is 86400 / 4 - 600 = 21000 s; with 5000 s
    // of the run left it is 5000 s. Rounded here, so that the clock jump, given in whole seconds,
    // and _awaySeconds stay equal.
    const double away = std::round(std::min(SecondsADay / sessions - minutes * 60.0, untilTheEnd));
    // Besides the amount, this marks the player as away: zero or more means away, -1 means not. It
    // keeps PlayToTheEnd going until the pay is counted, even when the jump already reached the
    // end of the hours.
    _goldAtPause = Gold::TotalGold();
    Give("pause");
    Give("clock +" + std::to_string(static_cast<long>(away)));
    _awaySeconds += away;
}

void Simulation::AfterFrame() {
    const double lifeSeconds = LifeSeconds();
    if (_goldAtPause >= 0) {
        // The first frame back pays the time away.
        _record.OfflineGold(std::max(0.0, Gold::TotalGold() - _goldAtPause));
        _goldAtPause = -1;
    }
    // Kept for the drops of the next turn: when the listener hears of one, the board before it can
    // no longer be read from the game.
    _boardBefore = BoardNow();
    _record.AfterFrame(_boardBefore, S::PurchasePrices(), lifeSeconds);
    // Comes after the record's AfterFrame, so that the row holds this frame's trees and purchases.
    if (_playedFrames % FramesAMinute == 0) {
        _record.Row(lifeSeconds, Gold::TotalGold(), Gold::GetAllGoldProdPerSec());
    }
}

// The game's own listener, added first, has moved the trees when ours hears of the drop.
void Simulation::ListenForMerges() {
    Game* game = Platform::Singleton<Game>::Find();
    if (game == _listenedGame) {
        return;
    }
    // The board is taken anew with the game, since the one kept from an earlier game says nothing
    // about this one's drops.
    _listenedGame = game;
    _boardBefore = BoardNow();
    if (game != nullptr) {
        _dropListener = game->TreeViewMove.AddListener(
            [this](int fromSlot, int toSlot) { CountIfMerged(fromSlot, toSlot); });
    }
}

// Two trees of one level became one of the next on the drop's slot: a swap or a move leaves the
// first slot full or the level unchanged.
void Simulation::CountIfMerged(int fromSlot, int toSlot) {
    const std::vector<int> board = BoardNow();
    // A negative slot becomes a huge index here, so the range check below turns it away as well.
    const auto from = static_cast<std::size_t>(fromSlot);
    const auto to = static_cast<std::size_t>(toSlot);
    if (fromSlot == toSlot || from >= board.size() || to >= board.size() ||
        _boardBefore.size() != board.size()) {
        return;
    }
    const int level = _boardBefore[to];
    // With level 3 on slots 2 and 5, a drop from 2 to 5 counts when slot 2 is then empty
    // (negative) and slot 5 holds level 4.
    if (level >= 0 && _boardBefore[from] == level && board[from] < 0 && board[to] == level + 1) {
        _record.Merge();
    }
}

// One line on the console, redrawn: a bar of the game time done, and how many times faster than
// play. A console that is no terminal (a log file) gets only the last line.
void Simulation::ShowProgress(bool last) {
    if (_options.Quiet || (!last && !_progressOnTerminal)) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (!last && now - _lastProgress < std::chrono::milliseconds(500)) {
        return;
    }
    _lastProgress = now;
    const double done = LifeSeconds() / 3600;
    const double wall = std::chrono::duration<double>(now - _wallStart).count();
    // Play only, without the time away: an hour played in 10 s of real time is 360x, however far
    // the clock jumped.
    const double speed = wall > 0 ? _playedFrames * FrameSeconds / wall : 0;
    // The last frame may pass the end a little. Without the cap, the count of dots below could
    // turn negative and become a huge string length.
    const double share = std::min(1.0, done / _options.Hours);
    constexpr int BarWidth = 24;
    const int filled = static_cast<int>(share * BarWidth);
    const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                            std::string(static_cast<std::size_t>(BarWidth - filled), '.');
    // On a terminal the line is redrawn in place, and what a longer line left after it cleared.
    std::fprintf(stderr, "%sgrove simulate [%s] %.1f h of %.1f h (%d%%), %.0fx real time, level %d%s%s",
                 _progressOnTerminal ? "\r" : "", bar.c_str(), done, _options.Hours,
                 static_cast<int>(share * 100), speed, _record.HighestLevel(),
                 _progressOnTerminal ? "\033[K" : "", last ? "\n" : "");
}
