// Three merge bursts of 64 particles each, simulated in a started headless scene: the frame's
// time and heap allocations while all 192 particles live, and the cost of playing them again.
#include "Bench/Support/AllocationCounter.h"
#include "Bench/Support/Budget.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Effects/ParticleSystem.h"
#include "Platform/Scripting/HeadlessPlayer.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double FrameBudgetSeconds = 10e-6;
constexpr int Systems = 3;
constexpr int ParticlesPerBurst = 64;
// Frames of each play with every particle alive (they live 1.1 to 1.4 s, 33 to 42 frames).
constexpr int LiveFrames = 30;
constexpr int Plays = 200;

double Median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// As the board's merge effect is set up: a full sphere of sparks that fall, shrink and fade.
Platform::ParticleSystem& MakeMergeBurst(Platform::Scene& scene, int index) {
    Platform::GameObject& object = scene.CreateObject("Merge" + std::to_string(index));
    object.SetPosition({static_cast<float>(index), 0.0f, 2.0f});
    auto& system = object.AddComponent<Platform::ParticleSystem>();
    system.SetMaxParticles(ParticlesPerBurst);
    system.Bursts = {{0.0f, ParticlesPerBurst}};
    system.Duration = 0.5f;
    system.Lifetime = {1.1f, 1.4f};
    system.StartSpeed = {1.5f, 3.0f};
    system.StartSize = {0.08f, 0.16f};
    system.Spread = 180.0f;
    system.Gravity = {0.0f, -4.0f, 0.0f};
    system.SizeOverLife.AddKey(1.0f, 0.2f);
    system.ColourOverLife.AddKey(0.7f, glm::vec4(1.0f));
    system.ColourOverLife.AddKey(1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    return system;
}

// The reported time is a frame's; "median_us" is the median over the plays, which the budget is
// judged on. Each play's frames are timed together, after the Play calls.
void ThreeBurstsFrame(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    Platform::HeadlessPlayer player({.LocalTimeTicks = 0});
    Platform::Scene& scene = player.Scene();
    player.Start();
    std::array<Platform::ParticleSystem*, Systems> systems{};
    for (int i = 0; i < Systems; ++i) {
        systems[static_cast<std::size_t>(i)] = &MakeMergeBurst(scene, i);
    }
    player.Step(1);

    std::uint64_t allocations = 0;
    bool allAlive = true;
    std::vector<double> frameSeconds;
    frameSeconds.reserve(Plays);
    for (auto _ : state) {
        const std::uint64_t before = AllocationCount();
        for (Platform::ParticleSystem* system : systems) {
            system->Play();
        }
        const Clock::time_point start = Clock::now();
        player.Step(LiveFrames);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        allocations += AllocationCount() - before;
        for (const Platform::ParticleSystem* system : systems) {
            allAlive = allAlive && system->Particles().size() == ParticlesPerBurst;
        }
        frameSeconds.push_back(seconds / LiveFrames);
        state.SetIterationTime(seconds / LiveFrames);
    }

    if (!allAlive) {
        state.SkipWithError("a burst did not keep its 64 particles alive through the measured frames");
        return;
    }
    const double median = Median(frameSeconds);
    const double frames = static_cast<double>(state.iterations()) * LiveFrames;
    state.counters["median_us"] = median * 1e6;
    state.counters["particles"] = Systems * ParticlesPerBurst;
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / frames;
    CheckBudget(state, median * 1e6, FrameBudgetSeconds * 1e6, allocations, "a frame of three bursts");
}

BENCHMARK(ThreeBurstsFrame)->Iterations(Plays)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
