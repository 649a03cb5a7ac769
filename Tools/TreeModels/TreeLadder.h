#pragma once

#include "Tools/TreeModels/TreeModel.h"

#include <vector>

namespace TreeModels {

// The 26 trees of the game, from a sprout to the world tree: each, as the board's camera sees it, a
// little taller and larger than the one below it, each with a silhouette of its own, all within a slot
// (canopy radius at most 0.45) and within 400 triangles.
class TreeLadder {
public:
    static constexpr int Levels = 26;

    // The size (the square root of the area it covers on the board's picture, in BoardView's units)
    // that the ladder aims at for each level: larger by the same factor every level.
    static float SizeOf(int level);
    // Every level, from 0 up: each stretched, across and upwards apart, until the board's camera
    // sees it about its level's size and in its own shape, but never smaller or shorter than the
    // one below it.
    static std::vector<TreeModel> All();
};

} // namespace TreeModels
