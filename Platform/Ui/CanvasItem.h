#pragma once

#include "Platform/Ui/ItemLook.h"
#include "Platform/Ui/Rect.h"

#include <cstdint>

namespace Platform::Ui {

class PointerTarget;
class RectTransform;

// One widget of a canvas's layout, in drawing order: what the renderer draws and the pointer
// tests. Valid until the canvas lays out again.
struct CanvasItem {
    RectTransform* Transform = nullptr;
    // Its rect and the viewport of the scroll views around it, in canvas units; Clipped is false
    // when no scroll view encloses it.
    Ui::Rect Rect;
    Ui::Rect Clip;
    bool Clipped = false;
    // Its enabled pointer targets, a range of the canvas's list.
    std::uint32_t FirstTarget = 0;
    std::uint32_t TargetCount = 0;
    // What a press on it goes to: its own or its nearest ancestor's button or scroll view.
    PointerTarget* Receiver = nullptr;
    // Where and how opaque it is drawn: its rect transform's and its ancestors' scales and alphas.
    ItemLook Look;

    // Whether any of it shows through its clip.
    bool Visible() const { return !Clipped || Rect.Overlaps(Clip); }
};

} // namespace Platform::Ui
