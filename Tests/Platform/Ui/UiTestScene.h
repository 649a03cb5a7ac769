#pragma once

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Scripting/HeadlessPlayer.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/RectTransform.h"

#include <glm/vec2.hpp>
#include <string>

namespace UiTests {

// Where a widget goes in its parent: anchors, pivot, anchored position and size.
struct Placement {
    glm::vec2 AnchorMin{0.5f};
    glm::vec2 AnchorMax{0.5f};
    glm::vec2 Pivot{0.5f};
    glm::vec2 Position{0.0f};
    glm::vec2 Size{100.0f};
};

// A headless scene with one screen canvas on a screen of the given size.
class UiTestScene {
public:
    explicit UiTestScene(int width = 1080, int height = 1920, float match = 0.5f)
        : player({.ScreenWidth = width, .ScreenHeight = height}), scene(player.Scene()),
          canvas(scene.CreateObject("Canvas").AddComponent<Platform::Ui::Canvas>()) {
        canvas.SetMatch(match);
    }

    // A widget object under `parent` (the canvas when null) placed as told.
    Platform::Ui::RectTransform& Widget(const std::string& name, const Placement& placement,
                                        Platform::GameObject* parent = nullptr) {
        Platform::GameObject& object =
            scene.CreateObject(name, parent != nullptr ? parent : &canvas.GameObject());
        auto& transform = object.AddComponent<Platform::Ui::RectTransform>();
        transform.SetAnchors(placement.AnchorMin, placement.AnchorMax);
        transform.SetPivot(placement.Pivot);
        transform.SetAnchoredPosition(placement.Position);
        transform.SetSize(placement.Size);
        return transform;
    }

    // A point in screen pixels at the centre of a widget.
    static glm::vec2 CentreOf(Platform::Ui::RectTransform& widget) {
        const Platform::Ui::Rect rect = widget.ScreenRect();
        return (rect.Min + rect.Max) / 2.0f;
    }

    Platform::HeadlessPlayer player;
    Platform::Scene& scene;
    Platform::Ui::Canvas& canvas;
};

} // namespace UiTests
