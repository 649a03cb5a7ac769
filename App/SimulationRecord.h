#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <string>
#include <vector>

// What a simulated run writes into its folder: timeline.csv (a row each minute of play),
// levels.csv (when each level was first on the board), actions.script (each command at its frame)
// and summary.json (the last two at the end, whole). It also keeps the counts that the rows show, read from
// the game as it changes.
class SimulationRecord {
public:
    // Opens the folder's files (making the folder); GameError when one cannot be written.
    explicit SimulationRecord(const std::filesystem::path& folder);

    void Action(long frame, const std::string& command);
    void Boost() { ++_boosts; }
    void Merge() { ++_merges; }
    void OfflineGold(double gold) { _offlineGold += gold; }

    // After each frame that ran: the board, the price table and the time of the player's life so
    // far (play and time away).
    void AfterFrame(std::span<const int> board, const std::vector<double>& prices, double lifeSeconds);
    // A timeline row, at the end of each minute of play.
    void Row(double lifeSeconds, double gold, double goldPerSecond);

    // Writes summary.json with `facts` (the run's own) and the final counts; flushes every file.
    void Finish(nlohmann::ordered_json facts, std::span<const int> board, double gold);

    int HighestLevel() const { return _highest; }
    // The bytes of actions.script so far.
    std::uintmax_t ActionBytes() { return static_cast<std::uintmax_t>(_actions.tellp()); }

private:
    static std::ofstream OpenFile(const std::filesystem::path& file);
    void RemoveEarlierResults() const;
    // Written whole under a temporary name, then renamed: no half file, and the reason when it fails.
    void WriteWhole(const std::string& name, const std::string& text) const;

    std::filesystem::path _folder;
    std::ofstream _timeline;
    std::ofstream _actions;
    std::map<int, double> _firstReached;
    std::vector<double> _prices;
    int _trees = 0;
    int _highest = -1;
    long _purchases = 0;
    long _merges = 0;
    long _boosts = 0;
    double _offlineGold = 0;
};
