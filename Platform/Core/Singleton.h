#pragma once

#include "Platform/Core/GameError.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/TypeName.h"

#include <cstdint>
#include <string>

namespace Platform {

// The class-wide Instance of a scene component the game reaches by class (Game::Instance()):
// the active scene's one object of that class, cached until it is destroyed or another scene
// becomes the active one. A look-up that finds none is not repeated until a component joins the
// scene, so a frame that asks often costs one search at most.
template <class T>
class Singleton {
public:
    static T& Instance() {
        if (T* found = Find()) {
            return *found;
        }
        throw GameError("There is no " + TypeName<T>() + " in the scene");
    }

    // The instance, or null when the active scene has none. A found one is cached; so is "none",
    // until a component joins the scene.
    static T* Find() {
        Scene* scene = Scene::Active();
        if (scene == nullptr) {
            return nullptr;
        }
        if (_cached && _scene == scene) {
            return _cached.Get();
        }
        if (_missedAt == scene->ComponentGeneration()) {
            return nullptr;
        }
        T* found = scene->FindObjectOfType<T>(true);
        if (found != nullptr) {
            _cached = Ref<T>(found);
            _scene = scene;
        } else {
            _missedAt = scene->ComponentGeneration();
        }
        return found;
    }

    static bool Exists() { return Find() != nullptr; }

private:
    static inline Ref<T> _cached;
    static inline Scene* _scene = nullptr;
    // The scene's component generation when the last look-up found none.
    static inline std::uint64_t _missedAt = 0;
};

} // namespace Platform
