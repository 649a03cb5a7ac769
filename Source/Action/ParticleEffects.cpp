#include "Source/Action/ParticleEffects.h"

#include "Platform/Core/Singleton.h"

ParticleEffects& ParticleEffects::Instance() {
    return Platform::Singleton<ParticleEffects>::Instance();
}

Platform::Routine ParticleEffects::PlayMergeParticleEffect(glm::vec3 /*pos*/) {
    co_return;
}

void ParticleEffects::PlayAddTreeParticleEffect(glm::vec3 /*pos*/) {}

void ParticleEffects::RecyclePartSystem(Platform::GameObject& /*psGo*/) {}
