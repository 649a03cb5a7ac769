#include "App/Runner.h"

#include "App/DataFolderSession.h"
#include "App/FailureExitCode.h"
#include "App/MainScene.h"
#include "App/ScriptedGame.h"
#include "App/Simulation.h"
#include "Platform/Ads/SecretText.h"
#include "Platform/Assets/AssetLoader.h"
#include "Platform/Backends/Headless/HeadlessBackend.h"
#ifdef GROVE_HAS_BACKEND_SDL
#include "Platform/Backends/Sdl/SdlBackend.h"
#include "Platform/Backends/Sdl/SdlLocales.h"
#endif
#include "Platform/Core/GameError.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Host/Host.h"
#include "Platform/Host/QuitSignals.h"
#include "Platform/Scripting/ScriptRunner.h"
#include "Platform/Storage/DataFolderFiles.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Source/Locals/Translator.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

// Tests and scripted runs play on the headless backend: every build has it.
#ifndef GROVE_HAS_BACKEND_HEADLESS
#error "grove needs the headless backend"
#endif

namespace {

// A headless run without --data-dir is a test or a script: it must never write into the player's
// own save, so it plays in a folder of its own.
std::filesystem::path FreshTemporaryDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "grove-headless-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw Platform::GameError("Could not make a temporary data folder from " + pattern);
    }
    return pattern;
}

bool UsesFreshDataDir(const Options& options) {
    return options.Headless && !options.DataDir;
}

// A line that the player or QA must see: in the log, and on the console also without --verbose.
void Tell(const Options& options, const std::string& text) {
    Platform::Log::Info(text);
    if (!options.Verbose) {
        std::cerr << "grove: " << text << '\n';
    }
}

std::filesystem::path DataDirFor(const Options& options) {
    if (options.DataDir) {
        return *options.DataDir;
    }
    return UsesFreshDataDir(options) ? FreshTemporaryDataDir() : Platform::PreferenceStore::DefaultDataDir();
}

std::unique_ptr<Platform::PreferenceStore> OpenStore(const std::filesystem::path& dataDir,
                                                     const Options& options) {
    auto store = Platform::PreferenceStore::Open(dataDir);
    if (UsesFreshDataDir(options)) {
        Tell(options, "A headless run without --data-dir saves into the fresh folder " + dataDir.string() +
                          ", not the player's");
    }
    for (const auto& [key, text] : options.TextPrefs) {
        store->SetString(key, text);
    }
    for (const auto& [key, value] : options.IntPrefs) {
        store->SetInt(key, value);
    }
    if (!store->Flush()) {
        throw Platform::GameError("The preferences given on the command line could not be written to " +
                                  store->File().string());
    }
    return store;
}

std::unique_ptr<Platform::AssetLoader> MakeAssetLoader(const Options& options) {
    const auto decodeMode = options.Headless ? Platform::AssetLoader::DecodeMode::HeaderOnly
                                             : Platform::AssetLoader::DecodeMode::Full;
    auto assets = std::make_unique<Platform::AssetLoader>(options.AssetsDir, decodeMode);
    MainScene::RegisterTypes(assets->Registry());
    return assets;
}

// --headless runs as fast as it can, with no window; without it the game opens its window.
std::unique_ptr<Platform::Backend> MakeBackend(const Options& options) {
    if (options.Headless) {
        return std::make_unique<Platform::HeadlessBackend>(1.0 / 30.0);
    }
#ifdef GROVE_HAS_BACKEND_SDL
    Platform::SdlBackendOptions window;
    if (options.WindowSize) {
        window.WindowSize = {options.WindowSize->first, options.WindowSize->second};
    }
    // A run that makes a picture is for looking at, not for playing: the full look on any GL.
    if (options.Screenshot) {
        window.SoftwareSamples = window.Samples;
    }
    auto backend = std::make_unique<Platform::SdlBackend>(window);
    // A player who did not ask for it would otherwise wait for a window that never shows.
    if (backend->Window().DrawnWhereNobodySees()) {
        const std::string warning = "No display was found, so the window is drawn offscreen where nobody "
                                    "sees it; Ctrl+C ends the game";
        Platform::Log::Warning(warning);
        if (!options.Verbose) {
            std::cerr << "grove: " << warning << '\n';
        }
    }
    return backend;
#else
    throw Platform::GameError(
        "This build of grove has no window (it was built without SDL): run it with --headless");
#endif
}

// Takes the ad key out of `options`: it moves on to the host.
Platform::HostOptions HostOptionsFor(Options& options) {
    Platform::HostOptions host;
    host.Seed = options.Seed.value_or(std::random_device{}());
    host.LocalTimeTicks = options.LocalTimeTicks;
    host.AdsMode = options.Ads;
    host.AdText = [](const std::string& key) { return Translator::Translate(key); };
    host.AdSdkKey = Platform::Ads::TakeSecret(options.AdKey);
    return host;
}

void SetUpDevice(const Options& options, Platform::Device& device) {
#ifdef GROVE_HAS_BACKEND_SDL
    if (!options.Headless) {
        // A player's run speaks the player's language; a headless run stays the same on every machine.
        device = Platform::Device::FromSystem(Platform::SdlPreferredLocales);
    }
#endif
    if (options.Language) {
        device.SetSystemLanguage(*options.Language);
    }
    if (options.DeviceModel) {
        device.SetModelName(*options.DeviceModel);
    }
}

