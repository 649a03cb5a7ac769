#pragma once

#include <glm/vec2.hpp>

namespace Platform::Ui {

// One glyph of laid-out text, in interface units from the top-left corner of the text's rect (y
// downwards): what the glyph atlas draws. A space has a position and no size.
struct LaidOutGlyph {
    char32_t Codepoint = 0;
    // The font's glyph (0: the font lacks the letter and shows its missing glyph).
    int Glyph = 0;
    // The top-left corner of the glyph's outline box and its size.
    glm::vec2 Position{0.0f};
    glm::vec2 Size{0.0f};
    // The pen's place on the baseline where the glyph starts.
    glm::vec2 Origin{0.0f};
    int Line = 0;
};

} // namespace Platform::Ui
