#include "App/Options.h"

#include "Platform/Core/Clock.h"

#include <CLI/CLI.hpp>
#include <charconv>

namespace {

// "KEY=VALUE" → (KEY, VALUE); the key may not be empty, the value may.
std::optional<std::pair<std::string, std::string>> SplitAssignment(const std::string& text) {
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0) {
        return std::nullopt;
    }
    return std::pair{text.substr(0, equals), text.substr(equals + 1)};
}

std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::string CheckTextPref(const std::string& text) {
    return SplitAssignment(text) ? std::string() : "expected KEY=TEXT";
}

std::string CheckIntPref(const std::string& text) {
    const auto assignment = SplitAssignment(text);
    return assignment && ParseInt(assignment->second) ? std::string()
                                                      : "expected KEY=N with a 32-bit integer N";
}

} // namespace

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
    app.add_option("--data-dir", options.DataDir,
                   "Folder of the preference store (default: $XDG_DATA_HOME/grove or ~/.local/share/grove)");
    options.AssetsDir = GROVE_DEFAULT_ASSETS;
    app.add_option("--assets", options.AssetsDir, "Folder of the game's assets")
        ->check(CLI::ExistingDirectory)
        ->capture_default_str();
    app.add_option("--language", options.Language,
                   "Language of the texts, e.g. en, tr, de, fr, es, it, nl, pl");
    app.add_option("--device-model", options.DeviceModel,
                   "Device model name (default: the machine's, or Desktop)");
    std::vector<std::string> textPrefs;
    std::vector<std::string> intPrefs;
    app.add_option("--pref", textPrefs, "KEY=TEXT written into the preference store before the start")
        ->check(CheckTextPref);
    app.add_option("--pref-int", intPrefs, "KEY=N written into the preference store before the start")
        ->check(CheckIntPref);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    }
    if (!localTime.empty()) {
        options.LocalTimeTicks = Platform::Clock::ParseLocalDateTime(localTime);
    }
    for (const std::string& text : textPrefs) {
        options.TextPrefs.push_back(*SplitAssignment(text));
    }
    for (const std::string& text : intPrefs) {
        const auto assignment = SplitAssignment(text);
        options.IntPrefs.emplace_back(assignment->first, *ParseInt(assignment->second));
    }
    return std::nullopt;
}
