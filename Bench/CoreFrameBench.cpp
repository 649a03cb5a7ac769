// The engine frame beside a bare loop doing the same work, measured in turns in one process: the
// ratio engine / bare is the budget (at most 1.3x), at 100, 1,000 and 10,000 objects, each with an
// updating component and a routine waiting for every frame. A steady frame allocates nothing. The
// updates alone and the routines alone are measured the same way to show where the cost lies; the
// budget is the whole frame's.
#include "Bench/Support/AllocationCounter.h"
#include "Bench/Support/BareFrame.h"
#include "Bench/Support/Budget.h"
#include "Bench/Support/SpinnerScene.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double RatioBudget = 1.3;
// Each round runs about this many object-frames on each side, so that a round's time stands well
// above the clock's resolution whatever the count; the rounds' median ratio is the result.
constexpr int ObjectFramesPerRound = 20'000;
constexpr int Rounds = 301;

using Clock = std::chrono::steady_clock;

template <class Body>
double SecondsOf(Body body) {
    const Clock::time_point start = Clock::now();
    body();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

std::string Describe(int objects, double ratio, double engineSeconds, double bareSeconds) {
    std::ostringstream text;
    text.precision(3);
    text << "the engine frame is " << ratio << "x the bare loop (budget " << RatioBudget << "x): engine "
         << engineSeconds * 1e6 << " us, bare " << bareSeconds * 1e6 << " us a frame ("
         << engineSeconds * 1e9 / objects << " and " << bareSeconds * 1e9 / objects << " ns an object)";
    return text.str();
}

// The reported time is the engine's frame; "bare_us" is the bare loop's, "ratio" the median over
// the rounds of engine / bare within a round. (The CPU column is a whole round's, both sides'.)
void EngineBesideBareLoop(benchmark::State& state, FrameWork work) {
    const int objects = static_cast<int>(state.range(0));
    const int framesPerRound = std::max(1, ObjectFramesPerRound / objects);
    SpinnerScene engine(objects, work);
    BareFrame bare(objects, work);
    // As the engine's first frames: the bare scheduler's vectors reach their size.
    bare.Step(3);

    const std::int64_t engineResumesBefore = engine.Resumes();
    const std::int64_t engineUpdatesBefore = engine.Updates();
    const std::int64_t bareResumesBefore = bare.Resumes();
    const std::int64_t bareUpdatesBefore = bare.Updates();
    std::vector<double> engineFrames;
    std::vector<double> bareFrames;
    std::vector<double> ratios;
    engineFrames.reserve(Rounds);
    bareFrames.reserve(Rounds);
    ratios.reserve(Rounds);
    std::uint64_t allocations = 0;
    std::int64_t framesRun = 0;
    bool engineFirst = true;
    for (auto _ : state) {
        const std::uint64_t before = AllocationCount();
        double engineSeconds = 0;
        double bareSeconds = 0;
        const auto runEngine = [&] {
            engineSeconds = SecondsOf([&] { framesRun += engine.Step(framesPerRound); });
        };
        const auto runBare = [&] { bareSeconds = SecondsOf([&] { bare.Step(framesPerRound); }); };
        // Take turns at going first, so that neither always finds the caches warm.
        if (engineFirst) {
            runEngine();
            runBare();
        } else {
            runBare();
            runEngine();
        }
        engineFirst = !engineFirst;
        allocations += AllocationCount() - before;
        engineFrames.push_back(engineSeconds / framesPerRound);
        bareFrames.push_back(bareSeconds / framesPerRound);
        ratios.push_back(engineSeconds / bareSeconds);
        state.SetIterationTime(engineSeconds / framesPerRound);
    }

    const std::int64_t expected = static_cast<std::int64_t>(state.iterations()) * framesPerRound;
    if (framesRun != expected) {
        state.SkipWithError("the engine ran fewer frames than it was asked to");
        return;
    }
    const std::int64_t resumes = HasRoutines(work) ? expected * objects : 0;
    const std::int64_t updates = HasUpdates(work) ? expected * objects : 0;
    if (engine.Resumes() - engineResumesBefore != resumes ||
        engine.Updates() - engineUpdatesBefore != updates) {
        state.SkipWithError("the engine did not update and resume every object once a frame");
        return;
    }
    if (bare.Resumes() - bareResumesBefore != resumes || bare.Updates() - bareUpdatesBefore != updates) {
        state.SkipWithError("the bare loop did not update and resume every object once a frame");
        return;
    }
    if (!CheckNoAllocations(state, allocations, "steady frames")) {
        return;
    }
    const double ratio = Median(ratios);
    const double engineFrame = Median(engineFrames);
    const double bareFrame = Median(bareFrames);
    state.counters["bare_us"] = bareFrame * 1e6;
    state.counters["ratio"] = ratio;
    state.counters["engine_ns_per_object"] = engineFrame * 1e9 / objects;
    state.counters["bare_ns_per_object"] = bareFrame * 1e9 / objects;
    state.counters["allocations_per_frame"] = 0;
    if (work == FrameWork::UpdatesAndRoutines && ratio > RatioBudget) {
        state.SkipWithError(Describe(objects, ratio, engineFrame, bareFrame).c_str());
    }
}

void Register(const char* name, FrameWork work) {
    benchmark::RegisterBenchmark(name, EngineBesideBareLoop, work)
        ->Arg(100)
        ->Arg(1'000)
        ->Arg(10'000)
        ->Iterations(Rounds)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}

const bool registered = [] {
    Register("EngineFrameBesideBareLoop", FrameWork::UpdatesAndRoutines);
    Register("EngineUpdatesAloneBesideBareLoop", FrameWork::UpdatesOnly);
    Register("EngineRoutinesAloneBesideBareLoop", FrameWork::RoutinesOnly);
    return true;
}();

} // namespace
