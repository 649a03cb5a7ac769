#pragma once

#include "Platform/Assets/DataAsset.h"

#include <glm/vec4.hpp>
#include <string>

namespace Platform {

class ComponentRegistry;

// How a mesh's surface looks: a base colour that multiplies the vertex colours, lit by the scene's
// light or not (glowing parts are unlit), and opaque or blended over what is behind it (its alpha
// then counts). Shared by every renderer that names it: a change shows on all of them. Made in
// code or loaded as a data asset:
//
//     { "type": "Material", "BaseColour": [1, 1, 1, 1], "Lit": true, "Transparent": false }
class Material : public DataAsset {
public:
    Material() = default;
    explicit Material(const glm::vec4& baseColour, bool lit = true, bool transparent = false)
        : BaseColour(baseColour), Lit(lit), Transparent(transparent) {}

    glm::vec4 BaseColour{1.0f};
    bool Lit = true;
    bool Transparent = false;

    static void Register(ComponentRegistry& registry);
};

} // namespace Platform
