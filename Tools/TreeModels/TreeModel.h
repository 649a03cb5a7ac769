#pragma once

#include "Platform/Render/MeshPart.h"
#include "Tools/TreeModels/TreeSurface.h"

#include <map>
#include <string>
#include <vector>

namespace TreeModels {

// One level's tree as procedural parts, grouped by the surface they are drawn with. It stands on
// its origin (base at y = 0), +y up.
struct TreeModel {
    int Level = 0;
    std::string Species;
    // Only surfaces with parts are present; the lit body always is.
    std::map<TreeSurface, std::vector<Platform::MeshPart>> Layers;
    // The soft blob shadow on the ground under the tree, about as wide as its crown.
    float ShadowRadius = 0.0f;
};

} // namespace TreeModels
