#pragma once

#include "Platform/Core/Ref.h"
#include "Platform/Ui/PointerTarget.h"
#include "Platform/Ui/Rect.h"

namespace Platform {
class ComponentRegistry;
}

namespace Platform::Ui {

class RectTransform;

// A vertical scroll view: its own rect is the viewport, Content (a child of its object, anchored
// at the viewport's top: both anchors' and the pivot's y at 0) is moved up and down in it. The
// scroll position is how far the content's top lies above the viewport's top, kept between 0 and
// the content's height beyond the viewport's (0 when the content fits). The view owns the
// content's anchored y.
//
// Everything inside is clipped to the viewport: drawn only there, and the pointer meets it only
// there. A press on a widget inside that does not act on the pointer comes to the view, which then
// drags the content with the pointer; a button inside passes its presses on too, and lets go of
// its own once the pointer has moved past DragSlop. The wheel scrolls WheelStep units a notch.
class ScrollView : public ComponentOf<ScrollView, PointerTarget> {
public:
    ScrollView() = default;
    // A copy keeps the settings and the scroll position, not a drag in progress.
    ScrollView(const ScrollView& other);

    const Ref<RectTransform>& Content() const { return _content; }
    void SetContent(RectTransform* content);
    float WheelStep() const { return _wheelStep; }
    void SetWheelStep(float units) { _wheelStep = units; }

    // In units, from an up-to-date layout.
    float ScrollPosition();
    float MaxScroll();
    // Clamped at the next layout.
    void SetScrollPosition(float units);

    bool TakesPointer() const override { return true; }
    bool ReceivesPointer() const override { return true; }
    ScrollView* AsScrollView() override { return this; }
    void PointerDown(const PointerEvent& event) override;
    void PointerDrag(const PointerEvent& event) override;
    void PointerUp(const PointerEvent& event) override;
    void PointerWheel(const PointerEvent& event, float notches) override;

    // How far, in units, the pointer may stray during a press before it counts as a drag.
    static constexpr float DragSlop = 24.0f;
    // Whether the press in progress has become a drag: a button inside then lets go of it.
    bool Dragging() const { return _dragging && _pastSlop; }

    static void Register(ComponentRegistry& registry);

private:
    friend class Canvas;

    // Called by the layout with the viewport, before the content is placed in it.
    void FitContent(const Platform::GameObject& self, const Ui::Rect& viewport);
    void LayOut();

    Ref<RectTransform> _content;
    float _wheelStep = 120.0f;
    float _scroll = 0.0f;
    float _maxScroll = 0.0f;
    bool _dragging = false;
    bool _pastSlop = false;
    float _pressY = 0.0f;
    float _pressScroll = 0.0f;
};

} // namespace Platform::Ui
