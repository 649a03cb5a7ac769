/*
 * Plays short particle bursts on the board by reusing copies made once at creation rather than
 * making one per burst. A merge burst takes the copy at the front of the idle list, moves and
 * paints it, waits frame by frame until its root system stops, then parks it at the back of the
 * list. The add-tree burst has a single copy, switched on for the burst and off afterwards. Both
 * are routines, and the scene may destroy a copy while they wait, so they test their reference
 * again after waiting.
 */
#include "Source/Action/ParticleEffects.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Assets/Template.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Singleton.h"
#include "Platform/Effects/ParticleSystem.h"
#include "Source/SC/C.h"

#include <algorithm>

namespace {

// The system on the effect's root object only: systems on its children play on their own.
Platform::ParticleSystem* RootSystem(Platform::GameObject& effect) {
    return effect.GetComponent<Platform::ParticleSystem>();
}

// A destroyed effect or one without a root system counts as not playing, which ends the waiting
// loops instead of leaving them stuck.
bool IsPlaying(const Platform::Ref<Platform::GameObject>& effect) {
    if (!effect) {
        return false;
    }
    const Platform::ParticleSystem* system = RootSystem(*effect);
    return system != nullptr && system->IsPlaying();
}

void PaintRootSystem(Platform::GameObject& effect, const std::vector<glm::vec4>& colours) {
    if (Platform::ParticleSystem* system = RootSystem(effect)) {
        system->StartColours.assign(colours.begin(), colours.end());
    }
}

void PlayRootSystem(Platform::GameObject& effect) {
    if (Platform::ParticleSystem* system = RootSystem(effect)) {
        system->Play();
    } else {
        Platform::Log::Warning("The effect " + effect.Name() + " has no particle system on its root");
    }
}

} // namespace

ParticleEffects& ParticleEffects::Instance() {
    return Platform::Singleton<ParticleEffects>::Instance();
}

void ParticleEffects::OnCreate() {
    _margepartSystEffects.clear();
    _margepartSystEffects.reserve(NumParticleEffects);
    // One missing template turns off both kinds of burst: the idle list stays empty and the
    // add-tree reference null, and both routines then end at once.
    if (!MergePartSystGo || !AddTreePartSystGo) {
        Platform::Log::Warning("ParticleEffects has no effect templates: the board shows no bursts");
        return;
    }
    for (std::int32_t i = 0; i < NumParticleEffects; ++i) {
        Platform::GameObject& copy = CopyUnderThis(*MergePartSystGo);
        if (const Platform::ParticleSystem* system = RootSystem(copy)) {
            // Read before any burst has painted the copy, so these are still the template's
            // colours.
            _templateColours = system->StartColours;
        }
        RecyclePartSystem(copy);
    }
    Platform::GameObject& addTree = CopyUnderThis(*AddTreePartSystGo);
    _addTreePartEffect = Platform::Ref<Platform::GameObject>(addTree);
    addTree.SetActive(false);
}

Platform::GameObject& ParticleEffects::CopyUnderThis(const Platform::Template& effect) {
    return Scene().Instantiate(effect.Root(), &GameObject());
}

void ParticleEffects::RecyclePartSystem(Platform::GameObject& psGo) {
    psGo.SetPosition(ParkingPosition);
    // A copy listed twice could be handed to two bursts at once, the second pulling it away from
    // the first.
    const bool alreadyIdle =
        std::any_of(_margepartSystEffects.begin(), _margepartSystEffects.end(),
                    [&psGo](const Platform::Ref<Platform::GameObject>& idle) { return idle.Get() == &psGo; });
    if (!alreadyIdle) {
        _margepartSystEffects.emplace_back(psGo);
    }
}

Platform::Routine ParticleEffects::PlayMergeParticleEffect(glm::vec3 pos, std::vector<glm::vec4> colours) {
    // Copies that were destroyed with the scene are no longer worth handing out.
    std::erase_if(_margepartSystEffects,
                  [](const Platform::Ref<Platform::GameObject>& idle) { return !idle; });
    if (_margepartSystEffects.empty()) {
        co_return;
    }
    Platform::Ref<Platform::GameObject> effect = _margepartSystEffects.front();
    // Taken out before the first wait, so that another merge in the same frame gets a different
    // copy.
    _margepartSystEffects.erase(_margepartSystEffects.begin());
    effect->SetPosition(pos);
    // A copy keeps the paint of its last burst, so a burst without colours has to put the
    // template's back.
    PaintRootSystem(*effect, colours.empty() ? _templateColours : colours);
    PlayRootSystem(*effect);
    while (IsPlaying(effect)) {
        co_await C::WaitForFrame;
    }
    if (effect) {
        RecyclePartSystem(*effect);
    }
}

void ParticleEffects::PlayAddTreeParticleEffect(glm::vec3 pos) {
    Platform::Log::Warning("Playing add tree part effects");
    StartRoutine(PlayAddTreeParticleEffectRoutine(pos));
}

// Every call shares the one copy: a call during a burst moves it to the new place, and both
// routines then wait on the same system.
Platform::Routine ParticleEffects::PlayAddTreeParticleEffectRoutine(glm::vec3 pos) {
    Platform::Log::Warning("Playing add tree part effects");
    if (!_addTreePartEffect) {
        co_return;
    }
    _addTreePartEffect->SetActive(true);
    _addTreePartEffect->SetPosition(pos);
    PlayRootSystem(*_addTreePartEffect);
    while (IsPlaying(_addTreePartEffect)) {
        co_await C::WaitForFrame;
    }
    if (_addTreePartEffect) {
        _addTreePartEffect->SetActive(false);
    }
}

void ParticleEffects::Register(Platform::ComponentRegistry& registry) {
    registry.Register<ParticleEffects>("ParticleEffects")
        .Field("MergePartSystGo", &ParticleEffects::MergePartSystGo)
        .Field("AddTreePartSystGo", &ParticleEffects::AddTreePartSystGo);
}
