#include "App/SimulateOptions.h"

#include "App/OptionRules.h"
#include "App/Options.h"
#include "App/Simulation.h"
#include "Platform/Core/Clock.h"
#include "Platform/Core/Text.h"
#include "Platform/Device/WhyNotAFolder.h"

#include <CLI/CLI.hpp>
#include <map>
#include <string_view>

namespace {

// A run of more than a year is no economy a designer tunes, and its frames would not fit a script.
constexpr double MaxHours = 24.0 * 366;

// "N:MIN": N sessions a day of MIN minutes each, which must fit the day.
std::optional<std::pair<int, int>> ParseSessions(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos) {
        return std::nullopt;
    }
    const auto count = Platform::ParseWhole<int>(text.substr(0, colon));
    const auto minutes = Platform::ParseWhole<int>(text.substr(colon + 1));
    if (!count || !minutes || *count < 1 || *minutes < 1 || *count * static_cast<long>(*minutes) >= 24 * 60) {
        return std::nullopt;
    }
    return std::pair{*count, *minutes};
}

std::string CheckSessions(const std::string& text) {
    return ParseSessions(text) ? std::string()
                               : "expected SESSIONS:MINUTES a day, such as 3:10, that leave time away";
}

std::string CheckHours(const std::string& text) {
    const auto hours = Platform::ParseWhole<double>(text);
    return hours && *hours > 0 && *hours <= MaxHours
               ? std::string()
               : "expected game hours above 0, at most " + std::to_string(static_cast<int>(MaxHours));
}

std::string CheckOutFolder(const std::string& text) {
    if (text.empty()) {
        return "may not be empty";
    }
    const std::filesystem::path folder(text);
    std::error_code error;
    if (std::filesystem::exists(folder, error) && !std::filesystem::is_directory(folder, error)) {
        return text + " is no folder";
    }
    return {};
}

} // namespace

std::string SimulateOptions::BotName(Bot bot) {
    switch (bot) {
    case Bot::Idle:
        return "idle";
    case Bot::Casual:
        return "casual";
    case Bot::Greedy:
        return "greedy";
    }
    return "idle";
}

bool AsksToSimulate(int argc, char** argv) {
    return argc > 1 && std::string_view(argv[1]) == "simulate";
}

std::optional<int> ParseSimulateOptions(int argc, char** argv, Options& options, std::ostream& out,
                                        std::ostream& err) {
    CLI::App app{"Plays the game headless with a bot at full speed and writes how the forest grows.",
                 "grove simulate"};
    SimulateOptions simulate;
    const std::map<std::string, SimulateOptions::Bot> bots{{"idle", SimulateOptions::Bot::Idle},
                                                           {"casual", SimulateOptions::Bot::Casual},
                                                           {"greedy", SimulateOptions::Bot::Greedy}};
    std::string bot;
    app.add_option("--bot", bot,
                   "idle never touches; casual merges now and then and buys the cheapest tree; greedy "
                   "merges, boosts and buys at once")
        ->required()
        ->type_name("idle|casual|greedy")
        ->check(CLI::IsMember({"idle", "casual", "greedy"}));
    std::string hours;
    app.add_option("--hours", hours, "Game hours to play (time away included)")
        ->required()
        ->type_name("H")
        ->check(CheckHours);
    std::string seed;
    app.add_option("--seed", seed, "Seed of the game's random numbers")->required()->type_name("UINT");
    std::string outFolder;
    app.add_option("--out", outFolder, "Folder of timeline.csv, levels.csv, actions.script, summary.json and the run's save/")
        ->required()
        ->type_name("DIR")
        ->check(CheckOutFolder);
    std::string sessions;
    app.add_option("--sessions", sessions, "SESSIONS:MINUTES a day, away between them (default: no break)")
        ->type_name("N:MIN")
        ->check(CheckSessions);
    std::string localTime = SimulateOptions::DefaultStart;
    app.add_option("--local-time", localTime, "Local date-time at start, YYYY-MM-DDTHH:MM:SS")
        ->check(OptionRules::WhyNotALocalTime)
        ->capture_default_str();
    options.AssetsDir = GROVE_DEFAULT_ASSETS;
    app.add_option("--assets", options.AssetsDir, "Folder of the game's assets")
        ->check(CLI::ExistingDirectory)
        ->capture_default_str();
    app.add_flag("--quiet", simulate.Quiet, "No progress bar on the console");
    try {
        app.parse(argc - 1, argv + 1);
    } catch (const CLI::ParseError& error) {
        return app.exit(error, out, err);
    }
    if (const std::string problem = OptionRules::WhyNotASeed(seed); !problem.empty()) {
        return app.exit(CLI::ConversionError("--seed: " + problem), out, err);
    }
    options.Seed = OptionRules::ParseSeed(seed);
    options.LocalTimeTicks = Platform::Clock::ParseLocalDateTime(localTime);
    options.Headless = true;
    simulate.Player = bots.at(bot);
    simulate.Hours = *Platform::ParseWhole<double>(hours);
    simulate.Out = outFolder;
    options.DataDir = Simulation::SaveFolder(simulate.Out);
    if (!sessions.empty()) {
        simulate.Sessions = ParseSessions(sessions);
    }
    options.Simulate = simulate;
    return std::nullopt;
}
