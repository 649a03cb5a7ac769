#pragma once

#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/RectTransform.h"

#include <array>
#include <glm/vec2.hpp>
#include <string>

namespace Platform {
class Component;
class GameObject;
class Scene;
} // namespace Platform

// Where the store panel and its list sit on the canvas: over the whole screen, or over its top half
// so that presses below it reach the board.
struct StorePlacement {
    glm::vec2 AnchorMax;
    glm::vec2 Position;
    glm::vec2 Size;
    glm::vec2 ListPosition;
    glm::vec2 ListSize;
};

// The interface of a game-sized screen, 60 widgets: four read-outs across the top, a bar of four
// buttons along the bottom, and a store panel with a title, eight tabs, a close button and a
// scroll view of 25 rows. Made on a scene that has not started yet.
class GameSizedCanvas {
public:
    static constexpr std::size_t WidgetCount = 60;
    static constexpr int RowCount = 25;

    GameSizedCanvas(Platform::Scene& scene, const StorePlacement& store);

    Platform::Ui::Canvas& Canvas() { return *_canvas; }
    Platform::Ui::RectTransform& Close() { return *_close; }
    Platform::Ui::Button& Row(int index) { return *_rows[static_cast<std::size_t>(index)]; }
    Platform::Ui::Button& BottomButton(int index) { return *_buttons[static_cast<std::size_t>(index)]; }
    static glm::vec2 CentreOf(const Platform::Component& component);

private:
    void MakeReadouts(Platform::GameObject& root);
    void MakeButtonBar(Platform::GameObject& root);
    void MakeStore(Platform::GameObject& root, const StorePlacement& store);
    Platform::Ui::RectTransform& Widget(const std::string& name, Platform::GameObject& parent,
                                        glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                                        glm::vec2 position, glm::vec2 size);

    Platform::Scene& _scene;
    Platform::Ui::Canvas* _canvas = nullptr;
    Platform::Ui::RectTransform* _close = nullptr;
    std::array<Platform::Ui::Button*, 4> _buttons{};
    std::array<Platform::Ui::Button*, RowCount> _rows{};
};
