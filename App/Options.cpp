#include "App/Options.h"

#include "Platform/Core/Clock.h"

#include <CLI/CLI.hpp>

std::optional<int> ParseOptions(int argc, char** argv, Options& options) {
    CLI::App app{"Grove: grow a forest, merge trees, earn gold.", "grove"};
    app.add_flag("--headless", options.Headless, "Run without a window (tests and scripted runs)");
    app.add_option("--frames", options.Frames, "Run this many frames, then exit")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--seed", options.Seed,
                   "Seed of the random number generator, for runs that repeat exactly");
    std::string localTime;
    app.add_option("--local-time", localTime, "Local date-time at start, YYYY-MM-DDTHH:MM:SS (default: now)")
        ->check([](const std::string& text) {
            return Platform::Clock::ParseLocalDateTime(text) ? std::string() : "expected YYYY-MM-DDTHH:MM:SS";
        });
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    }
    if (!localTime.empty()) {
        options.LocalTimeTicks = Platform::Clock::ParseLocalDateTime(localTime);
    }
    return std::nullopt;
}