// The player's own data folder, when one is found: a run in another folder must not replace the
// player's save with an output either.
std::optional<std::filesystem::path> PlayersDataFolder() {
    try {
        return Platform::PreferenceStore::DefaultDataDir();
    } catch (const Platform::GameError&) {
        return std::nullopt;
    }
}

// ---- scripted runs ----

bool Scripted(const Options& options) {
    return options.Script || options.DumpState;
}

// Plays the script (none: only the final dump) on the host's headless backend, frame by frame.
Platform::Host::Ending RunScripted(Platform::Host& host, const Options& options,
                                   const Platform::LogCapture& log) {
    auto* backend = dynamic_cast<Platform::HeadlessBackend*>(&host.Backend());
    if (backend == nullptr) {
        throw Platform::GameError("A scripted run needs the headless backend");
    }
    Platform::ScriptRunner runner(host, *backend, options.Script.value_or(Platform::Script{}), log);
    ScriptedGame::Attach(runner, host.Scene());
    if (const std::optional<std::filesystem::path> players = PlayersDataFolder()) {
        runner.Dump().KeepOffTheFilesOf(*players);
    }
    if (options.DumpState) {
        runner.SetFinalDump(*options.DumpState);
    }
    return runner.Run(options.Frames);
}

// A bot plays the run (`grove simulate`) on the host's headless backend.
Platform::Host::Ending RunSimulated(Platform::Host& host, const Options& options) {
    auto* backend = dynamic_cast<Platform::HeadlessBackend*>(&host.Backend());
    if (backend == nullptr) {
        throw Platform::GameError("A simulation needs the headless backend");
    }
    Simulation simulation(host, *backend, *options.Simulate, options.Seed.value_or(0),
                          options.LocalTimeTicks.value_or(0));
    return simulation.Run();
}

// The last frame as a PNG; a picture that cannot be written fails the run, though the game saved.
// The options checked the file against the data folder; it is checked again, since a link may
// have taken its place meanwhile.
void WriteScreenshot(Platform::Host& host, const std::filesystem::path& file,
                     const std::filesystem::path& dataDir) {
    const std::string failure = "The screenshot could not be written to " + file.string() + ": ";
    std::vector<std::filesystem::path> ownFolders{dataDir};
    if (const std::optional<std::filesystem::path> players = PlayersDataFolder()) {
        ownFolders.push_back(*players);
    }
    if (const std::optional<std::string> refusal =
            Platform::DataFolderFiles(ownFolders).WhyNotAnOutput(file)) {
        throw Platform::GameError(failure + *refusal);
    }
    try {
        host.LastFrame().WritePng(file);
    } catch (const std::exception& error) {
        throw Platform::GameError(failure + error.what());
    }
}

// A failure that ends the run: in the log file when there is one, and always on the console.
int Fail(const std::optional<DataFolderSession>& session, int exitCode, const char* message) {
    if (session) {
        Platform::Log::Error(message);
    }
    std::cerr << "grove: " << message << '\n';
    return exitCode;
}

} // namespace

int Run(Options& options) {
    // From here on closing the terminal, Ctrl+C or a polite kill quit the game as it quits itself.
    const Platform::QuitSignals quitSignals;
    // The data folder is locked and its log opened before the store, and both last until after the
    // store is closed and the catch below has logged a failure.
    std::optional<DataFolderSession> session;
    // A dump's log holds the lines since the start, up to the latest 10,000 of a long run (--frames
    // takes up to 2^31), and says how many it dropped.
    std::optional<Platform::LogCapture> scriptLog;
    if (Scripted(options)) {
        scriptLog.emplace(10000);
    }
    try {
        if (options.Simulate) {
            Simulation::MakeFolder(options.Simulate->Out);
        }
        const std::filesystem::path dataDir = DataDirFor(options);
        session.emplace(dataDir, options.Verbose);
        if (options.Simulate) {
            Simulation::ClearEarlierSave(dataDir);
        }
        Platform::Host host(MakeBackend(options), HostOptionsFor(options), OpenStore(dataDir, options),
                            MakeAssetLoader(options));
        SetUpDevice(options, host.Device());
        MainScene::Build(host.Scene());
        host.Start();
        const Platform::Host::Ending ending = options.Simulate ? RunSimulated(host, options)
                                              : scriptLog      ? RunScripted(host, options, *scriptLog)
                                                               : host.Run(options.Frames);
        if (options.Screenshot) {
            WriteScreenshot(host, *options.Screenshot, dataDir);
        }
        if (ending == Platform::Host::Ending::Saved) {
            return 0;
        }
        // The console says why itself: the log beside the save may be gone with its folder.
        if (!options.Verbose) {
            std::cerr << "grove: The progress of this session was NOT saved to "
                      << (dataDir / Platform::PreferenceStore::FileName).string() << ": "
                      << host.LostSaveReason() << '\n';
        }
        return 1;
    } catch (const std::exception& error) {
        return Fail(session, FailureExitCode(error), error.what());
    } catch (...) {
        return Fail(session, 1, "The run ended on a failure of unknown kind");
    }
}
