// The forest's queries and the gold figures run every frame or every second: each must run in a
// single pass and allocate nothing once warm. A query that allocates fails its benchmark.
#include "Bench/Support/AllocationCounter.h"
#include "Bench/Support/Budget.h"
#include "Platform/Core/Scene.h"
#include "Source/Engine/Forest.h"
#include "Source/Single/Gold.h"

#include <benchmark/benchmark.h>
#include <cstdint>

namespace {

// Every other slot holds a tree, levels 0..12 spread over the board.
Forest::LevelArray HalfBoard() {
    Forest::LevelArray levels;
    for (int i = 0; i < Forest::NumMaxTrees; ++i) {
        levels[static_cast<std::size_t>(i)] = i % 2 == 0 ? i / 2 : -1;
    }
    return levels;
}

template <class Body>
void Measure(benchmark::State& state, Body body) {
    body(); // warm: scratch containers and lookup tables are filled on first use
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) {
        body();
    }
    const std::uint64_t allocations = AllocationCount() - before;
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    CheckNoAllocations(state, allocations, "the calls");
}

void GetTreeData(benchmark::State& state) {
    Platform::Scene scene;
    Forest forest(scene);
    forest.SetTreeData(HalfBoard());
    Measure(state, [&] { benchmark::DoNotOptimize(forest.GetTreeData().data()); });
}
BENCHMARK(GetTreeData);

void GetRandFreeLocation(benchmark::State& state) {
    Platform::Scene scene;
    Forest forest(scene);
    forest.SetTreeData(HalfBoard());
    Measure(state, [&] { benchmark::DoNotOptimize(forest.GetRandFreeLocation()); });
}
BENCHMARK(GetRandFreeLocation);

void FindMergables(benchmark::State& state) {
    Platform::Scene scene;
    Forest forest(scene);
    Forest::LevelArray levels;
    levels.fill(3);
    forest.SetTreeData(levels);
    Measure(state, [&] { benchmark::DoNotOptimize(forest.FindMergables(3, 12).data()); });
}
BENCHMARK(FindMergables);

void FindMergableTrees(benchmark::State& state) {
    Platform::Scene scene;
    Forest forest(scene);
    forest.SetTreeData(HalfBoard()); // no two trees share a level: the whole board is walked
    Measure(state, [&] { benchmark::DoNotOptimize(forest.FindMergableTrees()); });
}
BENCHMARK(FindMergableTrees);

void GetAllGoldProdPerSec(benchmark::State& state) {
    Forest::LevelArray levels;
    for (int i = 0; i < Forest::NumMaxTrees; ++i) {
        levels[static_cast<std::size_t>(i)] = i;
    }
    Measure(state, [&] { benchmark::DoNotOptimize(Gold::GetAllGoldProdPerSec(levels)); });
}
BENCHMARK(GetAllGoldProdPerSec);

void GoldToStr(benchmark::State& state) {
    double amount = 1234567.891;
    Measure(state, [&] {
        benchmark::DoNotOptimize(Gold::GoldToStr(amount, "."));
        amount += 1;
    });
}
BENCHMARK(GoldToStr);

} // namespace
