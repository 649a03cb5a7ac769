/*
 * Keeps the run's counts and writes its files. Two streams stay open through the run, and Action
 * and Row append to them; levels.csv and summary.json are written by Finish from the counts
 * gathered. Row prints the counts as they stand, so AfterFrame must have seen the frame first.
 */
#include "App/SimulationRecord.h"

#include "Platform/Core/AtomicFileWriter.h"
#include "Platform/Core/GameError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iomanip>
#include <optional>
#include <sstream>

// The members are set up in the order of their declaration, and both files are opened, and
// emptied, before the earlier results go.
SimulationRecord::SimulationRecord(const std::filesystem::path& folder)
    : _folder(folder), _timeline(OpenFile(folder / "timeline.csv")),
      _actions(OpenFile(folder / "actions.script")) {
    RemoveEarlierResults();
    _timeline << "time_s,gold,gold_per_s,trees,highest_level,purchases,merges,boosts,offline_gold\n";
    // The default of 6 digits would write 1234567 gold as 1.23457e+06.
    _timeline << std::setprecision(10);
    _actions << "# grove simulate: every command the bot gave, at its frame\n";
}

std::ofstream SimulationRecord::OpenFile(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    // Cleared so that an older failure is not given as the reason. A stream need not set errno,
    // hence the general text as the other choice.
    errno = 0;
    std::ofstream stream(file, std::ios::trunc);
    if (!stream) {
        const std::string reason = errno != 0 ? std::strerror(errno) : "it cannot be opened";
        throw Platform::GameError("The simulation cannot write " + file.string() + ": " + reason);
    }
    return stream;
}

// What an earlier run in the folder left and this one will write again only at its end, or not at
// all: a run stopped on the way must not leave them beside its own files.
void SimulationRecord::RemoveEarlierResults() const {
    for (const char* name :
         {"summary.json", "levels.csv", "gold.png", "levels.png", "offline-cap.png", "offline-cap.csv"}) {
        std::error_code error;
        // A file that is not there is no error, so a new folder passes.
        std::filesystem::remove(_folder / name, error);
        if (error) {
            throw Platform::GameError("The simulation cannot replace " + (_folder / name).string() + ": " +
                                      error.message());
        }
    }
}

void SimulationRecord::WriteWhole(const std::string& name, const std::string& text) const {
    if (const std::optional<std::string> problem = Platform::AtomicFileWriter(_folder / name).Write(text)) {
        throw Platform::GameError("The simulation's " + (_folder / name).string() + " " + *problem);
    }
}

void SimulationRecord::Action(long frame, const std::string& command) {
    // One command a line, such as "at 54000 quit".
    _actions << "at " << frame << ' ' << command << '\n';
}

void SimulationRecord::AfterFrame(std::span<const int> board, const std::vector<double>& prices,
                                  double lifeSeconds) {
    const int trees =
        static_cast<int>(std::count_if(board.begin(), board.end(), [](int l) { return l >= 0; }));
    _trees = trees;
    // A price goes up only with its purchase.
    if (_prices.size() == prices.size()) {
        // Prices going from 10, 20 to 12, 20 count one purchase. The first call finds no earlier
        // table of the same size and only stores one. A price that rose twice within a frame
        // counts once.
        for (std::size_t i = 0; i < prices.size(); ++i) {
            _purchases += prices[i] > _prices[i] ? 1 : 0;
        }
    }
    _prices = prices;
    for (int level : board) {
        // Keeps the earliest time: a level that leaves the board and comes back does not change
        // it.
        if (level >= 0 && !_firstReached.contains(level)) {
            _firstReached[level] = lifeSeconds;
        }
        // Never falls, even when the highest tree is gone; stays -1 until a tree is seen.
        _highest = std::max(_highest, level);
    }
}

void SimulationRecord::Row(double lifeSeconds, double gold, double goldPerSecond) {
    _timeline << lifeSeconds << ',' << gold << ',' << goldPerSecond << ',' << _trees << ',' << _highest << ','
              << _purchases << ',' << _merges << ',' << _boosts << ',' << _offlineGold << '\n';
    // Whole rows and commands on disk as the run goes, for a look at a long run and after a kill.
    _timeline.flush();
    _actions.flush();
}

void SimulationRecord::Finish(nlohmann::ordered_json facts, std::span<const int> board, double gold) {
    std::ostringstream levels;
    levels << std::setprecision(10) << "level,first_reached_s\n";
    // The map is sorted, so the levels come in rising order; a level not seen at the end of a
    // frame has no line.
    for (const auto& [level, seconds] : _firstReached) {
        levels << level << ',' << seconds << '\n';
    }
    facts["finalGold"] = gold;
    facts["highestLevel"] = _highest;
    facts["trees"] = _trees;
    facts["purchases"] = _purchases;
    facts["merges"] = _merges;
    facts["boosts"] = _boosts;
    facts["offlineGold"] = _offlineGold;
    facts["board"] = std::vector<int>(board.begin(), board.end());
    _timeline.flush();
    _actions.flush();
    // A failed stream stays failed, so this also finds a write that failed early in the run. The
    // flush comes first, to bring out errors of text still in the buffer.
    if (!_timeline || !_actions) {
        throw Platform::GameError("The simulation's timeline.csv or actions.script in " + _folder.string() +
                                  " could not all be written");
    }
    WriteWhole("levels.csv", levels.str());
    // Written last, so a summary in the folder means that the other files were completed.
    WriteWhole("summary.json", facts.dump(2) + "\n");
}
