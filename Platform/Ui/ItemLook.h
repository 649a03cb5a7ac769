#pragma once

#include <glm/vec2.hpp>

namespace Platform::Ui {

// How a widget is drawn beyond its rect: the scales and the opacities of its own rect transform
// and of those above it, composed. A point of the layout is drawn at Scale * point + Offset (canvas
// units); Alpha multiplies the opacity of its image and text.
struct ItemLook {
    float Scale = 1.0f;
    glm::vec2 Offset{0.0f};
    float Alpha = 1.0f;

    glm::vec2 Apply(const glm::vec2& point) const { return point * Scale + Offset; }

    // This look with a scale about `centre` and an opacity of its own inside it.
    ItemLook Within(float scale, const glm::vec2& centre, float alpha) const {
        return {Scale * scale, Apply(centre * (1.0f - scale)), Alpha * alpha};
    }
};

} // namespace Platform::Ui
