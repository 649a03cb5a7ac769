#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Effects/ParticleSystem.h"

namespace Platform {
class ComponentRegistry;
}

// On a child of an effect: plays its own particle system each time its parent's system starts,
// so that an effect of several systems starts as one from its root.
class PlayWithParentComp : public Platform::ComponentOf<PlayWithParentComp> {
public:
    static void Register(Platform::ComponentRegistry& registry);

protected:
    void OnUpdate() override;

private:
    // Looked up once: a frame asks no object for its components.
    void FindSystems();

    Platform::Ref<Platform::ParticleSystem> _own;
    Platform::Ref<Platform::ParticleSystem> _parentSystem;
    bool _looked = false;
    // The parent's seconds since its Play, a frame ago; a smaller one now means it started over.
    float _parentTime = -1.0f;
};
