/*
 * Puts one directional set-up, a turned object with a warm light and two ambient colours, into the
 * caller's scene.
 */
#include "Tools/TreeModels/BoardSun.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Render/Light.h"

#include <glm/gtc/quaternion.hpp>

namespace TreeModels {

void BoardSun::Add(Platform::Scene& scene) {
    Platform::GameObject& object = scene.CreateObject("Sun");
    // The right-hand pitch acts first, then the turn about the vertical: local +z ends near (0.37,
    // -0.77, 0.53).
    object.SetRotation(glm::angleAxis(glm::radians(35.0f), glm::vec3(0.0f, 1.0f, 0.0f)) *
                       glm::angleAxis(glm::radians(50.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    auto& light = object.AddComponent<Platform::Light>();
    light.Colour = {1.0f, 0.96f, 0.88f, 1.0f};
    light.Intensity = 0.75f;
    light.SkyColour = {0.42f, 0.48f, 0.56f, 1.0f};
    light.GroundColour = {0.28f, 0.34f, 0.24f, 1.0f};
}

} // namespace TreeModels
