#include "Platform/Core/Scene.h"

#include "Platform/Core/ContactPhase.h"
#include "Platform/Core/Detail/CloneContext.h"
#include "Platform/Core/Detail/Guarded.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/PointerPhase.h"

#include <algorithm>

namespace Platform {

namespace {
Scene* activeScene = nullptr;
// Generations are numbered across all scenes, so that a number remembered from a closed scene never
// matches a new one made at the same address.
std::uint64_t lastComponentGeneration = 0;
// Every scene alive, oldest first: when the active one closes, the most recent other one takes over.
std::vector<Scene*>& LiveScenes() {
    static std::vector<Scene*> scenes;
    return scenes;
}
} // namespace

template <class Hook, class... Args>
void Scene::Call(Component& component, Hook hook, Args&... args) {
    Detail::Guarded([&] { (component.*hook)(args...); });
}

Scene::Scene() : _componentGeneration(++lastComponentGeneration) {
    LiveScenes().push_back(this);
    activeScene = this;
}

Scene::~Scene() {
    Scene* previous = activeScene;
    activeScene = this;
    // A closing scene brings nothing new to life: what OnDestroy makes now just goes with the rest.
    _closing = true;
    for (std::size_t i = _roots.size(); i-- > 0;) {
        if (i < _roots.size()) {
            TearDown(*_roots[i]);
        }
    }
    for (std::size_t i = 0; i < _roots.size(); ++i) {
        TearDownNewcomers(*_roots[i]);
    }
    for (std::size_t i = 0; i < _graveyard.size(); ++i) {
        TearDownNewcomers(*_graveyard[i]);
    }
    _components.clear();
    _updaters.clear();
    _updaterOwners.clear();
    _pendingStart.clear();
    _roots.clear();
    _graveyard.clear();
    std::erase(LiveScenes(), this);
    if (previous == this) {
        previous = LiveScenes().empty() ? nullptr : LiveScenes().back();
    }
    activeScene = previous;
}

Scene* Scene::Active() {
    return activeScene;
}

void Scene::MakeActive() {
    activeScene = this;
}

void Scene::SetServices(const Platform::Services& services) {
    // Components keep what they were given at creation; new services mid-run would leave them
    // holding the old ones, which need not outlive the scene.
    if (_started) {
        throw GameError("The scene's services are given before it starts");
    }
    _services = services;
}

PreferenceStore& Scene::Preferences() const {
    if (_services.Preferences == nullptr) {
        throw GameError("The scene has no preference store");
    }
    return *_services.Preferences;
}

AssetLoader& Scene::Assets() const {
    if (_services.Assets == nullptr) {
        throw GameError("The scene has no asset loader");
    }
    return *_services.Assets;
}

Platform::Screen& Scene::Screen() const {
    if (_services.Screen == nullptr) {
        throw GameError("The scene has no screen");
    }
    return *_services.Screen;
}

Platform::Device& Scene::Device() const {
    if (_services.Device == nullptr) {
        throw GameError("The scene has no device");
    }
    return *_services.Device;
}

DownloadOffer& Scene::Downloads() const {
    if (_services.Downloads == nullptr) {
        throw GameError("The scene has no download offer");
    }
    return *_services.Downloads;
}

AudioDevice& Scene::Audio() const {
    if (_services.Audio == nullptr) {
        throw GameError("The scene has no audio device");
    }
    return *_services.Audio;
}

// ---- objects ----

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    if (parent != nullptr) {
        if (parent->OwnerScene() != this) {
            throw GameError("The parent of " + name + " is not in this scene");
        }
        return parent->CreateChild(std::move(name));
    }
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject& result = *object;
    AdoptRoot(std::move(object));
    ActivateNew(result);
    return result;
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> root) {
    root->_parent = nullptr;
    root->SetSceneRecursive(this);
    root->RefreshActiveInHierarchy();
    _roots.push_back(std::move(root));
}

