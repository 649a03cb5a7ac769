/*
 * Keeps one constant table of materials, which callers walk whole through All or search by surface
 * through Of; both refer to the table's own entries, so nothing is copied.
 */
#include "Tools/TreeModels/TreeMaterial.h"

#include <array>
#include <stdexcept>

namespace TreeModels {

namespace {

// In the order of TreeSurface, so that a model's layers are written root first.
constexpr std::array<TreeMaterial, 4> Materials{{
    {TreeSurface::Lit, "TreeLit", "", {1.0f, 1.0f, 1.0f, 1.0f}, true, false},
    {TreeSurface::Glow, "TreeGlow", "Glow", {1.0f, 1.0f, 1.0f, 1.0f}, false, false},
    {TreeSurface::Translucent, "TreeTranslucent", "Translucent", {1.0f, 1.0f, 1.0f, 0.7f}, true, true},
    {TreeSurface::SoftGlow, "TreeSoftGlow", "SoftGlow", {1.0f, 1.0f, 1.0f, 0.7f}, false, true},
}};

} // namespace

std::span<const TreeMaterial> TreeMaterial::All() {
    return Materials;
}

// Matches on the Surface field instead of indexing, so the result doesn't depend on the table's
// order.
const TreeMaterial& TreeMaterial::Of(TreeSurface surface) {
    for (const TreeMaterial& material : Materials) {
        if (material.Surface == surface) {
            return material;
        }
    }
    // A surface added to the enum needs a row in Materials, or looking it up ends here.
    throw std::logic_error("a tree surface without a material");
}

} // namespace TreeModels
