#pragma once

#include "Tools/TreeModels/TreeModel.h"

namespace TreeModels {

// The 26 trees of the game, from a sprout to the world tree: each a little taller and grander than
// the one below it, each with a silhouette of its own, all within a slot (canopy radius at most
// 0.45) and within 400 triangles.
class TreeLadder {
public:
    static constexpr int Levels = 26;

    // From 0.35 units at level 0 to 0.95 at level 25, in even steps.
    static float HeightOf(int level);
    // Raises std::out_of_range for a level outside 0..25.
    static TreeModel Model(int level);
};

} // namespace TreeModels
