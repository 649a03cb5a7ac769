/*
 * Turns the command line of `grove simulate` into the Options that Run then plays. Option values
 * arrive as text, and small check functions refuse a bad one with a message before it is
 * converted. After a parse that succeeds, the same text is converted without a second check, so a
 * check and its conversion must accept the same values. The result forces a headless run that
 * saves under the output folder. A returned number is an exit code that ends the program; nothing
 * returned means the run can start.
 */
#include "App/SimulateOptions.h"

#include "App/OptionRules.h"
#include "App/Options.h"
#include "App/Simulation.h"
#include "Platform/Core/Clock.h"
#include "Platform/Core/Text.h"
#include "Platform/Device/WhyNotAFolder.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <map>
#include <string_view>
#include <unistd.h>

namespace {

// A run of more than a year is no economy a designer tunes, and its frames would not fit a script.
constexpr double MaxHours = 24.0 * 366;

// "N:MIN": N sessions a day of MIN minutes each, which must leave time away in the day.
std::optional<std::pair<int, int>> ParseSessions(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos) {
        return std::nullopt;
    }
    const auto count = Platform::ParseWhole<int>(text.substr(0, colon));
    const auto minutes = Platform::ParseWhole<int>(text.substr(colon + 1));
    // The product is widened to long before the multiplication, so two large counts are not
    // multiplied as int. A day filled exactly is refused too: 48:30 gives 1440, while 3:10 gives
    // 30 and passes.
    if (!count || !minutes || *count < 1 || *minutes < 1 || *count * static_cast<long>(*minutes) >= 24 * 60) {
        return std::nullopt;
    }
    return std::pair{*count, *minutes};
}

// Like the other checks here, it returns an empty string to accept and otherwise the text of the
// refusal. The text is parsed again only to tell which rule it broke.
std::string CheckSessions(const std::string& text) {
    if (ParseSessions(text)) {
        return {};
    }
    const auto colon = text.find(':');
    const auto count =
        colon != std::string::npos ? Platform::ParseWhole<int>(text.substr(0, colon)) : std::nullopt;
    const auto minutes =
        colon != std::string::npos ? Platform::ParseWhole<int>(text.substr(colon + 1)) : std::nullopt;
    if (!count || !minutes) {
        return "expected SESSIONS:MINUTES a day in whole numbers, such as 3:10, not \"" + text + "\"";
    }
    if (*count < 1 || *minutes < 1) {
        return "expected at least one session a day of at least one minute, not " + text;
    }
    // Only a pair of positive numbers that fills the day gets this far, such as 48:30.
    return std::to_string(*count) + " sessions of " + std::to_string(*minutes) +
           " minutes leave no time away in a day of 1440 minutes";
}

std::string CheckHours(const std::string& text) {
    const auto hours = Platform::ParseWhole<double>(text);
    // The limit is 8784 hours and is itself allowed; the cast to int prints it without decimals.
    return hours && *hours > 0 && *hours <= MaxHours
               ? std::string()
               : "expected game hours above 0, at most " + std::to_string(static_cast<int>(MaxHours));
}

std::string CheckBot(const std::string& text) {
    return text == "idle" || text == "casual" || text == "greedy"
               ? std::string()
               : "expected idle, casual or greedy, not \"" + text + "\"";
}