std::unique_ptr<GameObject> Scene::ReleaseRoot(GameObject& root) {
    return GameObject::TakeOut(_roots, root);
}

std::unique_ptr<GameObject> Scene::CopyHierarchy(const GameObject& original, Detail::CloneContext& context) {
    auto copy = std::make_unique<GameObject>(original.Name());
    context.Map(original, *copy);
    copy->_tag = original._tag;
    copy->_activeSelf = original._activeSelf;
    copy->_localPosition = original._localPosition;
    copy->_localRotation = original._localRotation;
    copy->_localScale = original._localScale;
    for (const auto& component : original._components) {
        std::unique_ptr<Component> componentCopy = component->Clone();
        context.Map(*component, *componentCopy);
        componentCopy->_object = copy.get();
        copy->_components.push_back(std::move(componentCopy));
    }
    for (const auto& child : original._children) {
        copy->AdoptChild(CopyHierarchy(*child, context));
    }
    return copy;
}

GameObject& Scene::AdoptCopy(const GameObject& original, GameObject* parent) {
    if (parent != nullptr && parent->OwnerScene() != this) {
        throw GameError("The parent of a copy of " + original.Name() + " is not in this scene");
    }
    std::unique_ptr<GameObject> copy;
    {
        Detail::CloneContext context;
        copy = CopyHierarchy(original, context);
        context.Finish();
    }
    NoteComponentsJoined();
    copy->_name += "(Clone)";
    GameObject& result = *copy;
    if (parent != nullptr) {
        parent->AdoptChild(std::move(copy));
    } else {
        AdoptRoot(std::move(copy));
    }
    return result;
}

GameObject& Scene::Instantiate(const GameObject& original, const glm::vec3& position,
                               const glm::quat& rotation, GameObject* parent) {
    GameObject& copy = AdoptCopy(original, parent);
    copy.SetPosition(position);
    copy.SetRotation(rotation);
    ActivateNew(copy);
    return copy;
}

GameObject& Scene::Instantiate(const GameObject& original, GameObject* parent) {
    // The copy keeps the template's local transform, under whatever parent it gets.
    GameObject& copy = AdoptCopy(original, parent);
    ActivateNew(copy);
    return copy;
}

void Scene::Destroy(GameObject& object) {
    if (object._scene != this) {
        throw GameError("Destroy of " + object.Name() + ", which is not in this scene");
    }
    if (!object._destroyQueued) {
        object._destroyQueued = true;
        _destroyQueue.emplace_back(object);
    }
}

