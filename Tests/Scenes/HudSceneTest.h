#pragma once

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Ui/RectTransform.h"
#include "Tests/Scenes/GameScene.h"

#include <glm/vec2.hpp>
#include <stdexcept>
#include <string>

// What the scene tests of the boost button, the toasts and the settings share: widgets found by
// path and pressed as a player presses them, through the pointer's dispatch.
namespace HudSceneTest {

inline Platform::GameObject& Named(GameScene& game, const std::string& path) {
    Platform::GameObject* found = game.Scene().Find(path);
    if (found == nullptr) {
        throw std::logic_error("the scene has no active " + path);
    }
    return *found;
}

template <class T>
T& Widget(GameScene& game, const std::string& path) {
    T* found = Named(game, path).GetComponent<T>();
    if (found == nullptr) {
        throw std::logic_error(path + " has no such widget");
    }
    return *found;
}

inline glm::vec2 ScreenCentre(GameScene& game, const std::string& path) {
    const Platform::Ui::Rect rect = Widget<Platform::Ui::RectTransform>(game, path).ScreenRect();
    return (rect.Min + rect.Max) * 0.5f;
}

// A press at the widget's centre in one frame and the release in the next.
inline void Click(GameScene& game, const std::string& path) {
    const glm::vec2 centre = ScreenCentre(game, path);
    game.Player().SendPress(centre);
    game.Step(1);
    game.Player().SendRelease(centre);
    game.Step(1);
}

} // namespace HudSceneTest
