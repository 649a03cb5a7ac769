#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Everything the command line can set.
struct Options {
    bool Headless = false;
    // Frames to run before exiting; 0 runs until the game quits.
    long Frames = 0;
    std::optional<std::uint32_t> Seed;
    std::optional<std::int64_t> LocalTimeTicks;
};

// Fills `options` from the command line; returns an exit code when the program should stop now
// (after --help, or on a bad option).
std::optional<int> ParseOptions(int argc, char** argv, Options& options);
