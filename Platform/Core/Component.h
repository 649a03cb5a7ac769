#pragma once

#include "Platform/Core/Object.h"
#include "Platform/Core/PointerEvent.h"
#include "Platform/Core/Routine.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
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
    Platform::Scene& Scene() const {
        if (_scene == nullptr) {
            ThrowNotInScene();
        }
        return *_scene;
    }

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Starts a routine owned by this component and runs it up to its first wait. Refused with a
    // warning while the object is inactive or outside a running scene.
    void StartRoutine(Routine routine);
    void StopAllRoutines();
    std::size_t RoutineCount() const { return _book->Routines.size(); }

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
    // Defined out of line: the frame never calls this empty one, and should not guess that it might.
    virtual void OnUpdate();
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
    Platform::Scene* SceneOrNull() const { return _scene; }
    [[noreturn]] static void ThrowNotInScene();
    // False when the class keeps Component's empty OnUpdate: the frame then never calls it.
    virtual bool HasOwnUpdate() const { return true; }

    static constexpr std::uint32_t NotUpdating = std::numeric_limits<std::uint32_t>::max();

    // Where this component sits in each list of enabled components of its types, while it is there.
    struct Listing {
        std::uint32_t List;
        std::uint32_t Index;
    };

    // What the scene keeps about a component, out of line: an update reads none of it, and the
    // fields of a small component class then share the first cache line with what it does read.
    struct Bookkeeping {
        // Its place among the scene's created components.
        std::uint32_t SceneIndex = 0;
        // Its place in the scene's list of components that update (the order of OnUpdate), if its
        // class has an OnUpdate.
        std::uint32_t UpdateSlot = NotUpdating;
        std::array<Listing, MaxListedTypes> Listings{};
        std::uint8_t ListingCount = 0;
        bool Created = false;
        bool EnableDelivered = false;
        bool StartQueued = false;
        bool Started = false;
        bool Removed = false;
        std::vector<Routine> Routines;
    };

    Platform::GameObject* _object = nullptr;
    // Its object's scene, kept here as well: an update reaches the scene without going through the
    // object.
    Platform::Scene* _scene = nullptr;
    std::unique_ptr<Bookkeeping> _book = std::make_unique<Bookkeeping>();
    bool _enabled = true;
};

// Gives a component type its Clone. Every concrete component derives from ComponentOf<Itself>, or
// ComponentOf<Itself, Base> below an abstract component class.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

private:
    bool HasOwnUpdate() const override {
        // An OnUpdate declared below Component is either of another type or out of reach from here
        // (protected or private in Derived); only Component's own comes out as its member pointer.
        if constexpr (requires { &Derived::OnUpdate; }) {
            return !std::is_same_v<decltype(&Derived::OnUpdate), void (Component::*)()>;
        } else {
            return true;
        }
    }
};

} // namespace Platform
