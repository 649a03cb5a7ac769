#pragma once

#include "Platform/Core/GameError.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/TypeName.h"

#include <string>

namespace Platform {

// The class-wide Instance of a scene component the game reaches by class (Game::Instance()):
// the active scene's one object of that class, cached until it is destroyed or another scene
// becomes the active one.
template <class T>
class Singleton {
public:
    static T& Instance() {
        if (T* found = Find()) {
            return *found;
        }
        throw GameError("There is no " + TypeName<T>() + " in the scene");
    }

    // The instance, or null when the active scene has none; a found one is cached.
    static T* Find() {
        Scene* scene = Scene::Active();
        if (_cached && _scene == scene) {
            return _cached.Get();
        }
        T* found = scene != nullptr ? scene->FindObjectOfType<T>(true) : nullptr;
        if (found != nullptr) {
            _cached = Ref<T>(found);
            _scene = scene;
        }
        return found;
    }

    static bool Exists() { return Find() != nullptr; }

private:
    static inline Ref<T> _cached;
    static inline Scene* _scene = nullptr;
};

} // namespace Platform
