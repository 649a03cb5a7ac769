#include "Platform/Core/Component.h"

#include "Platform/Core/GameError.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"

#include <algorithm>

namespace Platform {

Component::~Component() {
    // Destroying a routine's frame cancels its waits; none of them can be running here.
    _book->Routines.clear();
}

void Component::ThrowNotInScene() {
    throw GameError("The component is not part of a scene");
}

void Component::OnUpdate() {}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    Platform::Scene* scene = SceneOrNull();
    if (scene != nullptr) {
        scene->RefreshUpdating(*this);
    }
    if (scene == nullptr || !scene->Started() || !_book->Created || !_object->ActiveInHierarchy()) {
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
    Platform::Scene* scene = SceneOrNull();
    if (scene == nullptr || !scene->Started() || !_object->ActiveInHierarchy()) {
        Log::Warning("A routine cannot start on the inactive object " +
                     (_object ? _object->Name() : std::string("?")));
        return;
    }
    if (_book->Removed || !scene->CanComeToLife(*_object)) {
        Log::Warning("A routine cannot start on the destroyed object " + _object->Name());
        return;
    }
    const Routine::Handle handle = routine.GetHandle();
    auto& promise = handle.promise();
    promise.Scheduler = &scene->Routines();
    promise.Owner = this;
    _book->Routines.push_back(std::move(routine));
    scene->Routines().Resume(handle);
}

void Component::StopAllRoutines() {
    if (_book->Routines.empty()) {
        return;
    }
    // The frames are destroyed only once the list is settled: their locals' destructors are game code
    // and may start or stop routines of this very component.
    std::vector<Routine> stopping;
    stopping.swap(_book->Routines);
    for (Routine& routine : stopping) {
        auto& promise = routine.GetHandle().promise();
        if (promise.Scheduler != nullptr && !promise.Scheduler->IsSuspended(promise)) {
            // It is running right now (it stopped its own object): it ends at its next wait, its frame
            // is never destroyed under its feet.
            promise.StopRequested = true;
            promise.Ended = true;
            _book->Routines.push_back(std::move(routine));
        }
    }
    stopping.clear();
}

void Component::ReleaseRoutine(Routine::Handle root) {
    const auto found = std::find_if(_book->Routines.begin(), _book->Routines.end(),
                                    [root](const Routine& routine) { return routine.GetHandle() == root; });
    if (found == _book->Routines.end()) {
        return;
    }
    // Out of the list first, as above.
    Routine released = std::move(*found);
    _book->Routines.erase(found);
}

} // namespace Platform
