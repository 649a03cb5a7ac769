#include "App/MainScene.h"
#include "Platform/Backends/Headless/HeadlessPlayer.h"
#include "Platform/Core/Log.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Source/Action/Game.h"
#include "Source/Engine/PlayerData.h"
#include "Source/SC/C.h"
#include "Source/Single/Gold.h"
#include "Support/AllocationCounter.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>

namespace {

// A later run with all 25 slots taken: the spawn countdown runs (and finds no free slot every 293
// frames), Gold credits the board once a second.
PlayerData FullBoard(std::int64_t savedTicks) {
    PlayerData pd;
    for (int slot = 0; slot < 25; ++slot) {
        pd.TreeData.push_back(slot);
    }
    pd.TotalGold = 1000;
    pd.Time = std::to_string(savedTicks);
    return pd;
}

void SteadyGameFrame(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    constexpr std::int64_t StartTicks = 639'159'120'000'000'000;
    auto store = Platform::PreferenceStore::OpenInMemory();
    store->SetString(C::KeyPD, FullBoard(StartTicks).ToJson());
    store->SetString(C::TutorialShown, "true");

    Platform::HeadlessPlayer player({.LocalTimeTicks = StartTicks, .Preferences = store.get()});
    Platform::Scene& scene = player.Scene();
    // The game's own scene, so that every component the game adds is in the measured frame.
    MainScene::Build(scene);
    Game& game = *scene.FindObjectOfType<Game>(true);
    player.Start();
    // Past the first frame's starts and a full countdown, so that every list has reached its size.
    player.Step(300);

    std::uint64_t allocations = 0;
    std::uint64_t worstFrame = 0;
    std::int64_t framesRun = 0;
    const double goldBefore = Gold::TotalGold();
    const float treeTimeBefore = game.TreeTime();
    for (auto _ : state) {
        const std::uint64_t before = AllocationCount();
        framesRun += player.Step(1);
        const std::uint64_t made = AllocationCount() - before;
        allocations += made;
        worstFrame = std::max(worstFrame, made);
    }

    if (framesRun != static_cast<std::int64_t>(state.iterations())) {
        state.SkipWithError("a frame did not run");
    }
    if (state.iterations() >= 30 && Gold::TotalGold() == goldBefore) {
        state.SkipWithError("the once-a-second crediting did not run");
    }
    if (game.TreeTime() == treeTimeBefore) {
        state.SkipWithError("the spawn countdown did not run");
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocations_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / frames);
    state.counters["worst_frame_allocations"] = static_cast<double>(worstFrame);
    state.counters["trees"] = 25;
}

BENCHMARK(SteadyGameFrame)->Unit(benchmark::kMicrosecond);

} // namespace
