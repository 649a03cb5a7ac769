/*
 * Turns a string and its style into a positioned layout on demand. Setters store values without
 * laying out; Layout checks the settings, asks the widget's rect for its size, and rebuilds only
 * when string, style or box differs from the last build. Fields loaded from a file bypass the
 * setters, so CheckSettings repeats their checks both on creation and at each layout.
 */
#include "Platform/Ui/Text.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Ui/Font.h"
#include "Platform/Ui/RectTransform.h"
#include "Platform/Ui/TextAlignmentCodec.h"
#include "Platform/Ui/Utf8.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace Platform::Ui {

namespace {

bool ValidSize(float size) {
    return std::isfinite(size) && size > 0.0f;
}

bool ValidOutline(float width) {
    return std::isfinite(width) && width >= 0.0f;
}

} // namespace

// The cached layout and its key are left at their defaults, so _laidOut is false and the copy's
// first Layout call builds its own.
Text::Text(const Text& other)
    : ComponentOf(other), _string(other._string), _fontSize(other._fontSize), _bold(other._bold),
      _horizontal(other._horizontal), _vertical(other._vertical), _wrap(other._wrap), _colour(other._colour),
      _outlineColour(other._outlineColour), _outlineWidth(other._outlineWidth) {}

void Text::SetString(std::string text) {
    _string = std::move(text);
}

void Text::SetFontSize(float size) {
    if (!ValidSize(size)) {
        throw std::invalid_argument("a font size is positive");
    }
    _fontSize = size;
}

void Text::SetBold(bool bold) {
    _bold = bold;
}

void Text::SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical) {
    _horizontal = horizontal;
    _vertical = vertical;
}

void Text::SetOutlineWidth(float width) {
    if (!ValidOutline(width)) {
        throw std::invalid_argument("an outline's width is 0 or more");
    }
    _outlineWidth = width;
}

void Text::SetWrap(bool wrap) {
    _wrap = wrap;
}

void Text::CheckSettings() const {
    if (!ValidSize(_fontSize)) {
        std::ostringstream message;
        message << "text " << GameObject().Path() << ": a font size of " << _fontSize << " shows nothing";
        throw GameError(message.str());
    }
    if (!ValidOutline(_outlineWidth)) {
        std::ostringstream message;
        message << "text " << GameObject().Path() << ": an outline " << _outlineWidth << " units wide";
        throw GameError(message.str());
    }
}

void Text::OnCreate() {
    CheckSettings();
}

std::optional<glm::vec2> Text::BoxSize() {
    RectTransform* transform = GameObject().GetComponent<RectTransform>();
    // Rect raises GameError without a canvas, so that case is answered here and the text is laid
    // out without a box.
    if (transform == nullptr || transform->FindCanvas() == nullptr) {
        return std::nullopt;
    }
    return transform->Rect().Size();
}

const TextLayout& Text::Layout() {
    CheckSettings();
    const std::optional<glm::vec2> box = BoxSize();
    // Wrapping needs a width, so without a box it is off whatever _wrap says.
    const TextStyle style{_bold ? FontFace::Bold : FontFace::Regular, _fontSize, _horizontal, _vertical,
                          _wrap && box.has_value()};
    const glm::vec2 boxSize = box.value_or(glm::vec2(0.0f));
    // Colours and outline width are not compared: changing them leaves the layout as it is.
    // _laidOut keeps the first call from matching the default key.
    if (_laidOut && _laidOutString == _string && _laidOutStyle == style && _laidOutBox == boxSize) {
        return _layout;
    }
    const Font& font = Font::Shared(style.Face);
    DecodeUtf8(_string, _codepoints);
    _layout.Build(font, _codepoints, style, boxSize);
    // The key is stored after the build, so when loading the font throws, the next call with the
    // new settings tries again.
    _laidOut = true;
    _laidOutString = _string;
    _laidOutStyle = style;
    _laidOutBox = boxSize;
    return _layout;
}

void Text::Register(ComponentRegistry& registry) {
    registry.Register<Text>("Text")
        .Field("Text", &Text::_string)
        .Field("FontSize", &Text::_fontSize)
        .Field("Bold", &Text::_bold)
        .Field("HorizontalAlignment", &Text::_horizontal)
        .Field("VerticalAlignment", &Text::_vertical)
        .Field("Wrap", &Text::_wrap)
        .Field("Colour", &Text::_colour)
        .Field("OutlineColour", &Text::_outlineColour)
        .Field("OutlineWidth", &Text::_outlineWidth);
}

} // namespace Platform::Ui
