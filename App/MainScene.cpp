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
#include "Source/Action/TreeData.h"
#include "Source/Action/Tutorial.h"
#include "Source/Action/View.h"
#include "Source/Single/Discover.h"
#include "Source/Single/Gold.h"

void MainScene::RegisterTypes(Platform::ComponentRegistry& registry) {
    Platform::RegisterAudioTypes(registry);
    Platform::RegisterRenderTypes(registry);
    Platform::RegisterPhysicsTypes(registry);
    Platform::RegisterEffectsTypes(registry);
    Platform::Ui::RegisterUiTypes(registry);
    TreeData::Register(registry);
}

namespace {

// What the player looks at: the camera, the sun and the island with its 25 slots, from the scene's
// data. A scene without assets (a unit test's) has no board to show.
void AddBoard(Platform::Scene& scene) {
    Platform::AssetLoader* assets = scene.Services().Assets;
    if (assets == nullptr) {
        return;
    }
    auto board = assets->Load<Platform::Template>("Scenes/Board");
    if (!board) {
        throw Platform::GameError("The main scene needs its board, Scenes/Board, among the assets");
    }
    scene.Instantiate(board->Root()).SetName("Board");
}

} // namespace

void MainScene::Build(Platform::Scene& scene) {
    AddBoard(scene);
    // Game finds the View when it is created, and GameData loads into the Game's forest at the
    // first resume: every object exists before the scene starts, so their order here is free.
    scene.CreateObject("Game").AddComponent<Game>();
    scene.CreateObject("GameData").AddComponent<GameData>();
    scene.CreateObject("Gold").AddComponent<Gold>();
    scene.CreateObject("View").AddComponent<View>();
    scene.CreateObject("Tutorial").AddComponent<Tutorial>();
    scene.CreateObject("Discover").AddComponent<Discover>();
}
