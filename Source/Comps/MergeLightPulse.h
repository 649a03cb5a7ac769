#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

#include <glm/vec3.hpp>

namespace Platform {
class ComponentRegistry;
class MeshRenderer;
} // namespace Platform

// Makes a mergable slot's light breathe while it shows, so that motion as well as colour tells a
// slot that can take the picked-up tree.
class MergeLightPulse : public Platform::ComponentOf<MergeLightPulse> {
public:
    // Seconds of one swell and fall, and how far the light grows beyond its size at rest.
    float Period = 0.8f;
    float Swell = 0.14f;

    static void Register(Platform::ComponentRegistry& registry);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    Platform::Ref<Platform::MeshRenderer> _rend;
    glm::vec3 _restScale{1.0f};
};
