#include "Bench/Support/Budget.h"

#include <string>

bool CheckNoAllocations(benchmark::State& state, std::uint64_t allocations, std::string_view what) {
    if (allocations == 0) {
        return true;
    }
    const std::string message = std::string(what) + " allocated " + std::to_string(allocations) +
                                " times in " + std::to_string(state.iterations()) + " iterations (budget 0)";
    state.SkipWithError(message.c_str());
    return false;
}

bool CheckTime(benchmark::State& state, double measured, double budget, std::string_view what,
               std::string_view unit) {
    if (measured <= budget) {
        return true;
    }
    const std::string in = " " + std::string(unit);
    const std::string message = std::string(what) + " takes " + std::to_string(measured) + in + " (budget " +
                                std::to_string(budget) + in + ")";
    state.SkipWithError(message.c_str());
    return false;
}

bool CheckBudget(benchmark::State& state, double measured, double budget, std::uint64_t allocations,
                 std::string_view what, std::string_view unit) {
    return CheckNoAllocations(state, allocations, what) && CheckTime(state, measured, budget, what, unit);
}
