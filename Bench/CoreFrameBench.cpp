#include "Platform/Backends/Headless/HeadlessPlayer.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Routine.h"
#include "Platform/Core/Waits.h"
#include "Support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>

namespace {

constexpr int ObjectCount = 1000;

// An updating component of the kind the game has many of: it keeps time and turns its object.
class Spinner : public Platform::ComponentOf<Spinner> {
public:
    float Elapsed = 0.0f;

protected:
    void OnUpdate() override {
        Elapsed += Scene().Time().DeltaTime();
        GameObject().SetLocalRotation(glm::angleAxis(Elapsed, glm::vec3(0.0f, 1.0f, 0.0f)));
    }
};

Platform::Routine EveryFrame(std::int64_t* resumes) {
    for (;;) {
        co_await Platform::WaitForFrame{};
        ++*resumes;
    }
}

// A steady frame of the headless frame loop: 1,000 objects each with an updating component, and
// 1,000 routines that wait for the end of every frame.
void SteadyFrame(benchmark::State& state) {
    const std::uint64_t atSetUp = AllocationCount();
    Platform::HeadlessPlayer player({.LocalTimeTicks = 0});
    std::int64_t resumes = 0;
    for (int i = 0; i < ObjectCount; ++i) {
        player.Scene().CreateObject("Tree" + std::to_string(i)).AddComponent<Spinner>();
    }
    player.Start();
    for (Spinner* spinner : player.Scene().FindObjectsOfType<Spinner>()) {
        spinner->StartRoutine(EveryFrame(&resumes));
    }
    // The first frames start the components and let the scheduler's lists reach their size.
    player.Step(3);

    if (AllocationCount() == atSetUp) {
        // Building the scene allocates: a count that stands still is not counting at all.
        state.SkipWithError("the allocation counter is not in use");
        return;
    }

    std::uint64_t allocations = 0;
    const std::int64_t resumesBefore = resumes;
    for (auto _ : state) {
        const std::uint64_t before = AllocationCount();
        player.Step(1);
        allocations += AllocationCount() - before;
    }

    const auto frames = static_cast<double>(state.iterations());
    if (resumes - resumesBefore != static_cast<std::int64_t>(state.iterations()) * ObjectCount) {
        state.SkipWithError("routines did not resume once a frame each");
    }
    state.counters["allocations_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / frames);
    state.counters["objects"] = ObjectCount;
    state.counters["routines"] = static_cast<double>(player.Scene().Routines().WaitingCount());
}

BENCHMARK(SteadyFrame)->Unit(benchmark::kMicrosecond);

} // namespace
