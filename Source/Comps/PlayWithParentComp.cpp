/*
 * Compares the parent system's clock with last frame's value and restarts the object's own system
 * when the parent has begun anew.
 */
#include "Source/Comps/PlayWithParentComp.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Effects/ParticleSystem.h"

void PlayWithParentComp::FindSystems() {
    Platform::GameObject* parent = GameObject().Parent();
    _own = GameObject().GetComponent<Platform::ParticleSystem>();
    _parentSystem = parent != nullptr ? parent->GetComponent<Platform::ParticleSystem>() : nullptr;
    // Set even when a system was not found, so the search is not repeated.
    _looked = true;
}

void PlayWithParentComp::OnUpdate() {
    if (!_looked) {
        FindSystems();
    }
    Platform::ParticleSystem* own = _own.Get();
    Platform::ParticleSystem* parentSystem = _parentSystem.Get();
    if (own == nullptr || parentSystem == nullptr) {
        return;
    }
    if (!parentSystem->IsEmitting()) {
        // Back to -1, so the next emitting frame counts as a start whatever its time.
        _parentTime = -1.0f;
        return;
    }
    // A parent time falling from 1.9 to 0.1 is a restart without a pause.
    if (parentSystem->Time() < _parentTime || _parentTime < 0.0f) {
        own->Play();
    }
    _parentTime = parentSystem->Time();
}

void PlayWithParentComp::Register(Platform::ComponentRegistry& registry) {
    registry.Register<PlayWithParentComp>("PlayWithParentComp");
}
