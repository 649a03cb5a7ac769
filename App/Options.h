#pragma once

#include "App/SimulateOptions.h"
#include "Platform/Ads/AdsMode.h"
#include "Platform/Device/Environment.h"
#include "Platform/Scripting/Script.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Everything the command line can set.
struct Options {
    bool Headless = false;
    // Frames to run before exiting; 0 runs until the game quits (a window's run only).
    long Frames = 0;
    // The most frames a run may ask for: over two years of play at 30 frames a second.
    static constexpr long MaxFrames = 2147483647;
    std::optional<std::uint32_t> Seed;
    std::optional<std::int64_t> LocalTimeTicks;
    // The preference store's folder; the player's data folder when not given.
    std::optional<std::filesystem::path> DataDir;
    std::filesystem::path AssetsDir;
    // Overrides the system language ("de", "pt_BR"); any language code, the table picks English for
    // those it lacks.
    std::optional<std::string> Language;
    // Overrides the device model name that the game reports.
    std::optional<std::string> DeviceModel;
    // Written and flushed into the preference store before the scene starts.
    std::vector<std::pair<std::string, std::string>> TextPrefs;
    std::vector<std::pair<std::string, int>> IntPrefs;
    // The log on the console too, not only in the data folder's log file.
    bool Verbose = false;
    // --script, read and checked while parsing, so that a bad line stops the run before anything
    // is written; --dump-state, the file of the last frame's state dump. Headless runs only.
    std::optional<Platform::Script> Script;
    std::optional<std::filesystem::path> DumpState;
    // --screenshot: the last frame drawn, written as PNG when the run ends.
    std::optional<std::filesystem::path> Screenshot;
    // --window-size: the window's size in points (the window's runs only).
    std::optional<std::pair<int, int>> WindowSize;
    // --ads: the desktop's local ad networks, or scripted ones (tests, `ads` script commands).
    Platform::Ads::AdsMode Ads = Platform::Ads::AdsMode::Local;
    // --ad-key, else GROVE_AD_KEY: the secondary ad network's SDK key, a secret of the operator that
    // is never logged, saved or dumped; empty when neither is set. Checked by the network, which
    // stays uninitialised with a malformed one. Held here only until Run moves it on to the host
    // (wiping what is left here); the parser's copy of the option's value is wiped as it is taken.
    std::string AdKey;
    // `grove simulate`: a bot plays instead of a script or a player.
    std::optional<SimulateOptions> Simulate;
};

// Exit code of a command line whose options are each readable but do not make a run together.
inline constexpr int RefusedOptionsExitCode = 2;

// Fills `options` from the command line and checks every option, so that nothing is written before
// a refusal. Returns an exit code when the program should stop now: 0 after --help, CLI11's own code
// for a value that an option refuses (--frames -3, --language german), RefusedOptionsExitCode for
// options that do not go together (--headless without --frames) and for a script that cannot be
// read ("FILE:LINE: reason") or an --ads that is neither local nor scripted. Messages go to `out`
// and `err`; GROVE_AD_KEY is read from `environment`.
std::optional<int> ParseOptions(int argc, char** argv, Options& options, std::ostream& out, std::ostream& err,
                                const Platform::Environment& environment = Platform::Environment::Process());
std::optional<int> ParseOptions(int argc, char** argv, Options& options);

// Why these options cannot make a run, or nothing when they can.
std::optional<std::string> RefusalOf(const Options& options);
