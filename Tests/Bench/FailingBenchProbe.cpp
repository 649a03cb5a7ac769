// A benchmark program (with the benchmarks' own main) whose benchmarks pass or miss their budgets
// through the checks every budgeted benchmark ends with: the tests run it to see that a miss sets
// the exit code and names what missed, and that keeping to a budget does not.
#include "Bench/Support/Budget.h"

#include <benchmark/benchmark.h>

namespace {

void Spin(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(state.iterations());
    }
}

void Passes(benchmark::State& state) {
    Spin(state);
    CheckBudget(state, 4.0, 5.0, 0, "a press");
}
BENCHMARK(Passes)->Iterations(10);

// Right on the budget is still within it.
void PassesOnItsBudget(benchmark::State& state) {
    Spin(state);
    CheckTime(state, 1.3, 1.3, "the frame beside the bare loop", "x");
}
BENCHMARK(PassesOnItsBudget)->Iterations(10);

void MissesItsBudget(benchmark::State& state) {
    Spin(state);
    CheckTime(state, 2.0, 1.3, "the frame beside the bare loop", "x");
}
BENCHMARK(MissesItsBudget)->Iterations(10);

// Fast enough, but it allocated: that is the miss reported.
void Allocates(benchmark::State& state) {
    Spin(state);
    CheckBudget(state, 1.0, 5.0, 3, "a layout");
}
BENCHMARK(Allocates)->Iterations(10);

} // namespace
