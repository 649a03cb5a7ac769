// A benchmark program (with the benchmarks' own main) that has one benchmark which passes and one
// whose self-check fails: the test runs it to see that a failure sets the exit code.
#include <benchmark/benchmark.h>

namespace {

void Passes(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(state.iterations());
    }
}
BENCHMARK(Passes)->Iterations(10);

void MissesItsBudget(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(state.iterations());
    }
    state.SkipWithError("the frame is 2x the bare loop (budget 1.3x)");
}
BENCHMARK(MissesItsBudget)->Iterations(10);

} // namespace
