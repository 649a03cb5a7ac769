/*
 * Turns a missed budget into a failed benchmark whose message holds the measured figure and its
 * limit. A passing check leaves the state untouched.
 */
#include "Bench/Support/Budget.h"

#include <string>

bool CheckNoAllocations(benchmark::State& state, std::uint64_t allocations, std::string_view what) {
    if (allocations == 0) {
        return true;
    }
    // With 3 allocations in 100 iterations the text ends "allocated 3 times in 100 iterations
    // (budget 0)".
    const std::string message = std::string(what) + " allocated " + std::to_string(allocations) +
                                " times in " + std::to_string(state.iterations()) + " iterations (budget 0)";
    state.SkipWithError(message.c_str());
    return false;
}

bool CheckTime(benchmark::State& state, double measured, double budget, std::string_view what,
               std::string_view unit) {
    // The limit is inclusive, and a NaN measurement compares false and so fails.
    if (measured <= budget) {
        return true;
    }
    // Appended piece by piece: GCC 12 in Release warns falsely about " " + std::string.
    std::string message(what);
    message.append(" takes ").append(std::to_string(measured)).append(" ").append(unit);
    message.append(" (budget ").append(std::to_string(budget)).append(" ").append(unit).append(")");
    state.SkipWithError(message.c_str());
    return false;
}

bool CheckBudget(benchmark::State& state, double measured, double budget, std::uint64_t allocations,
                 std::string_view what, std::string_view unit) {
    // The && skips the time check once allocations have failed, so only one error is raised.
    return CheckNoAllocations(state, allocations, what) && CheckTime(state, measured, budget, what, unit);
}
