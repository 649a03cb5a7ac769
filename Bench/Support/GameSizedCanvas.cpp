/*
 * Assembles an interface of read-outs, a button bar and a store panel with a scrolling list, all
 * under one canvas. The constructor creates the canvas first because the three builders hang their
 * widgets on its object. Each builder places rectangles through Widget and adds components to
 * them. Pointers to the buttons, the rows and the close control are kept as they are made, so they
 * can be reached without searching the scene.
 */
#include "Bench/Support/GameSizedCanvas.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/ScrollView.h"
#include "Platform/Ui/Text.h"

using Platform::Ui::RectTransform;

GameSizedCanvas::GameSizedCanvas(Platform::Scene& scene, const StorePlacement& store) : _scene(scene) {
    _canvas = &_scene.CreateObject("Interface").AddComponent<Platform::Ui::Canvas>();
    Platform::GameObject& root = _canvas->GameObject();
    MakeReadouts(root);
    MakeButtonBar(root);
    MakeStore(root, store);
}

// The object must also carry a RectTransform, since the result is used without a null check.
// Corners (20, 40) and (120, 100) give (70, 70).
glm::vec2 GameSizedCanvas::CentreOf(const Platform::Component& component) {
    const Platform::Ui::Rect rect = component.GameObject().GetComponent<RectTransform>()->ScreenRect();
    return (rect.Min + rect.Max) / 2.0f;
}

void GameSizedCanvas::MakeReadouts(Platform::GameObject& root) {
    // Anchored to the full width, the size is added to the parent's: -80 leaves 40 at each side. Y
    // runs downwards, so 40 is a gap below the top edge.
    RectTransform& top = Widget("Top", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-80, 160});
    for (int i = 0; i < 4; ++i) {
        const float left = 0.25f * static_cast<float>(i);
        // Each read-out takes a quarter of the strip, less 10 on every side: the third spans 0.5
        // to 0.75.
        RectTransform& readout = Widget("Readout", top.GameObject(), {left, 0}, {left + 0.25f, 1},
                                        {0.5f, 0.5f}, {0, 0}, {-20, -20});
        readout.GameObject().AddComponent<Platform::Ui::Image>().SetRaycastTarget(false);
        Widget("Amount", readout.GameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
            .GameObject()
            .AddComponent<Platform::Ui::Text>()
            .SetString("12 345");
        Widget("Coin", readout.GameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10, 0}, {64, 64})
            .GameObject()
            .AddComponent<Platform::Ui::Image>()
            .SetRaycastTarget(false);
    }
}

void GameSizedCanvas::MakeButtonBar(Platform::GameObject& root) {
    RectTransform& bottom = Widget("Bottom", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-80, 200});
    for (int i = 0; i < 4; ++i) {
        const float left = 0.25f * static_cast<float>(i);
        // Both anchors are the same point, so 200 by 160 is the actual size. In a bar 200 high,
        // the offset of 20 leaves 20 below as well.
        RectTransform& button =
            Widget("Button", bottom.GameObject(), {left, 0}, {left, 0}, {0, 0}, {20, 20}, {200, 160});
        button.GameObject().AddComponent<Platform::Ui::Image>();
        _buttons[static_cast<std::size_t>(i)] = &button.GameObject().AddComponent<Platform::Ui::Button>();
        Widget("Label", button.GameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    }
}

void GameSizedCanvas::MakeStore(Platform::GameObject& root, const StorePlacement& store) {
    RectTransform& panel =
        Widget("Store", root, {0, 0}, store.AnchorMax, {0.5f, 0.5f}, store.Position, store.Size);
    panel.GameObject().AddComponent<Platform::Ui::Image>();
    Widget("Title", panel.GameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-40, 100});
    for (int i = 0; i < 8; ++i) {
        const float left = 0.125f * static_cast<float>(i);
        // Eight tabs of 0.125 fill the width exactly; the -10 leaves a gap of 10 between
        // neighbours.
        Widget("Tab", panel.GameObject(), {left, 0}, {left + 0.125f, 0}, {0.5f, 0}, {0, 130}, {-10, 60})
            .GameObject()
            .AddComponent<Platform::Ui::Image>();
    }
    _close = &Widget("Close", panel.GameObject(), {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {140, 140});
    _close->GameObject().AddComponent<Platform::Ui::Button>();
    RectTransform& list =
        Widget("List", panel.GameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, store.ListPosition, store.ListSize);
    auto& view = list.GameObject().AddComponent<Platform::Ui::ScrollView>();
    // Pinned to the top of the list and tall enough for RowCount rows at a pitch of 200. Each row
    // is 180 high, which leaves 20 before the next.
    RectTransform& content =
        Widget("Content", list.GameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 200.0f * RowCount});
    view.SetContent(&content);
    for (int i = 0; i < RowCount; ++i) {
        RectTransform& row = Widget("Row", content.GameObject(), {0, 0}, {1, 0}, {0.5f, 0},
                                    {0, 200.0f * static_cast<float>(i)}, {-20, 180});
        row.GameObject().AddComponent<Platform::Ui::Image>();
        _rows[static_cast<std::size_t>(i)] = &row.GameObject().AddComponent<Platform::Ui::Button>();
    }
}

// The parent must already exist, so containers are made before their contents. Anchors are
// fractions of the parent's rectangle, while position and size are in canvas units.
RectTransform& GameSizedCanvas::Widget(const std::string& name, Platform::GameObject& parent,
                                       glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                                       glm::vec2 position, glm::vec2 size) {
    auto& transform = _scene.CreateObject(name, &parent).AddComponent<RectTransform>();
    transform.SetAnchors(anchorMin, anchorMax);
    transform.SetPivot(pivot);
    transform.SetAnchoredPosition(position);
    transform.SetSize(size);
    return transform;
}
