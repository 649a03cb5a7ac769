#pragma once

#include "Platform/Core/Listed.h"
#include "Platform/Core/PointerEvent.h"

namespace Platform::Ui {

class Canvas;
class RectTransform;
class ScrollView;

// Base of the widgets that the pointer can meet: images (which only take it), buttons and scroll
// views (which act on it). The pointer dispatch finds the receiver of a press with
// Canvas::HitTest and then calls these entry points: PointerDown on the press, PointerDrag on
// every frame while held, PointerUp on the release wherever the pointer is, and PointerWheel for
// the mouse wheel over it. Positions are screen pixels from the top left.
class PointerTarget : public Listed<PointerTarget> {
public:
    // Whether a press here stops at this widget (rather than going through to what lies under it).
    virtual bool TakesPointer() const = 0;
    // Whether it acts on the pointer: presses on the widgets inside it then come to it.
    virtual bool ReceivesPointer() const { return false; }

    virtual void PointerDown(const PointerEvent&) {}
    virtual void PointerDrag(const PointerEvent&) {}
    virtual void PointerUp(const PointerEvent&) {}
    // Notches turned, positive away from the player (upwards).
    virtual void PointerWheel(const PointerEvent&, float) {}

    virtual ScrollView* AsScrollView() { return nullptr; }

    // The rect transform on the same object; null when it has none.
    RectTransform* Transform() const;
    // The canvas above; null when none.
    Canvas* FindCanvas() const;

protected:
    PointerTarget() = default;
    PointerTarget(const PointerTarget&) = default;

    void OnEnable() override { MarkLayoutDirty(); }
    void OnDisable() override { MarkLayoutDirty(); }
    void OnDestroy() override { MarkLayoutDirty(); }

    // Whether the topmost receiver at `screenPoint` is this widget.
    bool IsUnder(const glm::vec2& screenPoint) const;

private:
    void MarkLayoutDirty();
};

} // namespace Platform::Ui
