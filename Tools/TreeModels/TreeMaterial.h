#pragma once

#include "Tools/TreeModels/TreeSurface.h"

#include <glm/vec4.hpp>
#include <span>
#include <string_view>

namespace TreeModels {

// One material that every tree shares for a surface: the colours live in the meshes' vertices, so
// the base colour stays white (a translucent one carries the see-through alpha).
struct TreeMaterial {
    TreeSurface Surface;
    // Under Materials/ in the asset folder.
    std::string_view AssetName;
    // The child object of a tree template that draws this layer; empty for the template's root.
    std::string_view ChildName;
    glm::vec4 BaseColour;
    bool Lit;
    bool Transparent;

    static std::span<const TreeMaterial> All();
    static const TreeMaterial& Of(TreeSurface surface);
};

} // namespace TreeModels
