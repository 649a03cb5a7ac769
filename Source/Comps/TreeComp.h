#pragma once

#include "Platform/Assets/Template.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

#include <memory>

namespace Platform {
class ComponentRegistry;
}

class InputComp;
class TreeData;

// The component of every tree object: finds the object's catalogue entry by the object's name,
// and builds the visible model and the gold label under the object when it is created. While a
// dragged tree of its level touches it, a resting tree lights its slot's ring, but only while a
// release there would merge the two.
class TreeComp : public Platform::ComponentOf<TreeComp> {
public:
    // Set in the tree-object template.
    std::shared_ptr<Platform::Template> GoldPrefab;

    // "TreeSos/" + the object's name without "(Clone)"; looked up on first use and kept once
    // found. Null when there is no such entry.
    const ::TreeData* TreeData() const;

    static void Register(Platform::ComponentRegistry& registry);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnContactBegin(Platform::GameObject& other) override;
    void OnContactEnd(Platform::GameObject& other) override;

private:
    // Whether a contact with `other` concerns this resting tree's slot highlight.
    bool TouchedBySameLevel(const Platform::GameObject& other) const;
    void ToggleOwnSlotHighlight(bool on) const;
    // A release of the toucher where it is now would merge it into this tree.
    bool ADropWouldMerge() const;

    mutable std::shared_ptr<::TreeData> _treeData;
    Platform::Ref<Platform::GameObject> _go;
    Platform::Ref<Platform::GameObject> _goldGo;
    Platform::Ref<InputComp> _inpComp;
    // The input of the same-level tree that touches this one, held from the contact's begin to its end.
    Platform::Ref<InputComp> _toucher;
};
