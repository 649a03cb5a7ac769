#include "Bench/Support/AllocationCounter.h"
#include "Bench/Support/Budget.h"
#include "Bench/Support/FullBoardGame.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Source/Action/Game.h"
#include "Source/Comps/GoldComp.h"
#include "Source/Single/Gold.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The game's logic alone (board, gold, countdown), and the whole game frame with every gold label,
// routine, read-out and the board view running.
constexpr double LogicBudgetSeconds = 5e-6;
constexpr double FrameBudgetSeconds = 20e-6;
// Each iteration is a fresh game stepped through FullBoardGame::SteadyFrames frames, which keeps
// every measured frame clear of the once-a-minute autosave; a fixed count of games, so that the
// budgets are judged on one run of them, never on a short trial run.
constexpr int Games = 25;

double Median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The height of each tree's gold label above its tree.
std::vector<float> LabelHeights(const std::vector<GoldComp*>& labels) {
    std::vector<float> heights;
    for (const GoldComp* label : labels) {
        const Platform::GameObject* labelObject = label->GameObject().FindChild(GoldComp::LabelName);
        heights.push_back(labelObject != nullptr ? labelObject->LocalPosition().y : 0.0f);
    }
    return heights;
}

// How many labels stand at another height than `heights` says; `heights` becomes the new ones.
// The benchmark's self-check, every 100 frames: its share of the timed loop is a few nanoseconds a frame.
int CountMoved(const std::vector<GoldComp*>& labels, std::vector<float>& heights) {
    std::vector<float> now = LabelHeights(labels);
    int moved = 0;
    for (std::size_t i = 0; i < now.size(); ++i) {
        moved += now[i] != heights[i] ? 1 : 0;
    }
    heights = std::move(now);
    return moved;
}

// The reported time is a frame's (a game's frames timed together); "median_us" is the median over
// the games, which the budget is judged on.
void SteadyGameFrame(benchmark::State& state, FullBoardGame::Labels shown, double budgetSeconds,
                     const char* what) {
    Platform::Log::SetConsoleEnabled(false);
    std::uint64_t allocations = 0;
    std::uint64_t worstFrame = 0;
    std::int64_t framesRun = 0;
    bool goldCredited = false;
    bool countdownRan = false;
    bool boardStayedFull = true;
    bool labelsPopped = true;
    std::vector<double> frameSeconds;
    for (auto _ : state) {
        FullBoardGame game(shown);
        Game& theGame = game.Scene().TheGame();
        const std::vector<GoldComp*> labels = game.Scene().Scene().FindObjectsOfType<GoldComp>();
        std::vector<float> labelHeights = LabelHeights(labels);
        int labelsMoved = 0;
        const Clock::time_point start = Clock::now();
        for (int frame = 0; frame < FullBoardGame::SteadyFrames; ++frame) {
            const double goldBefore = Gold::TotalGold();
            const float treeTimeBefore = theGame.TreeTime();
            const std::uint64_t before = AllocationCount();
            framesRun += game.Step(1);
            const std::uint64_t made = AllocationCount() - before;
            allocations += made;
            worstFrame = std::max(worstFrame, made);
            goldCredited = goldCredited || Gold::TotalGold() != goldBefore;
            countdownRan = countdownRan || theGame.TreeTime() != treeTimeBefore;
            if (frame % 100 == 99) {
                labelsMoved += CountMoved(labels, labelHeights);
            }
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        frameSeconds.push_back(seconds / FullBoardGame::SteadyFrames);
        state.SetIterationTime(seconds / FullBoardGame::SteadyFrames);
        boardStayedFull = boardStayedFull && game.Scene().TreeCount() == 25;
        labelsPopped = labelsPopped && labels.size() == 25 &&
                       (labelsMoved > 0) == (shown == FullBoardGame::Labels::Popping);
    }

    const std::int64_t frames = static_cast<std::int64_t>(state.iterations()) * FullBoardGame::SteadyFrames;
    if (framesRun != frames) {
        state.SkipWithError("a frame did not run");
        return;
    }
    if (!goldCredited) {
        state.SkipWithError("the once-a-second crediting did not run");
        return;
    }
    if (!countdownRan) {
        state.SkipWithError("the spawn countdown did not run");
        return;
    }
    if (!boardStayedFull) {
        state.SkipWithError("the board is not full");
        return;
    }
    if (!labelsPopped) {
        state.SkipWithError(shown == FullBoardGame::Labels::Popping
                                ? "the gold labels did not pop on all 25 trees"
                                : "a gold label popped although turned off");
        return;
    }
    const double median = Median(frameSeconds);
    state.counters["median_us"] = median * 1e6;
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["worst_frame_allocations"] = static_cast<double>(worstFrame);
    state.counters["trees"] = 25;
    CheckBudget(state, median * 1e6, budgetSeconds * 1e6, allocations, what);
}

BENCHMARK_CAPTURE(SteadyGameFrame, Logic, FullBoardGame::Labels::Off, LogicBudgetSeconds,
                  "a steady frame's logic")
    ->Iterations(Games)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SteadyGameFrame, WithLabels, FullBoardGame::Labels::Popping, FrameBudgetSeconds,
                  "a steady game frame")
    ->Iterations(Games)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
