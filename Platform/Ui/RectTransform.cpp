/*
 * Keeps a widget's placement settings and works out its rect and look from them. A setter that
 * changes something marks the canvas dirty, and the rect getters make the canvas bring its layout
 * up to date before they return the stored rects. PlaceIn and LookIn are pure calculations that
 * store nothing, so a layout can call them from parent to child.
 */
#include "Platform/Ui/RectTransform.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Platform::Ui {

void RectTransform::SetAnchors(const glm::vec2& min, const glm::vec2& max) {
    // An equal value is ignored, so setting the same anchors every frame costs no new layout.
    if (min != _anchorMin || max != _anchorMax) {
        _anchorMin = min;
        _anchorMax = max;
        MarkLayoutDirty();
    }
}

void RectTransform::SetPivot(const glm::vec2& pivot) {
    if (pivot != _pivot) {
        _pivot = pivot;
        MarkLayoutDirty();
    }
}

void RectTransform::SetAnchoredPosition(const glm::vec2& position) {
    if (position != _anchoredPosition) {
        _anchoredPosition = position;
        MarkLayoutDirty();
    }
}

void RectTransform::SetSize(const glm::vec2& size) {
    if (size != _size) {
        _size = size;
        MarkLayoutDirty();
    }
}

void RectTransform::SetScale(float scale) {
    // Written as a negated condition so that NaN is refused too.
    if (!(std::isfinite(scale) && scale >= 0.0f)) {
        throw std::invalid_argument("a widget's scale is a number of at least 0");
    }
    if (scale != _scale) {
        _scale = scale;
        MarkLayoutDirty();
    }
}

void RectTransform::SetAlpha(float alpha) {
    if (!(alpha >= 0.0f && alpha <= 1.0f)) {
        throw std::invalid_argument("a widget's alpha lies between 0 and 1");
    }
    if (alpha != _alpha) {
        _alpha = alpha;
        MarkLayoutDirty();
    }
}

ItemLook RectTransform::LookIn(const ItemLook& parent, const Ui::Rect& rect) const {
    if (_scale == 1.0f && _alpha == 1.0f) {
        return parent;
    }
    // A template may hold values that the setters refuse: they are read as the nearest allowed.
    const float scale = std::isfinite(_scale) ? std::max(_scale, 0.0f) : 1.0f;
    // Clamping handles infinities, but would pass a NaN through, so that is tested first.
    const float alpha = std::isnan(_alpha) ? 1.0f : std::clamp(_alpha, 0.0f, 1.0f);
    return parent.Within(scale, rect.Min + _pivot * rect.Size(), alpha);
}

// In a parent from (0, 0) to (800, 600), anchors (0, 0) and (1, 1) with Size (-20, -20) give 780 x
// 580. With the pivot at 0.5 and no offset, the pivot point is (400, 300) and the rect runs from
// (10, 10) to (790, 590).
Ui::Rect RectTransform::PlaceIn(const Ui::Rect& parent) const {
    const glm::vec2 parentSize = parent.Size();
    const glm::vec2 anchorsMin = parent.Min + _anchorMin * parentSize;
    const glm::vec2 anchorsMax = parent.Min + _anchorMax * parentSize;
    const glm::vec2 size = anchorsMax - anchorsMin + _size;
    const glm::vec2 pivotPoint = anchorsMin + (anchorsMax - anchorsMin) * _pivot + _anchoredPosition;
    const glm::vec2 min = pivotPoint - _pivot * size;
    return {min, min + size};
}

Canvas* RectTransform::FindCanvas() const {
    // Starts at the widget's own object, so a canvas there wins over one further up.
    for (const Platform::GameObject* object = &GameObject(); object != nullptr; object = object->Parent()) {
        if (auto* canvas = object->GetComponent<Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

void RectTransform::MarkLayoutDirty() {
    // Both the canvas that placed it last and the one above now: it may have moved between them.
    if (Canvas* last = _laidOutBy.Get()) {
        last->MarkLayoutDirty();
    }
    if (Canvas* current = FindCanvas()) {
        current->MarkLayoutDirty();
    }
}

Canvas& RectTransform::LaidOutCanvas() {
    Canvas* canvas = FindCanvas();
    if (canvas == nullptr) {
        throw GameError("widget " + GameObject().Path() + " has no canvas above it");
    }
    // Has to come before the callers read _rect or _parentRect, which otherwise could date from
    // before the last change.
    canvas->UpdateLayout();
    return *canvas;
}

Ui::Rect RectTransform::Rect() {
    LaidOutCanvas();
    return _rect;
}

Ui::Rect RectTransform::ScreenRect() {
    Canvas& canvas = LaidOutCanvas();
    if (canvas.Space() != CanvasSpace::Screen) {
        throw GameError("widget " + GameObject().Path() + " lies on a world canvas: the camera places it");
    }
    // Only the canvas's factor is applied, not Scale: at 1.5, (10, 20) becomes (15, 30).
    return _rect.Scaled(canvas.ScaleFactor());
}

Ui::Rect RectTransform::ParentRect() {
    LaidOutCanvas();
    return _parentRect;
}

void RectTransform::Register(ComponentRegistry& registry) {
    // The fields are bound straight to the members, past the setters' checks, which is why LookIn
    // limits scale and alpha again.
    registry.Register<RectTransform>("RectTransform")
        .Field("AnchorMin", &RectTransform::_anchorMin)
        .Field("AnchorMax", &RectTransform::_anchorMax)
        .Field("Pivot", &RectTransform::_pivot)
        .Field("AnchoredPosition", &RectTransform::_anchoredPosition)
        .Field("Size", &RectTransform::_size)
        .Field("Scale", &RectTransform::_scale)
        .Field("Alpha", &RectTransform::_alpha);
}

} // namespace Platform::Ui