namespace {

// Depth first, this object first, over active objects only.
template <class Predicate>
GameObject* FindActiveIn(const GameObject& object, const Predicate& matches) {
    if (!object.ActiveInHierarchy() || object.BeingDestroyed()) {
        return nullptr;
    }
    if (matches(object)) {
        return const_cast<GameObject*>(&object);
    }
    for (const auto& child : object.Children()) {
        if (GameObject* found = FindActiveIn(*child, matches)) {
            return found;
        }
    }
    return nullptr;
}

template <class Predicate>
GameObject* FindActive(std::span<const std::unique_ptr<GameObject>> roots, const Predicate& matches) {
    for (const auto& root : roots) {
        if (GameObject* found = FindActiveIn(*root, matches)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

GameObject* Scene::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos || nameOrPath.find('[') != std::string_view::npos) {
        return GameObject::FindAmong(_roots, nameOrPath);
    }
    return FindActive(_roots, [nameOrPath](const GameObject& object) { return object.Name() == nameOrPath; });
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    return FindActive(_roots, [tag](const GameObject& object) { return object.Tag() == tag; });
}

// ---- life cycle of components ----

bool Scene::CanComeToLife(const GameObject& object) const {
    if (_closing) {
        return false;
    }
    for (const GameObject* at = &object; at != nullptr; at = at->_parent) {
        if (at->_tornDown) {
            return false;
        }
    }
    return true;
}

void Scene::BringToLife(Component& component) {
    CreateComponent(component);
    // OnCreate may have disabled it or deactivated its object.
    if (component._book->Created && component._enabled && !component._book->EnableDelivered &&
        component._object->_activeInHierarchy) {
        EnableComponent(component);
    }
}

void Scene::CreateComponent(Component& component) {
    if (component._book->Created || !CanComeToLife(component.GameObject())) {
        return;
    }
    component._book->Created = true;
    component._book->SceneIndex = static_cast<std::uint32_t>(_components.size());
    _components.push_back(&component);
    if (component.HasOwnUpdate()) {
        component._book->UpdateSlot = static_cast<std::uint32_t>(_updaters.size());
        _updaters.push_back(nullptr);
        _updaterOwners.push_back(&component);
    }
    Call(component, &Component::OnCreate);
}

void Scene::EnableComponent(Component& component) {
    if (component._book->Removed || !CanComeToLife(component.GameObject())) {
        return;
    }
    component._book->EnableDelivered = true;
    // Listed before its OnEnable, so that an OnEnable that disables it again leaves no trace.
    ListEnabled(component);
    Call(component, &Component::OnEnable);
    QueueStart(component);
}

void Scene::DisableComponent(Component& component) {
    if (!component._book->EnableDelivered) {
        return;
    }
    component._book->EnableDelivered = false;
    UnlistEnabled(component);
    Call(component, &Component::OnDisable);
}

void Scene::RefreshUpdating(Component& component) {
    if (component._book->UpdateSlot == Component::NotUpdating) {
        return;
    }
    const bool due = component._book->Started && component._enabled && !component._book->Removed &&
                     component._object->_activeInHierarchy;
    _updaters[component._book->UpdateSlot] = due ? &component : nullptr;
}

void Scene::CloseUpdaterGapsIfSparse() {
    if (_updaterBlanks * 2 <= _updaters.size()) {
        return;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _updaterOwners.size(); ++i) {
        if (Component* owner = _updaterOwners[i]) {
            owner->_book->UpdateSlot = static_cast<std::uint32_t>(kept);
            _updaters[kept] = _updaters[i];
            _updaterOwners[kept++] = owner;
        }
    }
    _updaters.resize(kept);
    _updaterOwners.resize(kept);
    _updaterBlanks = 0;
}

void Scene::ListEnabled(Component& component) {
    Component::ListedTypeIds types;
    component.CollectListedTypes(types);
    component._book->ListingCount = static_cast<std::uint8_t>(types.Count);
    for (std::size_t i = 0; i < types.Count; ++i) {
        const std::uint32_t id = types.Ids[i];
        if (id >= _enabledLists.size()) {
            // The first component of a listed class: the only time the lists grow in number.
            _enabledLists.resize(id + 1);
        }
        if (!_enabledLists[id]) {
            _enabledLists[id] = std::make_unique<EnabledList>(id);
        }
        component._book->Listings[i].List = id;
        _enabledLists[id]->Add(component);
    }
}

void Scene::UnlistEnabled(Component& component) {
    for (std::size_t i = 0; i < component._book->ListingCount; ++i) {
        _enabledLists[component._book->Listings[i].List]->Remove(component);
    }
    component._book->ListingCount = 0;
}

void Scene::NoteComponentsJoined() {
    _componentGeneration = ++lastComponentGeneration;
}

void Scene::Retire(Component& component) {
    if (component._book->Removed) {
        return;
    }
    component._book->Removed = true;
    component.StopAllRoutines();
    if (component._book->Created) {
        _components[component._book->SceneIndex] = nullptr;
        ++_componentBlanks;
    }
    if (component._book->UpdateSlot != Component::NotUpdating) {
        _updaters[component._book->UpdateSlot] = nullptr;
        _updaterOwners[component._book->UpdateSlot] = nullptr;
        component._book->UpdateSlot = Component::NotUpdating;
        ++_updaterBlanks;
    }
    _pendingStartHasRetired = _pendingStartHasRetired || component._book->StartQueued;
}

void Scene::CloseComponentGapsIfSparse() {
    if (_componentBlanks * 2 <= _components.size()) {
        return;
    }
    std::size_t kept = 0;
    for (Component* component : _components) {
        if (component != nullptr) {
            component->_book->SceneIndex = static_cast<std::uint32_t>(kept);
            _components[kept++] = component;
        }
    }
    _components.resize(kept);
    _componentBlanks = 0;
}

void Scene::QueueStart(Component& component) {
    if (!component._book->Started && !component._book->StartQueued) {
        component._book->StartQueued = true;
        _pendingStart.push_back(&component);
    }
}

void Scene::Activate(GameObject& object) {
    if (!CanComeToLife(object)) {
        return;
    }
    // Hooks may change the hierarchy as we go: walk by index and re-check the state before each call.
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        if (!object._activeInHierarchy) {
            return;
        }
        BringToLife(*object._components[i]);
    }
    for (std::size_t i = 0; i < object._children.size(); ++i) {
        GameObject& child = *object._children[i];
        if (child._activeInHierarchy) {
            Activate(child);
        }
    }
}

void Scene::ActivateNew(GameObject& object) {
    if (_started && object.ActiveInHierarchy()) {
        Activate(object);
    }
}

void Scene::Deactivate(GameObject& object) {
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        Component& component = *object._components[i];
        component.StopAllRoutines();
        DisableComponent(component);
    }
    for (std::size_t i = 0; i < object._children.size(); ++i) {
        GameObject& child = *object._children[i];
        if (child._activeSelf) {
            Deactivate(child);
        }
    }
}

