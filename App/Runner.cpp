#include "App/Runner.h"

#include "App/DataFolderSession.h"
#include "App/MainScene.h"
#include "Platform/Assets/AssetLoader.h"
#include "Platform/Backends/Headless/HeadlessPlayer.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/Log.h"
#include "Platform/Storage/PreferenceStore.h"

#include <chrono>
#include <csignal>
#include <iostream>
#include <optional>
#include <random>
#include <stdexcept>
#include <thread>

namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) {
    interrupted = 1;
}

std::unique_ptr<Platform::PreferenceStore> OpenStore(const std::filesystem::path& dataDir,
                                                     const Options& options) {
    auto store = Platform::PreferenceStore::Open(dataDir);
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

// Without a window the game still keeps real time, so that a player's session means something;
// --headless runs as fast as it can.
void PaceFrame(std::chrono::steady_clock::time_point& next, double frameSeconds) {
    next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(frameSeconds));
    std::this_thread::sleep_until(next);
}

int Play(const Options& options, Platform::HeadlessPlayer& player) {
    const bool paced = !options.Headless;
    auto next = std::chrono::steady_clock::now();
    for (long frame = 0; !player.HasQuit(); ++frame) {
        if (interrupted != 0 || (options.Frames > 0 && frame >= options.Frames)) {
            // Leaving saves the game, as closing its window does.
            player.SendQuit();
        }
        player.Step(1);
        if (paced) {
            PaceFrame(next, player.Backend().FrameSeconds());
        }
    }
    return 0;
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

int Run(const Options& options) {
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    // The data folder is locked and its log opened before the store, and both last until after the
    // store is closed and the catch below has logged a failure.
    const std::filesystem::path dataDir =
        options.DataDir.value_or(Platform::PreferenceStore::DefaultDataDir());
    std::optional<DataFolderSession> session;
    try {
        session.emplace(dataDir, options.Verbose);
        // The services outlive the scene, whose components use them to the end.
        const auto store = OpenStore(dataDir, options);
        const auto decodeMode = options.Headless ? Platform::AssetLoader::DecodeMode::HeaderOnly
                                                 : Platform::AssetLoader::DecodeMode::Full;
        Platform::AssetLoader assets(options.AssetsDir, decodeMode);
        MainScene::RegisterTypes(assets.Registry());

        Platform::HeadlessOptions headless;
        headless.Seed = options.Seed.value_or(std::random_device{}());
        headless.LocalTimeTicks = options.LocalTimeTicks;
        Platform::HeadlessPlayer player(headless);
        if (!options.Headless) {
            Platform::Log::Warning(
                "The window is not built yet; the game runs without one (Ctrl+C saves and ends it)");
            // A player's run speaks the player's language; a headless run stays the same on every machine.
            player.Device() = Platform::Device::FromSystem();
        }
        if (options.Language) {
            player.Device().SetSystemLanguage(*options.Language);
        }
        if (options.DeviceModel) {
            player.Device().SetModelName(*options.DeviceModel);
        }
        Platform::Scene& scene = player.Scene();
        scene.SetPreferences(store.get());
        scene.SetAssets(&assets);
        MainScene::Build(scene);
        player.Start();
        const int exitCode = Play(options, player);
        return exitCode;
    } catch (const Platform::GameError& error) {
        return Fail(session, 1, error.what());
    } catch (const std::invalid_argument& error) {
        return Fail(session, 2, error.what());
    }
}
