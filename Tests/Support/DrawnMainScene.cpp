/*
 * Sets up the main scene so that it is ready to step and draw. A board goes into an in-memory
 * preference store, the assets are fully decoded, and the headless player receives both through
 * its options. The constructor then builds the scene inside the player before starting it.
 */
#include "Tests/Support/DrawnMainScene.h"

#include "App/MainScene.h"
#include "Platform/Core/Clock.h"
#include "Source/Engine/PlayerData.h"
#include "Source/SC/C.h"

#include <string>

namespace GroveTests {

namespace {

constexpr const char* StartTime = "2026-06-01T12:00:00";

std::unique_ptr<Platform::PreferenceStore> SavedBoard(const std::vector<int>& board) {
    PlayerData pd;
    pd.TreeData = board;
    pd.TotalGold = 12500;
    // The same instant that OptionsFor gives the player as its clock, so no time lies between the
    // save and the start.
    pd.Time = std::to_string(Platform::Clock::ParseLocalDateTime(StartTime).value());
    auto store = Platform::PreferenceStore::OpenInMemory();
    store->SetString(C::KeyPD, pd.ToJson());
    store->SetString(C::TutorialShown, "true");
    return store;
}

std::unique_ptr<Platform::AssetLoader> DecodedAssets() {
    auto assets =
        std::make_unique<Platform::AssetLoader>(GROVE_ASSETS, Platform::AssetLoader::DecodeMode::Full);
    MainScene::RegisterTypes(assets->Registry());
    return assets;
}

Platform::HeadlessOptions OptionsFor(Platform::PreferenceStore& store, Platform::AssetLoader& assets) {
    Platform::HeadlessOptions options;
    options.LocalTimeTicks = Platform::Clock::ParseLocalDateTime(StartTime).value();
    options.ScreenWidth = DrawnMainScene::WindowSize.x;
    options.ScreenHeight = DrawnMainScene::WindowSize.y;
    // The options carry plain pointers, so the store and the loader are declared before the player
    // and are destroyed after it.
    options.Preferences = &store;
    options.Assets = &assets;
    return options;
}

} // namespace

DrawnMainScene::DrawnMainScene(const std::vector<int>& board)
    : _context(WindowSize, 0), _store(SavedBoard(board)), _assets(DecodedAssets()),
      _player(OptionsFor(*_store, *_assets)),
      _renderer(std::make_unique<Platform::GlRenderer>(Platform::GlRenderer::Settings{})) {
    MainScene::Build(_player.Scene());
    _player.Start();
}

} // namespace GroveTests
