#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Ui/TextLayout.h"
#include "Platform/Ui/TextStyle.h"

#include <glm/vec4.hpp>
#include <optional>
#include <span>
#include <string>

namespace Platform {
class ComponentRegistry;
}

namespace Platform::Ui {

// A UTF-8 string set in DejaVu Sans inside its widget's rect (see TextLayout for line breaks and
// alignment); without a rect transform, at the origin and unwrapped. The layout is made again only
// when the string, the style or the rect's size has changed.
class Text : public ComponentOf<Text> {
public:
    Text() = default;
    // A copy keeps the settings and lays itself out afresh.
    Text(const Text& other);

    const std::string& String() const { return _string; }
    void SetString(std::string text);
    // The em in interface units; raises std::invalid_argument unless positive.
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size);
    bool Bold() const { return _bold; }
    void SetBold(bool bold);
    HorizontalAlignment Horizontal() const { return _horizontal; }
    VerticalAlignment Vertical() const { return _vertical; }
    void SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical);
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap);
    // RGBA in 0..1.
    const glm::vec4& Colour() const { return _colour; }
    void SetColour(const glm::vec4& colour) { _colour = colour; }
    // An outline around the letters from the same distance field: its colour (RGBA in 0..1) and
    // how far it reaches out from them, in interface units (no further than an eighth of the em;
    // 0 or a transparent colour: none). Raises std::invalid_argument for a negative width.
    const glm::vec4& OutlineColour() const { return _outlineColour; }
    void SetOutlineColour(const glm::vec4& colour) { _outlineColour = colour; }
    float OutlineWidth() const { return _outlineWidth; }
    void SetOutlineWidth(float width);

    // From the current rect (laying the canvas out if needed) and the shared font; raises
    // GameError when the font cannot be read.
    const TextLayout& Layout();
    std::span<const LaidOutGlyph> Glyphs() { return Layout().Glyphs(); }
    // The width and height the text needs.
    glm::vec2 PreferredSize() { return Layout().Size(); }

    static void Register(ComponentRegistry& registry);

protected:
    void OnCreate() override;

private:
    void CheckSettings() const;
    // The rect's size; nothing without a rect.
    std::optional<glm::vec2> BoxSize();

    std::string _string;
    float _fontSize = 44.0f;
    bool _bold = false;
    HorizontalAlignment _horizontal = HorizontalAlignment::Left;
    VerticalAlignment _vertical = VerticalAlignment::Top;
    bool _wrap = true;
    glm::vec4 _colour{0.2f, 0.2f, 0.2f, 1.0f};
    glm::vec4 _outlineColour{0.0f};
    float _outlineWidth = 0.0f;

    // What the layout was made from.
    bool _laidOut = false;
    std::string _laidOutString;
    TextStyle _laidOutStyle;
    glm::vec2 _laidOutBox{0.0f};
    std::u32string _codepoints;
    TextLayout _layout;
};

} // namespace Platform::Ui
