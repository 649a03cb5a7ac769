#include "App/Options.h"

#include "App/OptionRules.h"

#include "Platform/Ads/SecretText.h"
#include "Platform/Core/Clock.h"
#include "Platform/Core/Text.h"
#include "Platform/Device/Screen.h"
#include "Platform/Device/WhyNotAFolder.h"
#include "Platform/Scripting/ScriptError.h"
#include "Platform/Storage/DataFolderFiles.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace {

// "KEY=VALUE" → (KEY, VALUE); the key may not be empty, the value may.
std::optional<std::pair<std::string, std::string>> SplitAssignment(const std::string& text) {
    // The first '=' splits, so a value may hold more of them: "a=b=c" gives ("a", "b=c"), and "a="
    // gives ("a", "").
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0) {
        return std::nullopt;
    }
    return std::pair{text.substr(0, equals), text.substr(equals + 1)};
}

// Shared by CheckIntPref and the conversion after the parse, so that a number which passes the
// check also converts.
std::optional<int> ParseInt(const std::string& text) {
    return Platform::ParseWhole<int>(text, Platform::Sign::Minus);
}

// Like the other checks here, follows CLI11's convention for validators: an empty string accepts
// the value, any other text refuses it and becomes the error message.
std::string CheckTextPref(const std::string& text) {
    return SplitAssignment(text) ? std::string() : "expected KEY=TEXT";
}

std::string CheckIntPref(const std::string& text) {
    const auto assignment = SplitAssignment(text);
    return assignment && ParseInt(assignment->second) ? std::string()
                                                      : "expected KEY=N with a 32-bit integer N";
}

// A whole number of frames that the loop can count; CLI11's own range check would take "1.5" and
// name a bound some 300 digits long.
std::string CheckFrames(const std::string& text) {
    const std::optional<long> frames = Platform::ParseWhole<long>(text);
    // The bound itself is allowed: 2147483647 passes and 2147483648 is refused.
    if (!frames || *frames > Options::MaxFrames) {
        return "expected a whole number of frames from 0 to " + std::to_string(Options::MaxFrames) +
               " (0: until the game quits, which a headless run never does)";
    }
    return {};
}

std::string CheckNotEmpty(const std::string& text) {
    return text.empty() ? "may not be empty" : std::string();
}

// A file that the end of the run can write: its folder exists and it is no folder itself.
std::string CheckFileCanBeMade(const std::string& text) {
    if (text.empty()) {
        return "may not be empty";
    }
    const std::filesystem::path file(text);
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    if (const std::optional<std::string> notAFolder = Platform::WhyNotAFolder(folder)) {
        return "the folder " + folder.string() + " " + *notAFolder;
    }
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) {
        return text + " is a folder";
    }
    return {};
}

// A PNG file that can be made: its name ends in .png and its folder exists, checked before anything
// runs rather than after a whole session.
std::string CheckScreenshot(const std::string& text) {
    const std::filesystem::path file(text);
    std::string extension = file.extension().string();
    // Lower-cased in a copy, so "SHOT.PNG" is accepted and the name itself keeps its case. The
    // lambda takes unsigned char because tolower is undefined for negative values other than EOF.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // A bare ".png" is refused too: the standard library counts a leading dot as part of the stem,
    // which leaves the extension empty.
    if (extension != ".png" || file.stem().empty()) {
        return "expected a file name ending in .png, not \"" + text + "\"";
    }
    return CheckFileCanBeMade(text);
}

std::filesystem::path FolderAsWritten(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::path normal = std::filesystem::absolute(folder, ignored).lexically_normal();
    return normal.has_filename() ? normal : normal.parent_path();
}