void Scene::Start() {
    if (_started) {
        return;
    }
    activeScene = this;
    _started = true;
    _time.MarkSceneLoaded();
    for (std::size_t i = 0; i < _roots.size(); ++i) {
        if (_roots[i]->_activeInHierarchy) {
            Activate(*_roots[i]);
        }
    }
    Notify(&Component::OnResume);
}

void Scene::Notify(void (Component::*hook)()) {
    // Every created component of an active object, enabled or not; inactive objects hear nothing.
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = _components[i];
        if (component != nullptr && !component->_book->Removed && component->_object->_activeInHierarchy) {
            Call(*component, hook);
        }
    }
}

void Scene::SendPause() {
    Notify(&Component::OnPause);
}

void Scene::SendResume() {
    Notify(&Component::OnResume);
}

void Scene::SendQuit() {
    Notify(&Component::OnQuit);
}

// ---- the phases of a frame ----

void Scene::DispatchPointer() {
    if (_services.Pointer != nullptr) {
        _services.Pointer->Dispatch(*this);
    }
}

void Scene::DispatchContacts() {
    if (_services.Contacts != nullptr) {
        _services.Contacts->Dispatch(*this);
    }
}

void Scene::RunStarts() {
    // A component made by another's OnStart starts in the same phase.
    bool progressed = true;
    while (progressed && !_pendingStart.empty()) {
        progressed = false;
        _startBatch.swap(_pendingStart);
        for (Component* component : _startBatch) {
            component->_book->StartQueued = false;
            if (component->_book->Started || component->_book->Removed) {
                continue;
            }
            if (!component->IsActiveAndEnabled()) {
                // Waits for its OnEnable, which queues it again.
                continue;
            }
            component->_book->Started = true;
            RefreshUpdating(*component);
            progressed = true;
            Call(*component, &Component::OnStart);
        }
        _startBatch.clear();
    }
}

void Scene::RunUpdates() {
    // Components created during the updates start (and update) next frame.
    // One enabled by another's OnUpdate has not started yet: it waits for its OnStart next frame.
    // Hooks may add updaters (the list may move), never close its gaps: walk by index. The handler
    // sits around the whole walk, which goes on after the call that threw.
    const std::size_t count = _updaters.size();
    std::size_t next = 0;
    while (next < count) {
        const bool walked = Detail::Guarded([&] {
            for (; next < count; ++next) {
                if (Component* component = _updaters[next]) {
                    component->OnUpdate();
                }
            }
        });
        if (!walked) {
            ++next; // past the hook that threw
        }
    }
}

