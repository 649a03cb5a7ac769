/*
 * Keeps a tree of named objects, each owning its children and components, with a local pose and an
 * activity flag cached from its ancestors. World poses are not stored but worked out up the parent
 * chain on each call. Moves in the tree settle parent, scene and activity flags first; only then
 * is the scene told to activate or deactivate, so it finds the tree complete. Without a scene, as
 * in a template, no such calls are made.
 */
#include "Platform/Core/GameObject.h"

#include "Platform/Core/GameError.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Text.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace Platform {

namespace {

// "Name[k]" → ("Name", k); a plain name is index 0.
std::pair<std::string_view, std::size_t> SplitIndexedName(std::string_view segment) {
    if (!segment.empty() && segment.back() == ']') {
        const auto open = segment.rfind('[');
        if (open != std::string_view::npos) {
            // For "Slot[2]" open is 4 and the size 7, so one character is taken from position 5:
            // "2". When the digits do not parse, the whole segment counts as the name.
            const auto digits = segment.substr(open + 1, segment.size() - open - 2);
            if (const std::optional<std::size_t> index = ParseWhole<std::size_t>(digits)) {
                return {segment.substr(0, open), *index};
            }
        }
    }
    return {segment, 0};
}

} // namespace

GameObject* GameObject::FindAmong(std::span<const std::unique_ptr<GameObject>> siblings,
                                  std::string_view path) {
    const auto slash = path.find('/');
    const auto segment = path.substr(0, slash);
    const auto [name, index] = SplitIndexedName(segment);
    std::size_t seen = 0;
    for (const auto& sibling : siblings) {
        // The count advances only on a matching name, so "Slot[2]" is the third sibling called
        // Slot. The search goes down into that one alone; a later namesake is not tried if the
        // rest of the path fails.
        if (sibling->Name() == name && seen++ == index) {
            return slash == std::string_view::npos ? sibling.get()
                                                   : sibling->FindChild(path.substr(slash + 1));
        }
    }
    return nullptr;
}

GameObject::GameObject(std::string name) : _name(std::move(name)) {}

GameObject::~GameObject() {
    // Children first, then components, each in reverse order of creation.
    while (!_children.empty()) {
        _children.pop_back();
    }
    while (!_components.empty()) {
        _components.pop_back();
    }
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    const bool wasActive = _activeInHierarchy;
    _activeSelf = active;
    RefreshActiveInHierarchy();
    ApplyActivityChange(wasActive);
}

void GameObject::ApplyActivityChange(bool wasActive) {
    // Compares the effective state, not the object's own flag: switching an object under an
    // inactive parent ends here.
    if (_scene == nullptr || !_scene->Started() || wasActive == _activeInHierarchy) {
        return;
    }
    if (_activeInHierarchy) {
        _scene->Activate(*this);
    } else {
        _scene->Deactivate(*this);
    }
}

void GameObject::RefreshActiveInHierarchy() {
    // Reads the parent's cached flag, so a parent must be settled before its children; the
    // recursion below keeps that order.
    _activeInHierarchy = _activeSelf && (_parent == nullptr || _parent->_activeInHierarchy);
    if (_scene != nullptr) {
        for (const auto& component : _components) {
            _scene->RefreshUpdating(*component);
        }
    }
    for (auto& child : _children) {
        child->RefreshActiveInHierarchy();
    }
}

glm::mat4 GameObject::LocalToWorld() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::toMat4(_localRotation) *
                      glm::scale(glm::mat4(1.0f), _localScale);
    return _parent != nullptr ? _parent->LocalToWorld() * local : local;
}

glm::vec3 GameObject::Position() const {
    if (_parent == nullptr) {
        return _localPosition;
    }
    return glm::vec3(_parent->LocalToWorld() * glm::vec4(_localPosition, 1.0f));
}

void GameObject::SetPosition(const glm::vec3& position) {
    if (_parent == nullptr) {
        _localPosition = position;
        return;
    }
    // The parent's matrix must be invertible, so no ancestor may have a zero in its scale.
    _localPosition = glm::vec3(glm::inverse(_parent->LocalToWorld()) * glm::vec4(position, 1.0f));
}

glm::quat GameObject::Rotation() const {
    return _parent != nullptr ? _parent->Rotation() * _localRotation : _localRotation;
}

