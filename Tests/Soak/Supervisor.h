#pragma once

#include "Tests/Soak/PlayLedger.h"
#include "Tests/Soak/RunPlan.h"
#include "Tests/Soak/SoakOptions.h"

#include <optional>
#include <string>
#include <vector>

namespace GroveSoak {

// Plays the soak's days of game time as a chain of runs on one data folder, each in a child
// process: every run but the last is killed with SIGKILL at a moment of its play (half of them
// right at a minute of its game time, when the game saves), and the record it left must date from
// at most a minute of play before the kill. The last run quits, and its record must be the last
// frame's.
class Supervisor {
public:
    explicit Supervisor(SoakOptions options);
    ~Supervisor();
    Supervisor(const Supervisor&) = delete;
    Supervisor& operator=(const Supervisor&) = delete;

    // 0 when every run held.
    int Run();

private:
    std::vector<RunPlan> Plan();
    // What went wrong, nothing when the run held.
    std::optional<std::string> RunChild(const RunPlan& plan);
    std::optional<std::string> CheckSave(const RunPlan& plan, double allowedSeconds);

    SoakOptions _options;
    PlayLedger* _ledger;
    double _worstLoss = 0;
};

} // namespace GroveSoak
