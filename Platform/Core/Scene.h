#pragma once

#include "Platform/Core/Clock.h"
#include "Platform/Core/EnabledList.h"
#include "Platform/Core/EnabledRange.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Keys.h"
#include "Platform/Core/Listed.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/RoutineScheduler.h"
#include "Platform/Core/Services.h"
#include "Platform/Core/Time.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Platform {

namespace Detail {
class CloneContext;
}
class Player;

// Owns every object of one run of the game and calls their components at the fixed moments.
//
// Start-up (Player::Start): every active object's components get OnCreate then OnEnable, in creation order;
// then one OnResume goes to every component. A frame (driven by the Player) then runs these phases:
// platform events, pointer dispatch, contacts, OnStart of new components, OnUpdate, timed routines,
// render, end-of-frame routines, deferred destruction, and the clock's advance. Only the Player
// drives the life cycle and the phases.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene that is running: the one whose frame or notification is in progress, else the
    // most recent one made. Class-wide accessors (Game::Instance) look here.
    static Scene* Active();
    void MakeActive();

    // Objects.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // A deep copy of `original` (of a template or of this scene), named with "(Clone)" appended.
    // References inside the copied hierarchy point at the copy. An active copy in a started scene
    // gets OnCreate/OnEnable before this returns.
    GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            GameObject* parent = nullptr);
    // Keeps the original's local transform.
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Destroyed at the end of the frame; until then it is still there.
    void Destroy(GameObject& object);

    std::span<const std::unique_ptr<GameObject>> Roots() const { return _roots; }
    // The enabled components of listed type T (see Listed) on active objects, classes derived from
    // T included, in the order they were enabled; walking them neither searches nor allocates.
    template <class T>
    EnabledRange<T> Enabled() const {
        static_assert(std::is_same_v<typename T::ListedAs, T>, "ask for the listed class itself");
        const std::uint32_t id = ListedTypeId<T>();
        return EnabledRange<T>(id < _enabledLists.size() ? _enabledLists[id].get() : nullptr);
    }

    // Changes whenever a component may have joined the scene (added, or copied in); a look-up by
    // type that found nothing stays true until then. Unique across scenes.
    std::uint64_t ComponentGeneration() const { return _componentGeneration; }

    // A path from a root ("Canvas/Panel/Button", "Row[2]" for the third sibling of that name), or a
    // single name, which finds the first active object of that name anywhere. Null when none.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& root : _roots) {
            if (T* found = root->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& root : _roots) {
            root->GetComponentsInChildren(found, includeInactive);
        }
        return found;
    }

    // Services.
    Platform::Time& Time() { return _time; }
    const Platform::Time& Time() const { return _time; }
    Platform::Random& Random() { return _random; }
    Platform::Clock& Clock() { return _clock; }
    const Platform::Clock& Clock() const { return _clock; }
    void SetClock(const Platform::Clock& clock) { _clock = clock; }
    RoutineScheduler& Routines() { return _routines; }
    // The keys pressed in this frame (the back gesture, F12).
    Platform::Keys& Keys() { return _keys; }

    // Services that the host or a test lends the scene, all at once and before it starts (raises
    // GameError after); each accessor raises GameError when that one was not given, and Has...
    // tells beforehand.
    void SetServices(const Platform::Services& services);
    const Platform::Services& Services() const { return _services; }
    PreferenceStore& Preferences() const;
    bool HasPreferences() const { return _services.Preferences != nullptr; }
    AssetLoader& Assets() const;
    bool HasAssets() const { return _services.Assets != nullptr; }
    Platform::Screen& Screen() const;
    bool HasScreen() const { return _services.Screen != nullptr; }
    Platform::Device& Device() const;
    bool HasDevice() const { return _services.Device != nullptr; }
    AudioDevice& Audio() const;
    bool HasAudio() const { return _services.Audio != nullptr; }
    DownloadOffer& Downloads() const;
    bool HasDownloads() const { return _services.Downloads != nullptr; }

    bool Started() const { return _started; }

    // How many components take part in the frame (created and not destroyed).
    std::size_t ComponentCount() const { return _components.size() - _componentBlanks; }

