#pragma once

namespace Platform {
class Scene;
}

namespace TreeModels {

// The board's sun as the board's scene data sets it (Scenes/Board): warm, from the upper left and in
// front, with the sky's and the grass's light. Every picture of a tree is lit by it, so that a tree
// looks the same on the card, in the store and on the board.
class BoardSun {
public:
    // Adds the sun to `scene` as an object named "Sun".
    static void Add(Platform::Scene& scene);
};

} // namespace TreeModels
