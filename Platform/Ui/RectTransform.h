#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Ui/ItemLook.h"
#include "Platform/Ui/Rect.h"

#include <cstdint>
#include <glm/vec2.hpp>

namespace Platform {
class ComponentRegistry;
}

namespace Platform::Ui {

class Canvas;

// The place of a widget in its parent's rect, in interface units with x to the right and y
// downwards. Anchors are fractions of the parent's rect ((0, 0) its top-left corner, (1, 1) its
// bottom-right one); the widget's rect spans the anchors' rect plus Size, and its pivot (a
// fraction of its own rect) sits at AnchoredPosition from the anchors' point under the pivot.
// With both anchors at one point, Size is simply the width and height.
//
// The canvas above lays its whole tree out at once, and only after something changed: the setters
// here, a widget or pointer target coming or going, a scroll, a new screen size. The object's own
// transform plays no part. After moving a widget to another parent, call MarkLayoutDirty.
//
// Scale and Alpha change only how the widget and everything under it are drawn (a panel that pops
// in): scaled about its pivot and made more transparent. The layout, Rect and the pointer keep
// the unscaled rect.
class RectTransform : public ComponentOf<RectTransform> {
public:
    const glm::vec2& AnchorMin() const { return _anchorMin; }
    const glm::vec2& AnchorMax() const { return _anchorMax; }
    const glm::vec2& Pivot() const { return _pivot; }
    const glm::vec2& AnchoredPosition() const { return _anchoredPosition; }
    const glm::vec2& Size() const { return _size; }
    void SetAnchors(const glm::vec2& min, const glm::vec2& max);
    void SetPivot(const glm::vec2& pivot);
    void SetAnchoredPosition(const glm::vec2& position);
    void SetSize(const glm::vec2& size);
    // 1 and 1 unless told; the scale >= 0 and the alpha 0..1, else std::invalid_argument.
    float Scale() const { return _scale; }
    void SetScale(float scale);
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);

    // The rect in its canvas's units, and in screen pixels from the top-left corner (as pointer
    // events have them), from the canvas's current layout. An inactive widget keeps the rect of
    // its last layout. Raise GameError when no canvas is above; ScreenRect also on a world canvas.
    Ui::Rect Rect();
    Ui::Rect ScreenRect();
    // The rect it was laid out in.
    Ui::Rect ParentRect();

    // The nearest canvas on this object or above it; null when none.
    Canvas* FindCanvas() const;
    void MarkLayoutDirty();

    // Where a rect with these settings lies in `parent`.
    Ui::Rect PlaceIn(const Ui::Rect& parent) const;
    // The look of the widget laid out at `rect` under `parent`'s look.
    ItemLook LookIn(const ItemLook& parent, const Ui::Rect& rect) const;

    static void Register(ComponentRegistry& registry);

protected:
    void OnEnable() override { MarkLayoutDirty(); }
    void OnDisable() override { MarkLayoutDirty(); }
    void OnDestroy() override { MarkLayoutDirty(); }

private:
    friend class Canvas;
    friend class ScrollView;

    Canvas& LaidOutCanvas();

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _anchoredPosition{0.0f};
    glm::vec2 _size{100.0f};
    float _scale = 1.0f;
    float _alpha = 1.0f;
    // Set by the canvas's layout.
    Ui::Rect _rect;
    Ui::Rect _parentRect;
    Ref<Canvas> _laidOutBy;
};

} // namespace Platform::Ui
