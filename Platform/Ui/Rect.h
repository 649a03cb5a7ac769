#pragma once

#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace Platform::Ui {

// An axis-aligned rectangle, x to the right and y downwards; Min is its top-left corner. It holds
// the points from Min up to, not including, Max.
struct Rect {
    glm::vec2 Min{0.0f};
    glm::vec2 Max{0.0f};

    float Width() const { return Max.x - Min.x; }
    float Height() const { return Max.y - Min.y; }
    glm::vec2 Size() const { return Max - Min; }
    bool Empty() const { return !(Max.x > Min.x && Max.y > Min.y); }
    bool Contains(const glm::vec2& point) const {
        return point.x >= Min.x && point.x < Max.x && point.y >= Min.y && point.y < Max.y;
    }
    bool Overlaps(const Rect& other) const { return !Intersection(other).Empty(); }
    Rect Intersection(const Rect& other) const {
        return {glm::max(Min, other.Min), glm::max(glm::max(Min, other.Min), glm::min(Max, other.Max))};
    }
    Rect Scaled(float factor) const { return {Min * factor, Max * factor}; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace Platform::Ui
