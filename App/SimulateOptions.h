#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>

struct Options;

// What `grove simulate` plays: which bot, how long, with which seed, and where its files go.
struct SimulateOptions {
    enum class Bot { Idle, Casual, Greedy };
    Bot Player = Bot::Idle;
    double Hours = 1;
    std::filesystem::path Out;
    // Sessions a day and minutes a session; none: plays without a break.
    std::optional<std::pair<int, int>> Sessions;
    bool Quiet = false;

    static std::string BotName(Bot bot);
    // The local date-time a run starts at unless --local-time says otherwise: runs repeat exactly.
    static constexpr const char* DefaultStart = "2027-01-04T09:00:00";
};

// Whether the command line asks for `grove simulate`.
bool AsksToSimulate(int argc, char** argv);
// Fills `options` (headless, the seed, the start) and its Simulate from `grove simulate ...`; an
// exit code when the program should stop now, as ParseOptions.
std::optional<int> ParseSimulateOptions(int argc, char** argv, Options& options, std::ostream& out,
                                        std::ostream& err);
