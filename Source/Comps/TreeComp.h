#pragma once

#include "Platform/Assets/Template.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

#include <glm/vec4.hpp>

#include <memory>
#include <vector>

namespace Platform {
class ComponentRegistry;
}

class InputComp;
class ScalerComp;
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

    // The colours of this tree's model (TreeColours), read once.
    const std::vector<glm::vec4>& Colours() const;
    // The model swells from small to a little more than its size and settles, over about a third
    // of a second: a tree that has just come about. Shown at its size at once when the object
    // is deactivated on the way.
    void SwellIn();
    // Where a swell starts and peaks, as fractions of the model's own scale, and its step a frame.
    static constexpr float SwellFrom = 0.3f;
    static constexpr float SwellPeak = 1.09f;
    static constexpr float SwellStep = 0.1f;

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

    void SettleModel();

    mutable std::shared_ptr<::TreeData> _treeData;
    mutable std::vector<glm::vec4> _colours;
    mutable bool _coloursRead = false;
    Platform::Ref<Platform::GameObject> _go;
    Platform::Ref<ScalerComp> _scaler;
    float _modelScale = 1.0f;
    Platform::Ref<Platform::GameObject> _goldGo;
    Platform::Ref<InputComp> _inpComp;
    // The input of the same-level tree that touches this one, held from the contact's begin to its end.
    Platform::Ref<InputComp> _toucher;
};
