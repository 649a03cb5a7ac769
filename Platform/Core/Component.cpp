#include "Platform/Core/Component.h"

#include "Platform/Core/GameError.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"

#include <algorithm>

namespace Platform {

Component::~Component() {
    // Destroying a routine's frame cancels its waits; none of them can be running here.
    _routines.clear();
}

Platform::Scene& Component::Scene() const {
    if (_object == nullptr || _object->OwnerScene() == nullptr) {
        throw GameError("The component is not part of a scene");
    }
    return *_object->OwnerScene();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    Platform::Scene* scene = _object != nullptr ? _object->OwnerScene() : nullptr;
    if (scene == nullptr || !scene->Started() || !_created || !_object->ActiveInHierarchy()) {
        return;
    }
    if (enabled) {
        scene->EnableComponent(*this);
    } else {
        scene->DisableComponent(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _object != nullptr && _object->ActiveInHierarchy();
}

void Component::StartRoutine(Routine routine) {
    if (!routine) {
        return;
    }
    Platform::Scene* scene = _object != nullptr ? _object->OwnerScene() : nullptr;
    if (scene == nullptr || !scene->Started() || !_object->ActiveInHierarchy()) {
        Log::Warning("A routine cannot start on the inactive object " +
                     (_object ? _object->Name() : std::string("?")));
        return;
    }
    const Routine::Handle handle = routine.GetHandle();
    auto& promise = handle.promise();
    promise.Scheduler = &scene->Routines();
    promise.Owner = this;
    _routines.push_back(std::move(routine));
    scene->Routines().Resume(handle);
}

void Component::StopAllRoutines() {
    // A routine that is running right now (it stopped its own object) ends at its next wait: its
    // frame is never destroyed under its feet.
    std::erase_if(_routines, [](const Routine& routine) {
        auto& promise = routine.GetHandle().promise();
        if (promise.Running) {
            promise.StopRequested = true;
            return false;
        }
        return true;
    });
}

void Component::ReleaseRoutine(Routine::Handle root) {
    std::erase_if(_routines, [root](const Routine& routine) { return routine.GetHandle() == root; });
}

} // namespace Platform
