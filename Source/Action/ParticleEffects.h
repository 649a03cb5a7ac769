#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Routine.h"

#include <glm/vec3.hpp>

namespace Platform {
class GameObject;
}

// The board's bursts: a merge and a new tree.
//
// Stand-in: the pooled effect objects are still to come; the calls are taken and nothing shows.
class ParticleEffects : public Platform::ComponentOf<ParticleEffects> {
public:
    static ParticleEffects& Instance();

    // One merge burst at `pos`; not started: the caller starts it as its own routine.
    Platform::Routine PlayMergeParticleEffect(glm::vec3 pos);
    void PlayAddTreeParticleEffect(glm::vec3 pos);
    // Parks a merge effect copy and returns it to the idle set.
    void RecyclePartSystem(Platform::GameObject& psGo);
};