// The dump is checked as the screenshot is, before the whole run plays; its folder may also be the
// data folder, which the run makes before its first frame.
std::string CheckDumpFile(const Options& options) {
    if (!options.DumpState) {
        return {};
    }
    const std::filesystem::path& file = *options.DumpState;
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    if (options.DataDir && FolderAsWritten(folder) == FolderAsWritten(*options.DataDir)) {
        std::error_code error;
        return std::filesystem::is_directory(file, error) ? file.string() + " is a folder" : std::string();
    }
    return CheckFileCanBeMade(file.string());
}

// Why an output that the options name would replace one of a data folder's own files.
std::string CheckOutputIsNotTheGames(const Platform::DataFolderFiles& files,
                                     const std::optional<std::filesystem::path>& file) {
    return file ? files.WhyNotAnOutput(*file).value_or("") : std::string();
}

// Every dump that the script writes, checked as --dump-state is, before anything is written.
std::optional<std::string> RefusedScriptDump(const Options& options, const Platform::DataFolderFiles& files) {
    if (!options.Script) {
        return std::nullopt;
    }
    for (const Platform::ScriptCommand& command : options.Script->Commands()) {
        if (command.Type != Platform::ScriptCommand::Kind::Dump) {
            continue;
        }
        if (const std::optional<std::string> refusal = files.WhyNotAnOutput(command.Text)) {
            return Platform::ScriptError(options.Script->File(), command.Line, "dump: " + *refusal).what();
        }
    }
    return std::nullopt;
}

// "WIDTHxHEIGHT" in points, each within what a screen can be.
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text) {
    // Splits at the first lower-case x: "540x960" gives 540 and 960. In "5x4x3" the height's text
    // would be "4x3", which is no whole number, so the whole size is refused.
    const auto cross = text.find('x');
    if (cross == std::string::npos) {
        return std::nullopt;
    }
    const auto width = Platform::ParseWhole<int>(text.substr(0, cross));
    const auto height = Platform::ParseWhole<int>(text.substr(cross + 1));
    const auto fits = [](const std::optional<int>& side) {
        return side && *side >= 1 && *side <= Platform::Screen::MaxDimension;
    };
    // A side that could not be read and one out of range fail alike, so both optionals hold a
    // value when they are dereferenced below.
    if (!fits(width) || !fits(height)) {
        return std::nullopt;
    }
    return std::pair{*width, *height};
}

std::string CheckWindowSize(const std::string& text) {
    return ParseWindowSize(text) ? std::string()
                                 : "expected WIDTHxHEIGHT in points, each from 1 to " +
                                       std::to_string(Platform::Screen::MaxDimension) + ", such as 540x960";
}

// Whether the run ends without a player to close it. Only a script with a quit counts: one without
// would leave a headless run going for ever once its last command has run.
bool EndsByItself(const Options& options) {
    return options.Frames > 0 || (options.Script && options.Script->Quits());
}

// A secret option's value moved out of the parser's own copy, which is wiped: the option keeps
// none for the rest of the parse, and none is freed unwiped when the parser goes.
CLI::Validator TakingSecretInto(std::string& into) {
    // The validator keeps a reference to `into`, which must therefore outlive the parse. It
    // accepts any value; the key's form is not judged here.
    return CLI::Validator(
        [&into](std::string& value) {
            // Wipes a key already held, as when --ad-key is given twice, before the assignment
            // replaces it.
            Platform::Ads::WipeSecret(into);
            into = Platform::Ads::TakeSecret(value);
            return std::string();
        },
        "");
}

// GROVE_AD_KEY when --ad-key gave no key; the copy read from the environment is wiped.
void TakeAdKeyFromVariableUnlessGiven(std::string& key, const Platform::Environment& environment) {
    // An empty key counts as none given. When there is one, the variable is not even read.
    if (!key.empty()) {
        return;
    }
    if (std::optional<std::string> variable = environment.Get("GROVE_AD_KEY")) {
        key = Platform::Ads::TakeSecret(*variable);
    }
}

} // namespace

