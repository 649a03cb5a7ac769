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
    auto assets = std::make_unique<Platform::AssetLoader>(GameAssets::Folder());
    MainScene::RegisterTypes(assets->Registry());
    auto store = Platform::PreferenceStore::OpenInMemory();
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

StartedGame::StartedGame() {
    setenv("ALSOFT_DRIVERS", "null", 0);
    Host = Open(Clock);
    Host->Start();
    Clock.Step(*Host, 1);
}

} // namespace GameOnTheWindow