private:
    friend class GameObject;
    friend class Component;
    friend class Player;

    // The life cycle.
    void Start();
    void SendPause();
    void SendResume();
    void SendQuit();

    // The phases of one frame, in order.
    void DispatchPointer();
    void DispatchContacts();
    void RunStarts();
    void RunUpdates();
    void ResumeTimedRoutines() { _routines.ResumeTimed(); }
    void ResumeEndOfFrameRoutines() { _routines.ResumeEndOfFrame(); }
    void DestroyQueued();

    // Runs one hook; an exception ends that call only and is logged.
    template <class Hook, class... Args>
    static void Call(Component& component, Hook hook, Args&... args);

    void Activate(GameObject& object);
    // A new object (made, copied or added as a child) of a started scene comes to life at once.
    void ActivateNew(GameObject& object);
    void Deactivate(GameObject& object);
    // OnCreate, then OnEnable while the component is enabled and its object active.
    void BringToLife(Component& component);
    void CreateComponent(Component& component);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void QueueStart(Component& component);
    void Notify(void (Component::*hook)());
    // Notes whether the component is due for OnUpdate (started, enabled, on an active object) after
    // any of those changed.
    void RefreshUpdating(Component& component);
    void CloseUpdaterGapsIfSparse();
    void ListEnabled(Component& component);
    void UnlistEnabled(Component& component);
    void NoteComponentsJoined();
    // Takes a component out of the frame for good (destroyed, or never to come to life).
    void Retire(Component& component);
    void CloseComponentGapsIfSparse();
    void TearDown(GameObject& object);
    // Tears down what a hook moved into a dying hierarchy after it was torn down.
    void TearDownNewcomers(GameObject& object);
    void RetireAll(GameObject& object);
    // Marks a torn-down object for removal from its parent's (or the roots') list, which happens
    // for all of them at once in MoveReleasedToGraveyard.
    void Release(GameObject& object);
    void NoteReleasedChildIn(GameObject* parent);
    void MoveReleasedToGraveyard();
    void MoveReleasedOut(std::vector<std::unique_ptr<GameObject>>& owned);
    // False while the scene closes and inside a hierarchy that is being destroyed.
    bool CanComeToLife(const GameObject& object) const;
    GameObject& AdoptCopy(const GameObject& original, GameObject* parent);
    void AdoptRoot(std::unique_ptr<GameObject> root);
    static std::unique_ptr<GameObject> CopyHierarchy(const GameObject& original,
                                                     Detail::CloneContext& context);
    std::unique_ptr<GameObject> ReleaseRoot(GameObject& root);

    Platform::Time _time;
    Platform::Random _random;
    Platform::Clock _clock;
    Platform::Keys _keys;
    RoutineScheduler _routines{_time};
    Platform::Services _services;
    bool _started = false;
    bool _closing = false;

    std::uint64_t _componentGeneration;

    std::vector<std::unique_ptr<GameObject>> _roots;
    // Created components in creation order: the order of OnUpdate. A destroyed one leaves a blank
    // (null) until the gaps are closed at the end of a frame.
    std::vector<Component*> _components;
    std::size_t _componentBlanks = 0;
    // Created components whose class has an OnUpdate, in creation order, each in the same place of
    // both lists: _updaters holds it while it is due (started, enabled, on an active object) and
    // null otherwise, so the update walk reads that list alone; _updaterOwners always holds it. A
    // destroyed one leaves a blank in both, as above.
    std::vector<Component*> _updaters;
    std::vector<Component*> _updaterOwners;
    std::size_t _updaterBlanks = 0;
    std::vector<Component*> _pendingStart;
    std::vector<Component*> _startBatch;
    bool _pendingStartHasRetired = false;
    // Indexed by ListedTypeId; each list stays where it is while the vector grows.
    std::vector<std::unique_ptr<EnabledList>> _enabledLists;
    std::vector<Ref<GameObject>> _destroyQueue;
    std::vector<Ref<GameObject>> _destroyBatch;
    // Parents that have released children waiting to leave their list.
    std::vector<GameObject*> _parentsWithReleased;
    bool _rootsHaveReleased = false;
    std::vector<std::unique_ptr<GameObject>> _graveyard;
};

} // namespace Platform
