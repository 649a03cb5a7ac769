#pragma once

#include "Platform/Render/MeshPart.h"

#include <span>

namespace TreeModels {

// A tree as the board's camera sees it in a phone's picture, so that the ladder can be shaped by
// what the player sees rather than by the model: standing in the middle of the board, and for its
// height also on a corner of the far row and one of the near row. Sizes are in world units at the
// middle of the board.
class BoardView {
public:
    struct Silhouette {
        // From the lowest point of the picture to the highest: in the middle, the far row and the near.
        float Height = 0.0f;
        float FarHeight = 0.0f;
        float NearHeight = 0.0f;
        // The picture's area that the tree covers, in square units: in the middle, and when asked
        // for, in the far row and the near one.
        float Area = 0.0f;
        float FarArea = 0.0f;
        float NearArea = 0.0f;
        // The farthest any part reaches from the trunk's axis, seen from above.
        float Reach = 0.0f;
    };

    // Filling in the rows' areas costs twice as much again.
    static Silhouette Of(std::span<const Platform::MeshPart> parts, bool inEveryRow = false);
};

} // namespace TreeModels
