#pragma once

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Ui/RectTransform.h"
#include "Tests/Scenes/GameScene.h"

#include "Platform/Core/PlatformEvent.h"
#include <glm/vec2.hpp>
#include <stdexcept>

#include <string>

// What the scene tests of the interface share: widgets found by path and pressed as a player
// presses them, through the pointer's dispatch, and keys pressed as the backend reports them.
namespace SceneWidgets {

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

inline glm::vec2 ScreenCentre(Platform::GameObject& widget) {
    const Platform::Ui::Rect rect = widget.GetComponent<Platform::Ui::RectTransform>()->ScreenRect();
    return (rect.Min + rect.Max) * 0.5f;
}

inline glm::vec2 ScreenCentre(GameScene& game, const std::string& path) {
    Widget<Platform::Ui::RectTransform>(game, path);
    return ScreenCentre(Named(game, path));
}

// A press at the widget's centre in one frame and the release in the next.
inline void Click(GameScene& game, Platform::GameObject& widget) {
    const glm::vec2 centre = ScreenCentre(widget);
    game.Player().SendPress(centre);
    game.Step(1);
    game.Player().SendRelease(centre);
    game.Step(1);
}

inline void Click(GameScene& game, const std::string& path) {
    Widget<Platform::Ui::RectTransform>(game, path);
    Click(game, Named(game, path));
}

// A key pressed as the backend reports one, and the frame that takes it.
inline void PressKey(GameScene& game, Platform::Key key) {
    game.Player().Backend().Push({.Type = Platform::PlatformEvent::Kind::KeyDown, .Key = key});
    game.Step(1);
}

} // namespace SceneWidgets
