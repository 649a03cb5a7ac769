#include "Source/Comps/PlayWithParentComp.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Effects/ParticleSystem.h"

void PlayWithParentComp::OnUpdate() {
    Platform::GameObject* parent = GameObject().Parent();
    auto* own = GameObject().GetComponent<Platform::ParticleSystem>();
    auto* parentSystem = parent != nullptr ? parent->GetComponent<Platform::ParticleSystem>() : nullptr;
    if (own == nullptr || parentSystem == nullptr) {
        return;
    }
    if (!parentSystem->IsEmitting()) {
        _parentTime = -1.0f;
        return;
    }
    if (parentSystem->Time() < _parentTime || _parentTime < 0.0f) {
        own->Play();
    }
    _parentTime = parentSystem->Time();
}

void PlayWithParentComp::Register(Platform::ComponentRegistry& registry) {
    registry.Register<PlayWithParentComp>("PlayWithParentComp");
}
