/*
 * Builds tree objects with gold labels for scenes that lack them. Make loads the label template
 * before it creates anything, then sets the tree up while inactive and switches it on; it adds the
 * label by hand only if the tree component has not done so. AddForTheBoard calls Make for each
 * filled slot of the game's board.
 */
#include "Tests/Scenes/LabelledTreeObject.h"

#include "Platform/Assets/AssetLoader.h"
#include "Platform/Assets/Template.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Singleton.h"
#include "Source/Action/Game.h"
#include "Source/Comps/GoldComp.h"
#include "Source/Comps/TreeComp.h"
#include "Source/SC/S.h"
#include "Source/Single/AudioManager.h"

#include <cstdio>
#include <string>

namespace {

// Pads the level to two digits: 3 gives "Tree_03" and 12 gives "Tree_12".
std::string CatalogueName(int level) {
    char name[16];
    std::snprintf(name, sizeof name, "Tree_%02d", level);
    return name;
}

void EnsureAudioManager(Platform::Scene& scene) {
    // The search takes in inactive objects too, so a switched-off manager does not get a second
    // one beside it.
    if (scene.FindObjectOfType<AudioManager>(true) == nullptr) {
        scene.CreateObject("AudioManager").AddComponent<AudioManager>();
    }
}

} // namespace

Platform::GameObject& LabelledTreeObject::Make(Platform::Scene& scene, int level, const glm::vec3& position) {
    Platform::AssetLoader* assets = scene.Services().Assets;
    // Null both when there is no asset loader and when the load fails; the exception's text tells
    // the two apart.
    auto label = assets != nullptr ? assets->Load<Platform::Template>(GoldLabelTemplate) : nullptr;
    if (!label) {
        throw Platform::GameError(std::string("no gold-label template ") + GoldLabelTemplate + ": " +
                                  (assets != nullptr ? assets->LastError() : std::string("no assets")));
    }
    EnsureAudioManager(scene);
    Platform::GameObject& tree = scene.CreateObject(CatalogueName(level));
    tree.SetPosition(position);
    // Set up while inactive, so that a tree component that builds its own label at creation finds
    // its template in place.
    tree.SetActive(false);
    tree.AddComponent<TreeComp>().GoldPrefab = label;
    tree.SetActive(true);
    // The label copy becomes a child before GoldComp is attached, since that component looks for
    // it by name.
    if (tree.GetComponent<GoldComp>() == nullptr) {
        scene.Instantiate(label->Root(), position, glm::quat(1, 0, 0, 0), &tree);
        tree.AddComponent<GoldComp>();
    }
    return tree;
}

void LabelledTreeObject::AddForTheBoard(Platform::Scene& scene) {
    if (scene.FindObjectOfType<GoldComp>(true) != nullptr) {
        return;
    }
    const auto& levels = Platform::Singleton<Game>::Instance().GetTreeData();
    for (int slot = 0; slot < static_cast<int>(levels.size()); ++slot) {
        // A negative level marks an empty slot; level 0 is a real tree.
        if (levels[static_cast<std::size_t>(slot)] >= 0) {
            Make(scene, levels[static_cast<std::size_t>(slot)], S::IndexToPosition(slot));
        }
    }
}
