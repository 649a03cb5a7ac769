#include "App/MainScene.h"

#include "Platform/Assets/AssetLoader.h"
#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Assets/Template.h"
#include "Platform/Audio/AudioTypes.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/Scene.h"
#include "Platform/Effects/EffectsTypes.h"
#include "Platform/Physics/PhysicsTypes.h"
#include "Platform/Render/RenderTypes.h"
#include "Platform/Ui/UiTypes.h"
#include "Source/Action/Game.h"
#include "Source/Action/GameData.h"
#include "Source/Action/Helper.h"
#include "Source/Action/ParticleEffects.h"
#include "Source/Action/Specs.h"
#include "Source/Action/TreeData.h"
#include "Source/Action/Tutorial.h"
#include "Source/Action/View.h"
#include "Source/Comps/ClosePanelUi.h"
#include "Source/Comps/GoldComp.h"
#include "Source/Comps/InputComp.h"
#include "Source/Comps/MergeLightPulse.h"
#include "Source/Comps/OpenPanelUi.h"
#include "Source/Comps/PlayWithParentComp.h"
#include "Source/Comps/PopInUi.h"
#include "Source/Comps/RainbowComp.h"
#include "Source/Comps/ScalerComp.h"
#include "Source/Comps/StoreTreeComp.h"
#include "Source/Comps/ToastMotion.h"
#include "Source/Comps/TreeComp.h"
#include "Source/Locals/Translate.h"
#include "Source/Misc/Capture.h"
#include "Source/Misc/Info.h"
#include "Source/Single/AdsManager.h"
#include "Source/Single/AudioManager.h"
#include "Source/Single/Discover.h"
#include "Source/Single/Gold.h"
#include "Source/Single/GoldUi.h"
#include "Source/Single/InfoMessages.h"
#include "Source/Single/MergablesLights.h"
#include "Source/Single/MusicManager.h"
#include "Source/Single/SettingsUi.h"
#include "Source/Single/Store.h"
#include "Source/Single/StoreUi.h"

#include <array>
#include <string>
#include <string_view>

void MainScene::RegisterTypes(Platform::ComponentRegistry& registry) {
    Platform::RegisterAudioTypes(registry);
    Platform::RegisterRenderTypes(registry);
    Platform::RegisterPhysicsTypes(registry);
    Platform::RegisterEffectsTypes(registry);
    Platform::Ui::RegisterUiTypes(registry);
    TreeData::Register(registry);
    // The board's view and input.
    TreeComp::Register(registry);
    InputComp::Register(registry);
    Helper::Register(registry);
    MergablesLights::Register(registry);
    MergeLightPulse::Register(registry);
    GoldUi::Register(registry);
    GoldComp::Register(registry);
    // The board's effects, the new-tree card and the sound.
    ParticleEffects::Register(registry);
    PlayWithParentComp::Register(registry);
    ScalerComp::Register(registry);
    Discover::Register(registry);
    PopInUi::Register(registry);
    ClosePanelUi::Register(registry);
    OpenPanelUi::Register(registry);
    Translate::Register(registry);
    AudioManager::Register(registry);
    MusicManager::Register(registry);
    // Toasts.
    InfoMessages::Register(registry);
    Info::Register(registry);
    // The first-run lesson and the merge hint.
    Tutorial::Register(registry);
    // The tree store.
    Store::Register(registry);
    StoreUi::Register(registry);
    StoreTreeComp::Register(registry);
    // The display's set-up and screenshots.
    Specs::Register(registry);
    Capture::Register(registry);
    // The boost button, the toasts' motion and the sound settings.
    RainbowComp::Register(registry);
    ToastMotion::Register(registry);
    SettingsUi::Register(registry);
    // Ads and rewards.
    AdsManager::Register(registry);
}

namespace {

// The scene's data, one template a part: the display's set-up (first, so that the rendering
// resolution is set before the camera frames the board and the canvases lay out), what the player
// looks at (camera, sun, the island with its slots), the interface over it, the new-tree card, the
// board's effects, sounds and music, the lesson with its hand's markers, the tree store with its
// button, and the boost button, the toasts and the settings (Hud). A scene without assets (a unit
// test's) has none of them.
constexpr std::array<std::string_view, 8> SceneParts{"Display", "Board", "Interface", "Card",
                                                     "Effects", "Guide", "Store",     "Hud"};
// Parts made after the game's own objects, so that their components start after GameData's: the
// ads' welcome-back offer reads the launch count that GameData raises before its first frame.
constexpr std::array<std::string_view, 1> LateSceneParts{"Ads"};

template <std::size_t Count>
void AddSceneParts(Platform::Scene& scene, const std::array<std::string_view, Count>& parts) {
    Platform::AssetLoader* assets = scene.Services().Assets;
    if (assets == nullptr) {
        return;
    }
    for (std::string_view name : parts) {
        const std::string path = "Scenes/" + std::string(name);
        auto part = assets->Load<Platform::Template>(path);
        if (!part) {
            // What was wrong with it, or with a file it needs, when it is there but cannot be read.
            const std::string& why = assets->LastError();
            throw Platform::GameError("The main scene needs its part " + path +
                                      (why.empty() ? " among the assets" : ": " + why));
        }
        scene.Instantiate(part->Root()).SetName(std::string(name));
    }
}

} // namespace

void MainScene::Build(Platform::Scene& scene) {
    AddSceneParts(scene, SceneParts);
    // Game finds the View when it is created, and GameData loads into the Game's forest at the
    // first resume: every object exists before the scene starts, so their order here is free.
    scene.CreateObject("Game").AddComponent<Game>();
    scene.CreateObject("GameData").AddComponent<GameData>();
    scene.CreateObject("Gold").AddComponent<Gold>();
    scene.CreateObject("View").AddComponent<View>();
    AddSceneParts(scene, LateSceneParts);
}
