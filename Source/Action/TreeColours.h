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

    // At most MaxColours, opaque; empty when nothing under `tree` draws a mesh.
    static std::vector<glm::vec4> Of(const Platform::GameObject& tree);
};
