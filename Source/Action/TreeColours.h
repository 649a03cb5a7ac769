#pragma once

#include <glm/vec4.hpp>

#include <vector>

namespace Platform {
class GameObject;
}

// The colours a tree shows, read off its model: what a celebration of that tree is made of. The
// model's surfaces are weighed by their area, the higher ones more (the crown and its fruit, rather
// than the trunk), and the heaviest colours that a player tells apart come first.
class TreeColours {
public:
    static constexpr int MaxColours = 4;
    // Colours closer than this (in RGB, 0..1 a channel) read as one on a phone.
    static constexpr float Distinct = 0.11f;
    // A colour weighing less than this share of the heaviest is a detail (a trunk under a crown).
    static constexpr float MinShare = 0.1f;

    // At most MaxColours, opaque; empty when nothing under `tree` draws a mesh.
    static std::vector<glm::vec4> Of(const Platform::GameObject& tree);
};
