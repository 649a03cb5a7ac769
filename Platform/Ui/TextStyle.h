#pragma once

#include "Platform/Ui/Font.h"
#include "Platform/Ui/TextAlignment.h"

namespace Platform::Ui {

// How a text is set: its face and size (the em, in interface units), where its lines sit in the
// rect, and whether lines longer than the rect's width wrap.
struct TextStyle {
    FontFace Face = FontFace::Regular;
    float Size = 44.0f;
    HorizontalAlignment Horizontal = HorizontalAlignment::Left;
    VerticalAlignment Vertical = VerticalAlignment::Top;
    bool Wrap = true;

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

} // namespace Platform::Ui
