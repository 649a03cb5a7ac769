#include "App/Options.h"
#include "App/Runner.h"
#include "App/SimulateOptions.h"
#include "Bench/Support/BenchFolder.h"
#include "Bench/Support/Budget.h"
#include "Bench/Support/Median.h"
#include "Platform/Core/Log.h"
#include "Source/SC/S.h"
#include "Source/Single/Gold.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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

// The seconds that one game hour took, judged on the median run; idle keeps a full board from its
// fifth minute on, greedy is the bot that looks at the scene and acts the most.
void SimulatedHour(benchmark::State& state, SimulateOptions::Bot bot) {
    Platform::Log::SetConsoleEnabled(false);
    std::vector<double> secondsPerHour;
    int treesAtTheEnd = 0;
    for (auto _ : state) {
        const BenchFolder folder;
        Gold::ResetForTests();
        S::ResetForTests();
        // The command line that a designer types, read as the game reads it.
        std::vector<std::string> arguments{
            "grove",  "simulate", "--bot", SimulateOptions::BotName(bot), "--hours",  std::to_string(Hours),
            "--seed", "3",        "--out", folder.Path().string(),        "--assets", GROVE_ASSETS,
            "--quiet"};
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        Options options;
        std::ostringstream parseOutput;
        if (ParseSimulateOptions(static_cast<int>(argv.size()), argv.data(), options, parseOutput,
                                 parseOutput)) {
            state.SkipWithError(("the command line was refused: " + parseOutput.str()).c_str());
            return;
        }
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
    const double median = Median(secondsPerHour);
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