// Rules are tried in order and only the first broken one is reported: a headless run with
// --window-size but neither frames nor a script hears about the frames first.
std::optional<std::string> RefusalOf(const Options& options) {
    if (options.Headless && !EndsByItself(options)) {
        return "a headless run needs --frames N (N >= 1) or a --script that quits";
    }
    // The window's backend takes no scripted pointer yet, and its runs are paced for a player.
    if (!options.Headless && (options.Script || options.DumpState)) {
        return "--script and --dump-state need --headless";
    }
    // Goes one way only: --ads scripted without a script, or with one that has no ads commands, is
    // not refused.
    if (options.Script && options.Script->UsesAds() && options.Ads != Platform::Ads::AdsMode::Scripted) {
        return "the script's ads commands need --ads scripted";
    }
    // Only the window's backend is given this size, so a headless run would otherwise ignore the
    // option silently.
    if (options.Headless && options.WindowSize) {
        return "--window-size needs the window (a run without --headless)";
    }
    return std::nullopt;
}

std::optional<int> ParseOptions(int argc, char** argv, Options& options, std::ostream& out, std::ostream& err,
                                const Platform::Environment& environment) {
    CLI::App app{"Grove: grow a forest, merge trees, earn gold.", "grove"};
    app.footer("Exit codes:\n"
               "  0    done\n"
               "  1    a failure while running: a save that could not be written, a data folder that\n"
               "       another grove holds or that cannot be used\n"
               "  2    options that do not go together, a script that is no regular file of at most\n"
               "       16 MiB, a script line that cannot be read or a command of it that cannot be\n"
               "       carried out (FILE:LINE: reason)\n"
               "  104  a value of the wrong kind (--seed -5, --seed 1.5)\n"
               "  105  a value that its option refuses (--frames -3, --language german, a\n"
               "       --dump-state or --screenshot over the data folder's own files)\n"
               "  109  an unknown option; CLI11's other codes for a command line it cannot read\n"
               "\n"
               "grove simulate --help: a bot plays headless at full speed and writes how the forest grows.");
    app.add_flag("--headless", options.Headless, "Run without a window (tests and scripted runs)");
    app.add_option("--frames", options.Frames, "Run this many frames, then exit")->check(CheckFrames);
    // Read as text: the page's address takes the seed by the same rule, and CLI11's own reading
    // would take 0x10 and read 010 as octal.
    std::optional<std::string> seed;
    app.add_option("--seed", seed, "Seed of the random number generator, for runs that repeat exactly")
        ->type_name("UINT");
    std::string localTime;
    app.add_option("--local-time", localTime, "Local date-time at start, YYYY-MM-DDTHH:MM:SS (default: now)")
        ->check(OptionRules::WhyNotALocalTime);
    app.add_option("--data-dir", options.DataDir,
                   "Folder of the preference store and the log (default: $XDG_DATA_HOME/grove or "
                   "~/.local/share/grove)")
        ->check(CheckNotEmpty);
    options.AssetsDir = GROVE_DEFAULT_ASSETS;
    app.add_option("--assets", options.AssetsDir, "Folder of the game's assets")
        ->check(CLI::ExistingDirectory.description(""))
        ->type_name("DIR")
        ->capture_default_str();
    app.add_option("--language", options.Language,
                   "Language code of the system, e.g. en, de or pt_BR; the texts are in en, tr, de, fr, "
                   "es, it, nl or pl, and in English for the others")
        ->check(OptionRules::WhyNotALanguage);
    app.add_option("--device-model", options.DeviceModel,
                   "Device model name (default: the machine's, or Desktop)")
        ->check(CheckNotEmpty);
    std::vector<std::string> textPrefs;
    std::vector<std::string> intPrefs;
    app.add_option("--pref", textPrefs, "KEY=TEXT written into the preference store before the start")
        ->check(CheckTextPref);
    app.add_option("--pref-int", intPrefs, "KEY=N written into the preference store before the start")
        ->check(CheckIntPref);
    app.add_flag("--verbose", options.Verbose, "Write the log on the console too");
    std::string scriptFile;
    app.add_option("--script", scriptFile, "Play the commands of this file (headless runs)")
        ->check(CheckNotEmpty);
    app.add_option("--dump-state", options.DumpState,
                   "Write the last frame's state to this JSON file in an existing folder or the data "
                   "folder (headless runs)")
        ->check(CheckNotEmpty);
    app.add_option("--screenshot", options.Screenshot,
                   "When the run ends, write the last frame drawn to this .png file in an existing folder "
                   "(with SDL_VIDEODRIVER=offscreen no display is needed)")
        ->check(CheckScreenshot);
    std::string windowSize;
    app.add_option("--window-size", windowSize,
                   "The window's size in points, WIDTHxHEIGHT (default: 540x960)")
        ->check(CheckWindowSize);
    std::string ads = "local";
    app.add_option("--ads", ads,
                   "Ad networks: local (the desktop's own full-screen videos) or scripted "
                   "(driven by the script's ads commands)")
        ->capture_default_str();
    app.add_option("--ad-key",
                   "SDK key of the secondary ad network, 86 letters, digits, - or _ (default: $GROVE_AD_KEY; "
                   "prefer the variable, which other users cannot read from the process list)")
        ->type_name("KEY")
        ->transform(TakingSecretInto(options.AdKey));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error, out, err);
    }
    // A seed of the wrong kind keeps CLI11's code for one (104).
    if (seed) {
        if (const std::string problem = OptionRules::WhyNotASeed(*seed); !problem.empty()) {
            return app.exit(CLI::ConversionError("--seed: " + problem), out, err);
        }
        options.Seed = OptionRules::ParseSeed(*seed);
    }
    // Checks that involve --data-dir, made once every option is read; the exit codes are those of
    // the options' own checks. An output may replace neither the files of the run's data folder nor
    // those of the player's own (a headless run without --data-dir plays in a fresh folder that no
    // path can name yet).
    const Platform::DataFolderFiles dataFolder =
        Platform::DataFolderFiles::OfRunAndPlayer(options.DataDir, environment);
    for (std::string problem :
         {CheckDumpFile(options), CheckOutputIsNotTheGames(dataFolder, options.DumpState)}) {
        if (!problem.empty()) {
            return app.exit(CLI::ValidationError("--dump-state", problem), out, err);
        }
    }
    if (const std::string problem = CheckOutputIsNotTheGames(dataFolder, options.Screenshot);
        !problem.empty()) {
        return app.exit(CLI::ValidationError("--screenshot", problem), out, err);
    }
    TakeAdKeyFromVariableUnlessGiven(options.AdKey, environment);
    if (const std::string problem = OptionRules::WhyNotAnAdsMode(ads); !problem.empty()) {
        err << "grove: --ads " << problem << '\n';
        return RefusedOptionsExitCode;
    }
    options.Ads = *OptionRules::ParseAdsMode(ads);
    if (!windowSize.empty()) {
        options.WindowSize = ParseWindowSize(windowSize);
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
    if (!scriptFile.empty()) {
        try {
            options.Script = Platform::Script::Read(scriptFile);
        } catch (const Platform::ScriptError& error) {
            err << "grove: " << error.what() << '\n';
            return RefusedOptionsExitCode;
        }
    }
    if (const std::optional<std::string> refusal = RefusedScriptDump(options, dataFolder)) {
        err << "grove: " << *refusal << '\n';
        return RefusedOptionsExitCode;
    }
    if (const std::optional<std::string> refusal = RefusalOf(options)) {
        err << "grove: " << *refusal << '\n';
        return RefusedOptionsExitCode;
    }
    return std::nullopt;
}

// Uses the process's own environment through the default argument.
std::optional<int> ParseOptions(int argc, char** argv, Options& options) {
    return ParseOptions(argc, argv, options, std::cout, std::cerr);
}
