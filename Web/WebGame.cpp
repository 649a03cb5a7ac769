#include "Web/WebGame.h"

#include "App/MainScene.h"
#include "Platform/Assets/AssetLoader.h"
#include "Platform/Backends/Web/WebBackend.h"
#include "Platform/Backends/Web/WebPage.h"
#include "Platform/Core/Clock.h"
#include "Platform/Core/Log.h"
#include "Platform/Storage/BrowserStoragePersistence.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Source/Locals/Translator.h"

#include <emscripten/emscripten.h>
#include <exception>
#include <random>
#include <string>

namespace {

// Where --preload-file puts the asset folder in the module's file system.
constexpr const char* AssetsFolder = "/Assets";

std::unique_ptr<Platform::PreferenceStore> OpenStore(Platform::BrowserStorage& storage) {
    const std::string stamp =
        Platform::Clock::LocalDateTimeText(Platform::Clock::RealLocalTicks(), '-', 'T', '-');
    return Platform::PreferenceStore::OpenWith(std::make_unique<Platform::BrowserStoragePersistence>(
        storage, std::string(Platform::BrowserStoragePersistence::DefaultKey), stamp));
}

std::unique_ptr<Platform::AssetLoader> MakeAssetLoader() {
    auto assets =
        std::make_unique<Platform::AssetLoader>(AssetsFolder, Platform::AssetLoader::DecodeMode::Full);
    MainScene::RegisterTypes(assets->Registry());
    return assets;
}

Platform::HostOptions HostOptionsForThePage() {
    Platform::HostOptions options;
    options.Seed = std::random_device{}();
    options.AdsMode = Platform::Ads::AdsMode::Local;
    options.AdText = [](const std::string& key) { return Translator::Translate(key); };
    // A full browser storage stays full for the next moment, and waiting would block the page's
    // one thread: a failed save is told, and tried again at the next one.
    options.SaveRetries = 0;
    return options;
}

} // namespace

WebGame::WebGame() = default;

WebGame::~WebGame() = default;

void WebGame::Frame(void* game) {
    static_cast<WebGame*>(game)->Step();
}

void WebGame::Step() {
    try {
        switch (_stage) {
        case Stage::WaitingForTheTab:
            WaitForTheTab();
            break;
        case Stage::Playing:
            Play();
            break;
        case Stage::Over:
            emscripten_cancel_main_loop();
            break;
        }
    } catch (const std::exception& error) {
        Platform::Log::Error(std::string("The game stopped: ") + error.what());
        Stop();
    } catch (...) {
        Platform::Log::Error("The game stopped on a failure of unknown kind");
        Stop();
    }
}

void WebGame::WaitForTheTab() {
    switch (_tabLock.Current()) {
    case Platform::TabLock::State::Waiting:
        return;
    case Platform::TabLock::State::TakenByAnotherTab:
        Platform::Log::Info("The game is open in another tab, which keeps the save: this one does not start");
        Platform::WebPage::ShowNotice(Platform::WebNotice::OpenInAnotherTab);
        _stage = Stage::Over;
        emscripten_cancel_main_loop();
        return;
    case Platform::TabLock::State::Unsupported:
        Platform::Log::Warning(
            "This browser has no Web Locks: a second tab of the game would not be refused");
        Start();
        return;
    case Platform::TabLock::State::Held:
        Start();
        return;
    }
}

void WebGame::Start() {
    _host.emplace(std::make_unique<Platform::WebBackend>(), HostOptionsForThePage(), OpenStore(_storage),
                  MakeAssetLoader());
    _host->Device() = Platform::Device::FromSystem(&Platform::WebPage::PreferredLanguages);
    _host->Device().SetModelName(Platform::WebPage::DeviceModel());
    MainScene::Build(_host->Scene());
    _host->Start();
    _stage = Stage::Playing;
}

void WebGame::Play() {
    const bool ran = _host->RunFrame();
    if (ran && !_firstFrameShown) {
        _firstFrameShown = true;
        Platform::WebPage::GameStarted();
    }
    if (_host->HasQuit()) {
        _stage = Stage::Over;
        emscripten_cancel_main_loop();
    }
}

// The page says that the game stopped. The host is kept: hiding or leaving the page still saves
// what the game holds.
void WebGame::Stop() {
    Platform::WebPage::ShowNotice(Platform::WebNotice::Stopped);
    _stage = Stage::Over;
    emscripten_cancel_main_loop();
}
