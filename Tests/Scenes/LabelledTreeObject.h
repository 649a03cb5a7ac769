#pragma once

#include <glm/vec3.hpp>

namespace Platform {
class GameObject;
class Scene;
} // namespace Platform

// A tree object with its gold label made the way the tree component makes one at the object's
// creation: an object named after the level's catalogue entry with a TreeComp, the copy of the
// gold-label template as its child at its position, then a GoldComp attached. For scenes whose
// board view does not make tree objects of its own.
class LabelledTreeObject {
public:
    LabelledTreeObject() = delete;

    // Named so that its copy is the label the gold component looks for, "InGameText(Clone)".
    static constexpr const char* GoldLabelTemplate = "Prefabs/InGameText";

    // Active, at `position`, in a started scene: its label is set up before this returns.
    static Platform::GameObject& Make(Platform::Scene& scene, int level, const glm::vec3& position);
    // One for each tree of the game's board at its slot, unless the scene already has gold labels
    // (a board view that makes its own tree objects). The scene needs an AudioManager for the
    // labels' coins; one is added when it has none.
    static void AddForTheBoard(Platform::Scene& scene);
};
