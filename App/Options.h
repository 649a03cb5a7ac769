#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Everything the command line can set.
struct Options {
    bool Headless = false;
    // Frames to run before exiting; 0 runs until the game quits.
    long Frames = 0;
    std::optional<std::uint32_t> Seed;
    std::optional<std::int64_t> LocalTimeTicks;
    // The preference store's folder; the player's data folder when not given.
    std::optional<std::filesystem::path> DataDir;
    std::filesystem::path AssetsDir;
    // Overrides the system language ("de", "tr_TR").
    std::optional<std::string> Language;
    // Overrides the device model name that the game reports.
    std::optional<std::string> DeviceModel;
    // Written and flushed into the preference store before the scene starts.
    std::vector<std::pair<std::string, std::string>> TextPrefs;
    std::vector<std::pair<std::string, int>> IntPrefs;
};

// Fills `options` from the command line; returns an exit code when the program should stop now
// (after --help, or on a bad option).
std::optional<int> ParseOptions(int argc, char** argv, Options& options);
