#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Routine.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {
class ComponentRegistry;
class GameObject;
class Template;
} // namespace Platform

// The board's bursts where two trees merge and where a tree is planted, from a fixed pool of
// effect objects made at creation: idle merge copies stay active, parked far off the board; the one
// add-tree copy is inactive whenever it does not play.
class ParticleEffects : public Platform::ComponentOf<ParticleEffects> {
public:
    static ParticleEffects& Instance();

    // Set in the scene; each has its particle system on its root object.
    std::shared_ptr<Platform::Template> MergePartSystGo;
    std::shared_ptr<Platform::Template> AddTreePartSystGo;

    static constexpr std::int32_t NumParticleEffects = 3;
    // Where idle merge copies wait.
    static constexpr glm::vec3 ParkingPosition{99999.0f, 99999.0f, 99999.0f};

    // One merge burst at `pos`; not started: the caller starts it as its own routine. With every
    // copy playing it shows nothing. `colours`, the new tree's, paint the burst's root system (its
    // leaves) in turn; without them it keeps the colours of its template.
    Platform::Routine PlayMergeParticleEffect(glm::vec3 pos, std::vector<glm::vec4> colours = {});
    void PlayAddTreeParticleEffect(glm::vec3 pos);
    // Parks a merge effect copy and returns it to the idle set.
    void RecyclePartSystem(Platform::GameObject& psGo);

    // The idle merge copies, in the order they are handed out, and the add-tree copy; for tests
    // and the state of a run.
    const std::vector<Platform::Ref<Platform::GameObject>>& IdleMergeEffects() const {
        return _margepartSystEffects;
    }
    Platform::GameObject* AddTreeEffect() const { return _addTreePartEffect.Get(); }

    static void Register(Platform::ComponentRegistry& registry);

protected:
    void OnCreate() override;

private:
    Platform::Routine PlayAddTreeParticleEffectRoutine(glm::vec3 pos);
    Platform::GameObject& CopyUnderThis(const Platform::Template& effect);

    // A set in the game's sense: a copy is in it at most once. Three entries: a vector keeps the
    // order of hand-out fixed and a take or return allocates nothing.
    std::vector<Platform::Ref<Platform::GameObject>> _margepartSystEffects;
    Platform::Ref<Platform::GameObject> _addTreePartEffect;
    // The merge template's own colours, for a burst given none.
    std::vector<glm::vec4> _templateColours;
};
