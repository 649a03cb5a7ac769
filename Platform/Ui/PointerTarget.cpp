/*
 * Links a pointer widget to its rect transform and canvas, both looked up on each call rather than
 * stored. Without a transform there is no canvas, and marking the layout does nothing.
 */
#include "Platform/Ui/PointerTarget.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/RectTransform.h"

namespace Platform::Ui {

RectTransform* PointerTarget::Transform() const {
    return GameObject().GetComponent<RectTransform>();
}

Canvas* PointerTarget::FindCanvas() const {
    if (RectTransform* transform = Transform()) {
        return transform->FindCanvas();
    }
    return nullptr;
}

void PointerTarget::MarkLayoutDirty() {
    // The canvas keeps the list of its enabled targets in its layout.
    if (RectTransform* transform = Transform()) {
        transform->MarkLayoutDirty();
    }
}

bool PointerTarget::IsUnder(const glm::vec2& screenPoint) const {
    Canvas* canvas = FindCanvas();
    // False too when another receiver covers this widget at the point.
    return canvas != nullptr && canvas->HitTest(screenPoint) == this;
}

} // namespace Platform::Ui
