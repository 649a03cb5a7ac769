#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string_view>

// The checks that end every budgeted benchmark. Each fails the benchmark (which fails the program)
// with a message naming `what` was measured, and says whether it passed, so a caller can stop.

// Steady code allocates nothing: any heap allocation is a missed budget.
bool CheckNoAllocations(benchmark::State& state, std::uint64_t allocations, std::string_view what);

// `measured` and `budget` are both in `unit` ("us", "ms", "x").
bool CheckTime(benchmark::State& state, double measured, double budget, std::string_view what,
               std::string_view unit = "us");

// No allocations first (a frame that allocates is wrong however fast), then the time.
bool CheckBudget(benchmark::State& state, double measured, double budget, std::uint64_t allocations,
                 std::string_view what, std::string_view unit = "us");