void Scene::TearDown(GameObject& object) {
    // From here on nothing in this hierarchy comes to life. Hooks may still add children and
    // components as we go, so walk by index.
    object._tornDown = true;
    for (std::size_t i = 0; i < object._children.size(); ++i) {
        TearDown(*object._children[i]);
    }
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        Component& component = *object._components[i];
        component.StopAllRoutines();
        DisableComponent(component);
    }
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        Component& component = *object._components[i];
        if (component._book->Created && !component._book->Removed) {
            Call(component, &Component::OnDestroy);
        }
        Retire(component);
    }
}

void Scene::TearDownNewcomers(GameObject& object) {
    if (!object._tornDown) {
        TearDown(object);
        return;
    }
    for (std::size_t i = 0; i < object._children.size(); ++i) {
        TearDownNewcomers(*object._children[i]);
    }
}

void Scene::RetireAll(GameObject& object) {
    for (const auto& component : object._components) {
        Retire(*component);
    }
    for (const auto& child : object._children) {
        RetireAll(*child);
    }
}

void Scene::Release(GameObject& object) {
    object._released = true;
    NoteReleasedChildIn(object._parent);
}

void Scene::NoteReleasedChildIn(GameObject* parent) {
    if (parent == nullptr) {
        _rootsHaveReleased = true;
    } else if (!parent->_hasReleasedChildren) {
        parent->_hasReleasedChildren = true;
        _parentsWithReleased.push_back(parent);
    }
}

void Scene::MoveReleasedOut(std::vector<std::unique_ptr<GameObject>>& owned) {
    // One pass over the list however many of its objects go, keeping the order of the rest.
    std::size_t kept = 0;
    for (auto& entry : owned) {
        if (entry->_released) {
            entry->_parent = nullptr;
            _graveyard.push_back(std::move(entry));
        } else {
            owned[kept++] = std::move(entry);
        }
    }
    owned.resize(kept);
}

void Scene::MoveReleasedToGraveyard() {
    // The parents stay alive meanwhile: a dying parent waits in the graveyard itself.
    for (GameObject* parent : _parentsWithReleased) {
        parent->_hasReleasedChildren = false;
        MoveReleasedOut(parent->_children);
    }
    _parentsWithReleased.clear();
    if (_rootsHaveReleased) {
        _rootsHaveReleased = false;
        MoveReleasedOut(_roots);
    }
}

void Scene::DestroyQueued() {
    // OnDestroy may destroy more objects, and move live ones into a dying hierarchy: keep going
    // until nothing is left to tear down.
    do {
        while (!_destroyQueue.empty()) {
            _destroyBatch.swap(_destroyQueue);
            for (const Ref<GameObject>& ref : _destroyBatch) {
                GameObject* object = ref.Get();
                // One already torn down goes with the dying hierarchy it is part of.
                if (object != nullptr && !object->_tornDown) {
                    TearDown(*object);
                    Release(*object);
                }
            }
            _destroyBatch.clear();
            MoveReleasedToGraveyard();
        }
        for (std::size_t i = 0; i < _graveyard.size(); ++i) {
            TearDownNewcomers(*_graveyard[i]);
        }
    } while (!_destroyQueue.empty());
    if (_graveyard.empty()) {
        return;
    }
    // Components added to a dying hierarchy never came to life; they go too.
    for (const auto& object : _graveyard) {
        RetireAll(*object);
    }
    if (_pendingStartHasRetired) {
        _pendingStartHasRetired = false;
        std::erase_if(_pendingStart, [](const Component* c) { return c->_book->Removed; });
    }
    CloseComponentGapsIfSparse();
    CloseUpdaterGapsIfSparse();
    _graveyard.clear();
}

} // namespace Platform
