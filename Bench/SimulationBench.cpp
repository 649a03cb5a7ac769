#include "App/Options.h"
#include "App/Runner.h"
#include "Bench/Support/Budget.h"
#include "Platform/Core/Clock.h"
#include "Platform/Core/Log.h"
#include "Source/SC/S.h"
#include "Source/Single/Gold.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A designer's week of play should take minutes: at most a second of the machine's time for each
// game hour that `grove simulate` plays.
constexpr double BudgetSecondsPerHour = 1.0;
// An hour each run, a fixed count of runs, so that the budget is judged on these, never on a short
// trial run.
constexpr double Hours = 1.0;
constexpr int Runs = 3;

// A folder of its own for each run's files and save, removed afterwards.
class RunFolder {
public:
    RunFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "grove-simulate-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            _path = pattern;
        }
    }
    ~RunFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// The seconds that one game hour took, judged on the median run; idle keeps a full board from its
// fifth minute on, greedy is the bot that looks at the scene and acts the most.
void SimulatedHour(benchmark::State& state, SimulateOptions::Bot bot) {
    Platform::Log::SetConsoleEnabled(false);
    std::vector<double> secondsPerHour;
    int treesAtTheEnd = 0;
    for (auto _ : state) {
        RunFolder folder;
        if (folder.Path().empty()) {
            state.SkipWithError("no temporary folder");
            return;
        }
        Gold::ResetForTests();
        S::ResetForTests();
        Options options;
        options.Headless = true;
        options.Seed = 3;
        options.LocalTimeTicks = Platform::Clock::ParseLocalDateTime(SimulateOptions::DefaultStart);
        options.AssetsDir = GROVE_ASSETS;
        options.DataDir = folder.Path() / "save";
        options.Simulate = SimulateOptions{
            .Player = bot, .Hours = Hours, .Out = folder.Path(), .Sessions = std::nullopt, .Quiet = true};
        const auto start = std::chrono::steady_clock::now();
        const int exitCode = ::Run(options);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (exitCode != 0) {
            state.SkipWithError("the simulation failed");
            return;
        }
        std::ifstream summaryFile(folder.Path() / "summary.json");
        const nlohmann::json summary = nlohmann::json::parse(summaryFile, nullptr, false);
        if (summary.is_discarded() || summary.value("playedSeconds", 0.0) < Hours * 3600) {
            state.SkipWithError("the simulation did not play its hour");
            return;
        }
        treesAtTheEnd = summary.value("trees", 0);
        secondsPerHour.push_back(seconds / Hours);
    }
    std::sort(secondsPerHour.begin(), secondsPerHour.end());
    const double median = secondsPerHour[secondsPerHour.size() / 2];
    state.counters["seconds_per_game_hour"] = median;
    state.counters["trees_at_the_end"] = treesAtTheEnd;
    CheckTime(state, median, BudgetSecondsPerHour, "a simulated game hour", "s");
}

BENCHMARK_CAPTURE(SimulatedHour, Idle, SimulateOptions::Bot::Idle)
    ->Iterations(Runs)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(SimulatedHour, Greedy, SimulateOptions::Bot::Greedy)
    ->Iterations(Runs)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace
