#include "App/SimulationRecord.h"

#include "Platform/Core/GameError.h"

#include <algorithm>
#include <iomanip>

SimulationRecord::SimulationRecord(const std::filesystem::path& folder)
    : _folder(folder), _timeline(OpenFile(folder / "timeline.csv")),
      _actions(OpenFile(folder / "actions.script")) {
    _timeline << "time_s,gold,gold_per_s,trees,highest_level,purchases,merges,boosts,offline_gold\n";
    _timeline << std::setprecision(10);
    _actions << "# grove simulate: every command the bot gave, at its frame\n";
}

std::ofstream SimulationRecord::OpenFile(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream stream(file, std::ios::trunc);
    if (!stream) {
        throw Platform::GameError("The simulation could not write " + file.string());
    }
    return stream;
}

void SimulationRecord::Action(long frame, const std::string& command) {
    _actions << "at " << frame << ' ' << command << '\n';
}

void SimulationRecord::AfterFrame(std::span<const int> board, const std::vector<double>& prices,
                                  double lifeSeconds) {
    const int trees =
        static_cast<int>(std::count_if(board.begin(), board.end(), [](int l) { return l >= 0; }));
    _trees = trees;
    // A price goes up only with its purchase.
    if (_prices.size() == prices.size()) {
        for (std::size_t i = 0; i < prices.size(); ++i) {
            _purchases += prices[i] > _prices[i] ? 1 : 0;
        }
    }
    _prices = prices;
    for (int level : board) {
        if (level >= 0 && !_firstReached.contains(level)) {
            _firstReached[level] = lifeSeconds;
        }
        _highest = std::max(_highest, level);
    }
}

void SimulationRecord::Row(double lifeSeconds, double gold, double goldPerSecond) {
    _timeline << lifeSeconds << ',' << gold << ',' << goldPerSecond << ',' << _trees << ',' << _highest << ','
              << _purchases << ',' << _merges << ',' << _boosts << ',' << _offlineGold << '\n';
}

void SimulationRecord::Finish(nlohmann::ordered_json facts, std::span<const int> board, double gold) {
    std::ofstream levels = OpenFile(_folder / "levels.csv");
    levels << "level,first_reached_s\n";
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
    std::ofstream summary = OpenFile(_folder / "summary.json");
    summary << facts.dump(2) << '\n';
    _timeline.flush();
    _actions.flush();
    if (!_timeline || !_actions || !levels || !summary) {
        throw Platform::GameError("The simulation's files in " + _folder.string() +
                                  " could not all be written");
    }
}
