#pragma once

#include "Platform/Core/Object.h"
#include "Platform/Core/PointerEvent.h"
#include "Platform/Core/Routine.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class EnabledList;
class GameObject;
class Scene;
namespace Detail {
class ComponentHooks;
}

// Base of every behaviour. The engine calls the hooks at fixed moments of the frame (see Scene);
// a hook that throws ends only that call.
class Component : public Object {
public:
    Component() = default;
    // A copy (Instantiate) keeps the settings of the original, not its life: it is not yet created,
    // started or attached, and runs no routines.
    Component(const Component& other) : Object(other), _enabled(other._enabled) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    Platform::GameObject& GameObject() const { return *_object; }
    // The scene of this component's object; raises GameError for a template's component.
    Platform::Scene& Scene() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Starts a routine owned by this component and runs it up to its first wait. Refused with a
    // warning while the object is inactive or outside a running scene.
    void StartRoutine(Routine routine);
    void StopAllRoutines();
    std::size_t RoutineCount() const { return _routines.size(); }

    virtual std::unique_ptr<Component> Clone() const = 0;

    // The lists of enabled components (see Listed) that a component of this class belongs to.
    static constexpr std::size_t MaxListedTypes = 4;
    static constexpr std::size_t ListedDepth = 0;
    struct ListedTypeIds {
        std::array<std::uint32_t, MaxListedTypes> Ids{};
        std::size_t Count = 0;
    };
    virtual void CollectListedTypes(ListedTypeIds&) const {}

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnPause() {}
    virtual void OnResume() {}
    virtual void OnQuit() {}
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnContactBegin(Platform::GameObject&) {}
    virtual void OnContactEnd(Platform::GameObject&) {}
    virtual void OnDestroy() {}

private:
    friend class Platform::Scene;
    friend class Platform::GameObject;
    friend class RoutineScheduler;
    friend class EnabledList;
    friend class Detail::ComponentHooks;

    void ReleaseRoutine(Routine::Handle root);

    // Where this component sits in each list of enabled components of its types, while it is there.
    struct Listing {
        std::uint32_t List;
        std::size_t Index;
    };

    Platform::GameObject* _object = nullptr;
    // Its place among the scene's created components (the order of OnUpdate).
    std::size_t _sceneIndex = 0;
    std::array<Listing, MaxListedTypes> _listings{};
    std::size_t _listingCount = 0;
    bool _enabled = true;
    bool _created = false;
    bool _enableDelivered = false;
    bool _startQueued = false;
    bool _started = false;
    bool _removed = false;
    std::vector<Routine> _routines;
};

// Gives a component type its Clone. Every concrete component derives from ComponentOf<Itself>, or
// ComponentOf<Itself, Base> below an abstract component class.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

} // namespace Platform
