/*
 * Scrolls a content rect inside a viewport by wheel or drag. Input only stores a wanted position
 * and marks the layout dirty; the canvas's layout then calls FitContent, which clamps it and moves
 * the content. ScrollPosition and MaxScroll run the layout first, so on a canvas they return
 * clamped, current values.
 */
#include "Platform/Ui/ScrollView.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Platform::Ui {

ScrollView::ScrollView(const ScrollView& other)
    : ComponentOf(other), _content(other._content), _wheelStep(other._wheelStep), _scroll(other._scroll) {}

void ScrollView::SetContent(RectTransform* content) {
    _content = Ref<RectTransform>(content);
    if (RectTransform* own = Transform()) {
        own->MarkLayoutDirty();
    }
}

void ScrollView::LayOut() {
    if (Canvas* canvas = FindCanvas()) {
        canvas->UpdateLayout();
    }
}

float ScrollView::ScrollPosition() {
    LayOut();
    return _scroll;
}

float ScrollView::MaxScroll() {
    LayOut();
    return _maxScroll;
}

void ScrollView::SetScrollPosition(float units) {
    if (!std::isfinite(units) || units == _scroll) {
        return;
    }
    _scroll = units;
    if (RectTransform* own = Transform()) {
        own->MarkLayoutDirty();
    }
}

void ScrollView::FitContent(const Platform::GameObject& self, const Ui::Rect& viewport) {
    RectTransform* content = _content.Get();
    // Only a direct child counts as content; otherwise there is nothing to scroll and both values
    // return to 0.
    if (content == nullptr || content->GameObject().Parent() != &self) {
        _maxScroll = 0.0f;
        _scroll = 0.0f;
        return;
    }
    const float contentHeight = content->PlaceIn(viewport).Height();
    _maxScroll = std::max(0.0f, contentHeight - viewport.Height());
    // A content 900 high in a viewport of 600 gives a maximum of 300, so a wanted 350 becomes 300.
    _scroll = std::clamp(_scroll, 0.0f, _maxScroll);
    // Written directly because SetAnchoredPosition would mark the layout dirty while it is being
    // made.
    content->_anchoredPosition.y = -_scroll;
}

void ScrollView::PointerDown(const PointerEvent& event) {
    _dragging = true;
    _pastSlop = false;
    _pressY = event.ScreenPosition.y;
    _pressScroll = ScrollPosition();
}

void ScrollView::PointerDrag(const PointerEvent& event) {
    Canvas* canvas = FindCanvas();
    if (!_dragging || canvas == nullptr) {
        return;
    }
    // Pointer pixels to units: the content follows the finger.
    const float moved = (_pressY - event.ScreenPosition.y) / canvas->ScaleFactor();
    _pastSlop = _pastSlop || std::abs(moved) > DragSlop;
    // Measured from the press, not from the last event, so clamped overshoot does not add up.
    SetScrollPosition(_pressScroll + moved);
    LayOut();
}

void ScrollView::PointerUp(const PointerEvent& event) {
    // The release may have moved too, so it is applied while _dragging is still true.
    PointerDrag(event);
    _dragging = false;
    _pastSlop = false;
}

void ScrollView::PointerWheel(const PointerEvent&, float notches) {
    SetScrollPosition(ScrollPosition() - notches * _wheelStep);
    LayOut();
}

void ScrollView::Register(ComponentRegistry& registry) {
    registry.Register<ScrollView>("ScrollView")
        .Field("Content", &ScrollView::_content)
        .Field("WheelStep", &ScrollView::_wheelStep);
}

} // namespace Platform::Ui
