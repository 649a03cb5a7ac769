/*
 * Runs the game in a page as a small state machine, advanced once per animation frame. The
 * constructor reads the address's options and either asks for the tab lock or refuses to start;
 * after that each frame enters through Frame and Step, which act on the current stage. Once the
 * lock's state allows it, the host, the dump and the command player are built, in that order, and
 * each later frame plays the page's commands around one host frame. An exception thrown in a frame
 * ends the game with a notice.
 */
#include "Web/WebGame.h"

#include "App/MainScene.h"
#include "App/ScriptedGame.h"
#include "Platform/Assets/AssetLoader.h"
#include "Platform/Backends/Web/WebBackend.h"
#include "Platform/Backends/Web/WebPage.h"
#include "Platform/Core/Clock.h"
#include "Platform/Core/GameError.h"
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
    // The stamp comes from the real clock, not from the local time that the address may set for
    // the game.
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

Platform::HostOptions HostOptionsForThePage(const PageOptions& page) {
    Platform::HostOptions options;
    // A seed in the address makes the run repeatable; without one each page load draws its own.
    options.Seed = page.Seed.value_or(std::random_device{}());
    options.LocalTimeTicks = page.LocalTimeTicks;
    options.AdsMode = page.Ads;
    options.AdText = [](const std::string& key) { return Translator::Translate(key); };
    // A full browser storage stays full for the next moment, and waiting would block the page's
    // one thread: a failed save is told, and tried again at the next one.
    options.SaveRetries = 0;
    return options;
}

} // namespace

// The hook's callbacks hold `this`, so the object must stay where it was made. They can be called
// before the game has started, and throw in that case.
WebGame::WebGame()
    : _options(PageOptions::FromQuery(Platform::WebPage::AddressQuery())),
      _hook({.Run = [this](const std::string& line) { return RunFromThePage(line); },
             .Dump = [this] { return DumpForThePage(); }}) {
    if (_options.Refusal.empty()) {
        _tabLock.emplace();
    } else {
        Refuse();
    }
}

WebGame::~WebGame() = default;

// The loop takes a plain function and a pointer, so the object comes back through the argument.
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
        // Refuse sets this stage in the constructor, before there is a loop to cancel, so the
        // first frame cancels it here.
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

void WebGame::Refuse() {
    Platform::Log::Error("The game does not start with this address: " + _options.Refusal);
    Platform::WebPage::RefuseAddress(_options.Refusal, _options.RefusedParameter == "lang");
    _stage = Stage::Over;
}

void WebGame::WaitForTheTab() {
    switch (_tabLock->Current()) {
    // Asked again on the next frame, without blocking the page.
    case Platform::TabLock::State::Waiting:
        return;
    // This is final for the page: the loop is cancelled, so the lock is not looked at again even
    // if the other tab closes.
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
    _host.emplace(std::make_unique<Platform::WebBackend>(), HostOptionsForThePage(_options),
                  OpenStore(_storage), MakeAssetLoader());
    // Replaces the whole device, so the address's language and the model name must be set after
    // it, and all of them before the scene is built.
    _host->Device() = Platform::Device::FromSystem(&Platform::WebPage::PreferredLanguages);
    if (_options.Language) {
        _host->Device().SetSystemLanguage(*_options.Language);
    }
    _host->Device().SetModelName(Platform::WebPage::DeviceModel());
    MainScene::Build(_host->Scene());
    _dump.emplace(*_host, _log);
    _dump->SetGameMembers([](nlohmann::ordered_json& dump) { ScriptedGame::AddMembers(dump); });
    // The cast holds because the host was given a WebBackend above. The lambdas below keep
    // references into the host, which outlives the commands since it is declared before them.
    auto& backend = static_cast<Platform::WebBackend&>(_host->Backend());
    _commands.emplace(
        *_host, [&backend](const Platform::PlatformEvent& event) { backend.Push(event); }, "grove.run");
    _commands->Player().SetSlotPoint(
        [&scene = _host->Scene()](int slot) { return ScriptedGame::SlotPoint(scene, slot); });
    _commands->Player().SetScriptedAdsOption("?ads=scripted in the address");
    _host->Start();
    // Set last: until then RunFromThePage turns commands away, and an exception above goes through
    // Step to Stop.
    _stage = Stage::Playing;
}

// The page's commands play at the start of the frame, also while the game is paused.
void WebGame::Play() {
    // Begins before the host's frame so that events pushed into the backend are there for that
    // same frame; the outcomes are collected after it.
    _commands->BeginFrame();
    const bool ran = _host->RunFrame();
    SettleCommands(_commands->EndFrame());
    // The page is told only once a frame has really run; if RunFrame returns false, this waits for
    // a later one.
    if (ran && !_firstFrameShown) {
        _firstFrameShown = true;
        Platform::WebPage::GameStarted();
        Platform::PageHook::SetReady();
    }
    if (_host->HasQuit()) {
        // Commands still unfinished get a failure, as no later frame would settle them.
        SettleCommands(_commands->Abandon("the game has quit"));
        _stage = Stage::Over;
        emscripten_cancel_main_loop();
    }
}

// The page says that the game stopped. The host is kept: hiding or leaving the page still saves
// what the game holds.
void WebGame::Stop() {
    // There are no commands yet when Start failed before making them.
    if (_commands) {
        SettleCommands(_commands->Abandon("the game stopped on an error"));
    }
    Platform::WebPage::ShowNotice(Platform::WebNotice::Stopped);
    _stage = Stage::Over;
    emscripten_cancel_main_loop();
}

void WebGame::SettleCommands(const std::vector<Platform::LiveCommands::Outcome>& outcomes) {
    for (const Platform::LiveCommands::Outcome& outcome : outcomes) {
        Platform::PageHook::Settle(outcome.Id, outcome.Failure);
    }
}

int WebGame::RunFromThePage(const std::string& line) {
    // Called from the page, outside Step's try block, so the exception goes to the hook and does
    // not stop the game.
    if (_stage != Stage::Playing || !_commands) {
        throw Platform::GameError(_stage == Stage::Over ? "grove.run: the game is not running"
                                                        : "grove.run: the game has not started yet");
    }
    return _commands->Add(line);
}

// The frame that begins next, as a script's dump at that frame would say.
std::string WebGame::DumpForThePage() const {
    // Checks the objects, not the stage: both are kept after the game is over, so a dump still
    // works then.
    if (!_dump || !_commands) {
        throw Platform::GameError("grove.dump: the game has not started yet");
    }
    return _dump->Text(_commands->Frame());
}