// The folder, or the nearest one above it that exists (the rest is made at the start), must take
// new files.
std::string CheckOutFolder(const std::string& text) {
    if (text.empty()) {
        return "may not be empty";
    }
    std::error_code error;
    std::filesystem::path nearest = std::filesystem::absolute(text, error);
    // Climbs until something exists or only the root is left: for /tmp/a/b with just /tmp present,
    // it stops at /tmp. An existing file also ends the climb, and the next test refuses it.
    while (!std::filesystem::exists(nearest, error) && nearest.has_relative_path()) {
        nearest = nearest.parent_path();
    }
    if (!std::filesystem::is_directory(nearest, error)) {
        return nearest.string() + " is no folder";
    }
    // Making an entry in a folder takes both write and search permission on it.
    if (::access(nearest.c_str(), W_OK | X_OK) != 0) {
        return nearest.string() + " cannot take files: " + std::strerror(errno);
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
    // Reached only by a value outside the enumerators, so that the function still returns a
    // string.
    return "idle";
}

// Only the first argument counts, so an option placed before the word does not select this mode.
bool AsksToSimulate(int argc, char** argv) {
    return argc > 1 && std::string_view(argv[1]) == "simulate";
}

// Expects "simulate" as argv[1], as AsksToSimulate finds it. Apart from the default AssetsDir and
// a given --assets, `options` stays untouched until parsing and the seed check have succeeded.
std::optional<int> ParseSimulateOptions(int argc, char** argv, Options& options, std::ostream& out,
                                        std::ostream& err) {
    CLI::App app{"Plays the game headless with a bot at full speed and writes how the forest grows.",
                 "grove simulate"};
    app.footer("Exit codes:\n"
               "  0    done, also when stopped by Ctrl+C (summary.json says \"interrupted\")\n"
               "  1    a failure while running: a file of the run that cannot be written, a folder that\n"
               "       another grove holds\n"
               "  104  a value of the wrong kind (--seed -5)\n"
               "  105  a value that its option refuses (--hours 0, --sessions 48:30, --out over a file)\n"
               "  106  a required option missing; 109 an unknown one");
    SimulateOptions simulate;
    // These names must match those in CheckBot and BotName: a name that the check accepts but this
    // map lacks would make the lookup below throw outside the try.
    const std::map<std::string, SimulateOptions::Bot> bots{{"idle", SimulateOptions::Bot::Idle},
                                                           {"casual", SimulateOptions::Bot::Casual},
                                                           {"greedy", SimulateOptions::Bot::Greedy}};
    std::string bot;
    app.add_option("--bot", bot,
                   "idle never touches; casual merges now and then and buys the cheapest tree; greedy "
                   "merges, boosts and buys at once")
        ->required()
        ->type_name("idle|casual|greedy")
        ->check(CheckBot);
    std::string hours;
    app.add_option("--hours", hours, "Game hours to play (time away included)")
        ->required()
        ->type_name("H")
        ->check(CheckHours);
    // Required because Run draws a random seed when none is set, and the run could not be repeated
    // from its command line.
    std::string seed;
    app.add_option("--seed", seed, "Seed of the game's random numbers")->required()->type_name("UINT");
    std::string outFolder;
    app.add_option("--out", outFolder,
                   "Folder of timeline.csv, levels.csv, actions.script, summary.json and the run's save/")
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
        ->check(CLI::ExistingDirectory.description(""))
        ->type_name("DIR")
        ->capture_default_str();
    app.add_flag("--quiet", simulate.Quiet, "No progress bar on the console");
    try {
        // Skips the program's name, so "simulate" stands in its place and is not read as an
        // argument. A request for help also arrives as a ParseError, with exit code 0.
        app.parse(argc - 1, argv + 1);
    } catch (const CLI::ParseError& error) {
        return app.exit(error, out, err);
    }
    // Checked after the parse instead of through check(), which would end with 105; a
    // ConversionError gives the 104 that the footer promises.
    if (const std::string problem = OptionRules::WhyNotASeed(seed); !problem.empty()) {
        return app.exit(CLI::ConversionError("--seed: " + problem), out, err);
    }
    options.Seed = OptionRules::ParseSeed(seed);
    options.LocalTimeTicks = Platform::Clock::ParseLocalDateTime(localTime);
    // RunSimulated throws on any backend but the headless one.
    options.Headless = true;
    simulate.Player = bots.at(bot);
    simulate.Hours = *Platform::ParseWhole<double>(hours);
    simulate.Out = outFolder;
    // With a data folder set, Run does not make a temporary one, and the save stays with the run's
    // other output.
    options.DataDir = Simulation::SaveFolder(simulate.Out);
    if (!sessions.empty()) {
        simulate.Sessions = ParseSessions(sessions);
    }
    // Set last, once `simulate` is complete: its presence is what makes Run let the bot play.
    options.Simulate = simulate;
    return std::nullopt;
}
