#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Object.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Scene;

// An object of the scene (or of a template): name, tag, activation, transform, children and
// components. Parents own their children; the scene owns the roots.
class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }

    void SetActive(bool active);
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // True from the moment its destruction begins (the end of the frame it was destroyed in): it is
    // no longer found by name or tag, and it cannot move.
    bool BeingDestroyed() const { return _tornDown; }

    // Transform. World values go through the parents' transforms.
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    const glm::vec3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& position) { _localPosition = position; }
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& scale) { _localScale = scale; }
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    const glm::quat& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& rotation) { _localRotation = rotation; }
    glm::mat4 LocalToWorld() const;

    // Hierarchy.
    GameObject* Parent() const { return _parent; }
    std::span<const std::unique_ptr<GameObject>> Children() const { return _children; }
    std::size_t ChildCount() const { return _children.size(); }
    GameObject& Child(std::size_t index) const { return *_children.at(index); }
    // A child by path relative to this object ("Panel/Button", "Row[2]"); null when none.
    GameObject* FindChild(std::string_view path) const;
    GameObject& CreateChild(std::string name);
    // Moves this object under `parent` (null: to the scene's roots). Keeps the world position and
    // rotation unless told otherwise. An object that is being destroyed cannot move; a live one
    // moved under a dying one dies with it.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    // The path of names from the root, joined by '/'.
    std::string Path() const;
    // Finds a path ("A/B[1]/C") starting among `siblings`.
    static GameObject* FindAmong(std::span<const std::unique_ptr<GameObject>> siblings,
                                 std::string_view path);

    // Null for an object of a template.
    Platform::Scene* OwnerScene() const { return _scene; }

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *component;
        Attach(std::move(component));
        return result;
    }
    Component& AddComponent(std::unique_ptr<Component> component) {
        Component& result = *component;
        Attach(std::move(component));
        return result;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                return match;
            }
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                result.push_back(match);
            }
        }
        return result;
    }

    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (const auto& child : _children) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) {
            return;
        }
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                out.push_back(match);
            }
        }
        for (const auto& child : _children) {
            child->GetComponentsInChildren(out, includeInactive);
        }
    }

    std::span<const std::unique_ptr<Component>> Components() const { return _components; }

private:
    friend class Platform::Scene;

    void Attach(std::unique_ptr<Component> component);
    void AdoptChild(std::unique_ptr<GameObject> child);
    std::unique_ptr<GameObject> ReleaseChild(GameObject& child);
    // Removes `object` from `owned` (children or the scene's roots) and hands it over; null when it
    // is not there.
    static std::unique_ptr<GameObject> TakeOut(std::vector<std::unique_ptr<GameObject>>& owned,
                                               GameObject& object);
    // Brings components to life or puts them to sleep after this object's activity in the
    // hierarchy may have changed from `wasActive`.
    void ApplyActivityChange(bool wasActive);
    void SetSceneRecursive(Platform::Scene* scene);
    void RefreshActiveInHierarchy();

    // What a component's frame reads and writes comes first, within one cache line.
    Platform::Scene* _scene = nullptr;
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localPosition{0.0f};
    glm::vec3 _localScale{1.0f};
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyQueued = false;
    bool _tornDown = false;
    // Destroyed and waiting, still in its parent's list, to go at the end of the destruction phase.
    bool _released = false;
    bool _hasReleasedChildren = false;
    GameObject* _parent = nullptr;
    std::string _name;
    std::string _tag = "Untagged";
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

} // namespace Platform
