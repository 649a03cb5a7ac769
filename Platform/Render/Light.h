#pragma once

#include "Platform/Core/Listed.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Platform {

class ComponentRegistry;

// The scene's sun: a directional light that shines along its object's forward axis (+z turned by
// the object's rotation), with the ambient light around it as a hemisphere: SkyColour from above,
// GroundColour (the grass's bounce) from below. The scene has one; lit materials take their light
// from the first enabled one. A component rather than scene settings, so that the scene's data
// places and turns the sun like any other object.
class Light : public ComponentOf<Light, Listed<Light>> {
public:
    glm::vec4 Colour{1.0f, 0.96f, 0.88f, 1.0f};
    // Multiplies Colour; 0 leaves only the ambient light.
    float Intensity = 1.0f;
    glm::vec4 SkyColour{0.55f, 0.65f, 0.75f, 1.0f};
    glm::vec4 GroundColour{0.35f, 0.45f, 0.30f, 1.0f};

    // The unit vector the light travels along, in world space.
    glm::vec3 Direction() const;

    static void Register(ComponentRegistry& registry);
};

} // namespace Platform
