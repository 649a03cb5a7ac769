#include "Bench/Support/AllocationCounter.h"
#include "Bench/Support/Budget.h"
#include "Platform/Core/Detail/ComponentHooks.h"
#include "Platform/Core/Log.h"
#include "Platform/Input/PointerDispatcher.h"
#include "Platform/Render/Camera.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Source/Action/Game.h"
#include "Source/Action/View.h"
#include "Source/Comps/TreeComp.h"
#include "Source/Engine/PlayerData.h"
#include "Source/SC/C.h"
#include "Source/SC/S.h"
#include "Source/Single/Gold.h"
#include "Tests/Scenes/GameScene.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double ReleaseBudgetSeconds = 20e-6;
// Each drop is made in a fresh game; a fixed count, so the budget is judged on all of them.
constexpr int Drops = 60;
constexpr int Level = 5;

double Median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// A later run with two pairs of level-5 trees (slots 0, 1 and 2, 3) and nothing else to plant into
// but the rest of the board.
std::unique_ptr<Platform::PreferenceStore> TwoPairs() {
    PlayerData pd;
    pd.TreeData.assign(25, -1);
    for (int slot = 0; slot < 4; ++slot) {
        pd.TreeData[static_cast<std::size_t>(slot)] = Level;
    }
    pd.TotalGold = 1000;
    pd.Time = std::to_string(GameScene::StartTicks());
    auto store = Platform::PreferenceStore::OpenInMemory();
    store->SetString(C::KeyPD, pd.ToJson());
    store->SetString(C::TutorialShown, "true");
    // Level 6 reached before: no new-tree card covers the board after the first merge.
    store->SetInt(C::KeyLastUnlockedTree, Level + 1);
    return store;
}

glm::vec2 ScreenOf(GameScene& scene, int slot) {
    const glm::vec3 point = Platform::PointerDispatcher::PickingCamera(scene.Scene())
                                ->WorldToScreenPoint(S::IndexToPosition(slot));
    return {point.x, point.y};
}

void DragOnto(GameScene& scene, int from, int to) {
    scene.Player().SendPress(ScreenOf(scene, from));
    scene.Step(1);
    scene.Player().SendMove(ScreenOf(scene, to));
    scene.Step(3);
}

// From the release reaching the dragged tree to its return: the input resolves the slot, the
// forest merges, the view recycles both objects and shows the new one with its sound and burst;
// all of it runs inside the release. The first merge of the game is made beforehand, so that the
// drop measured is an ordinary one (its level already reached, every look-up cached).
void MergingDrop(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    std::vector<double> releaseSeconds;
    std::uint64_t allocations = 0;
    bool merged = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = TwoPairs();
        GameScene scene(*store);
        scene.Start();
        scene.Step(1);
        DragOnto(scene, 2, 3);
        scene.Player().SendRelease(ScreenOf(scene, 3));
        scene.Step(1);
        DragOnto(scene, 0, 1);
        Platform::GameObject& dragged = scene.TheView().TreeObjAt(0)->GameObject();
        const Platform::PointerEvent release{ScreenOf(scene, 1)};
        state.ResumeTiming();

        const std::uint64_t before = AllocationCount();
        const Clock::time_point start = Clock::now();
        Platform::Detail::ComponentHooks::PointerUp(dragged, release);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        allocations += AllocationCount() - before;

        state.PauseTiming();
        releaseSeconds.push_back(seconds);
        state.SetIterationTime(seconds);
        merged = merged && scene.Board()[1] == Level + 1 && scene.Board()[0] == -1 &&
                 scene.TheView().AssertTreeData(scene.TheGame().TreeArr());
        state.ResumeTiming();
    }
    if (!merged) {
        state.SkipWithError("the drop did not merge the two trees on the board and in the view");
        return;
    }
    const double median = Median(releaseSeconds);
    state.counters["median_us"] = median * 1e6;
    state.counters["allocations_per_drop"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    CheckTime(state, median * 1e6, ReleaseBudgetSeconds * 1e6, "a drop that merges");
}

BENCHMARK(MergingDrop)->Iterations(Drops)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
