/*
 * Derives the light's world direction from its object's rotation and ties its colours and
 * intensity to their data names.
 */
#include "Platform/Render/Light.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/GameObject.h"

#include <glm/geometric.hpp>

namespace Platform {

glm::vec3 Light::Direction() const {
    // Normalising keeps the length at one when the rotation carries rounding error.
    return glm::normalize(GameObject().Rotation() * glm::vec3(0.0f, 0.0f, 1.0f));
}

void Light::Register(ComponentRegistry& registry) {
    registry.Register<Light>("Light")
        .Field("Colour", &Light::Colour)
        .Field("Intensity", &Light::Intensity)
        .Field("SkyColour", &Light::SkyColour)
        .Field("GroundColour", &Light::GroundColour);
}

} // namespace Platform