void GameObject::SetRotation(const glm::quat& rotation) {
    // Solves parent * local = world for the local rotation; scale takes no part in it.
    _localRotation = _parent != nullptr ? glm::inverse(_parent->Rotation()) * rotation : rotation;
}

GameObject* GameObject::FindChild(std::string_view path) const {
    // A path ending in a slash, such as "A/", arrives here empty and finds nothing.
    return path.empty() ? nullptr : FindAmong(_children, path);
}

GameObject& GameObject::CreateChild(std::string name) {
    auto child = std::make_unique<GameObject>(std::move(name));
    GameObject& result = *child;
    AdoptChild(std::move(child));
    if (_scene != nullptr) {
        _scene->ActivateNew(result);
    }
    return result;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
    // Parent and scene come first because the refresh reads both. Activation is left to the
    // caller, which knows whether the object is new or moved.
    child->_parent = this;
    child->SetSceneRecursive(_scene);
    child->RefreshActiveInHierarchy();
    _children.push_back(std::move(child));
}

std::unique_ptr<GameObject> GameObject::TakeOut(std::vector<std::unique_ptr<GameObject>>& owned,
                                                GameObject& object) {
    const auto found =
        std::find_if(owned.begin(), owned.end(),
                     [&object](const std::unique_ptr<GameObject>& entry) { return entry.get() == &object; });
    if (found == owned.end()) {
        return nullptr;
    }
    // Ownership moves out before the erase, which would otherwise destroy the object.
    std::unique_ptr<GameObject> released = std::move(*found);
    owned.erase(found);
    return released;
}

std::unique_ptr<GameObject> GameObject::ReleaseChild(GameObject& child) {
    std::unique_ptr<GameObject> released = TakeOut(_children, child);
    if (released) {
        released->_parent = nullptr;
    }
    return released;
}

void GameObject::SetSceneRecursive(Platform::Scene* scene) {
    _scene = scene;
    for (auto& component : _components) {
        component->_scene = scene;
    }
    for (auto& child : _children) {
        child->SetSceneRecursive(scene);
    }
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == _parent) {
        return;
    }
    // The walk starts at the new parent itself, so it also catches an object given to itself. Each
    // check here comes before the move, so a refused call leaves the tree as it was.
    for (GameObject* ancestor = parent; ancestor != nullptr; ancestor = ancestor->_parent) {
        if (ancestor == this) {
            throw GameError("An object cannot become a child of itself or of its own children: " + _name);
        }
    }
    if (parent != nullptr && parent->_scene != _scene) {
        throw GameError("An object cannot move to another scene or template: " + _name);
    }
    if (parent == nullptr && _scene == nullptr) {
        throw GameError("A template's object cannot become a root: " + _name);
    }
    if (_tornDown) {
        throw GameError("An object that is being destroyed cannot move: " + _name);
    }
    // The world pose must be read while the old parent is still linked. A child at world x 11
    // moved under an unrotated, unscaled root at x 4 gets local x 7. Scale is not carried over, so
    // the world size may change.
    const glm::vec3 position = Position();
    const glm::quat rotation = Rotation();
    const bool wasActive = _activeInHierarchy;

    std::unique_ptr<GameObject> self;
    if (_parent != nullptr) {
        self = _parent->ReleaseChild(*this);
    } else if (_scene != nullptr) {
        self = _scene->ReleaseRoot(*this);
    } else {
        throw GameError("A template's root cannot be given a parent: " + _name);
    }
    if (parent != nullptr) {
        parent->AdoptChild(std::move(self));
    } else {
        _scene->AdoptRoot(std::move(self));
    }
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
    }
    // Comes last, so the scene acts on the object in its final place and pose.
    ApplyActivityChange(wasActive);
}

std::string GameObject::Path() const {
    // Names are joined without an index, so namesakes under one parent share a path.
    return _parent != nullptr ? _parent->Path() + "/" + _name : _name;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->_object = this;
    component->_scene = _scene;
    // The component stays put on the heap when its pointer moves into the vector, so this
    // reference holds for the calls below.
    Component& attached = *component;
    _components.push_back(std::move(component));
    if (_scene == nullptr) {
        return;
    }
    _scene->NoteComponentsJoined();
    if (_scene->Started() && _activeInHierarchy) {
        _scene->BringToLife(attached);
    }
}

} // namespace Platform
