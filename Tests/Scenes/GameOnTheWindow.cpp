/*
 * Puts the game's main scene on the SDL backend, with window and host both reading the caller's
 * stepped clock. StartedGame goes through Open, starts the host and steps one frame, so a test
 * begins with a drawn game.
 */
#include "Tests/Scenes/GameOnTheWindow.h"

#include "App/MainScene.h"
#include "Platform/Assets/AssetLoader.h"
#include "Platform/Backends/Sdl/SdlBackend.h"
#include "Platform/Backends/Sdl/SdlBackendOptions.h"
#include "Platform/Host/HostOptions.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Source/SC/C.h"
#include "Tests/Scenes/GameAssets.h"

#include <cstdlib>

namespace GameOnTheWindow {

std::unique_ptr<Platform::Host> Open(SteppedClock& clock) {
    return Open(clock, Platform::PreferenceStore::OpenInMemory());
}

std::unique_ptr<Platform::Host> Open(SteppedClock& clock, std::unique_ptr<Platform::PreferenceStore> store) {
    auto assets = std::make_unique<Platform::AssetLoader>(GameAssets::Folder());
    MainScene::RegisterTypes(assets->Registry());
    // Written into the caller's store too, replacing any earlier value, and done before the store
    // is moved into the host.
    store->SetString(C::TutorialShown, "true");
    Platform::SdlBackendOptions backendOptions;
    backendOptions.FrameSeconds = 1.0 / 30.0;
    // The reference pictures show the full look of a GPU, also on this machine's llvmpipe.
    backendOptions.SoftwareSamples = backendOptions.Samples;
    backendOptions.Clock = clock.Clock();
    Platform::HostOptions hostOptions;
    hostOptions.Clock = clock.Clock();
    auto host = std::make_unique<Platform::Host>(std::make_unique<Platform::SdlBackend>(backendOptions),
                                                 hostOptions, std::move(store), std::move(assets));
    MainScene::Build(host->Scene());
    return host;
}

StartedGame::StartedGame() : StartedGame(Platform::PreferenceStore::OpenInMemory()) {}

StartedGame::StartedGame(std::unique_ptr<Platform::PreferenceStore> store) {
    // Set before Open creates the backend, because OpenAL Soft reads this variable when it
    // initialises. The final 0 keeps a value already in the environment.
    setenv("ALSOFT_DRIVERS", "null", 0);
    Host = Open(Clock, std::move(store));
    Host->Start();
    Clock.Step(*Host, 1);
}

} // namespace GameOnTheWindow
