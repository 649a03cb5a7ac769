/*
 * Builds a tree object's model and gold label, and keeps the model's scale and the slot's ring in
 * step with what happens to the tree. Creation stores the model's scale, from which swelling and
 * settling are worked out. A contact with a tree of the same level stores that tree's input;
 * updates then keep asking where its release would land, until the contact ends or the object is
 * disabled.
 */
#include "Source/Comps/TreeComp.h"

#include "Platform/Assets/AssetLoader.h"
#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Source/Action/Helper.h"
#include "Source/Action/TreeColours.h"
#include "Source/Action/TreeData.h"
#include "Source/Comps/GoldComp.h"
#include "Source/Comps/InputComp.h"
#include "Source/Comps/ScalerComp.h"
#include "Source/Engine/Tree.h"

#include <string>
#include <string_view>

namespace {

constexpr std::string_view CloneMark = "(Clone)";

// Searches from the front after each removal, so repeated marks all go: "Oak(Clone)(Clone)"
// becomes "Oak".
std::string WithoutCloneMarks(std::string name) {
    for (auto at = name.find(CloneMark); at != std::string::npos; at = name.find(CloneMark)) {
        name.erase(at, CloneMark.size());
    }
    return name;
}

} // namespace

void TreeComp::Register(Platform::ComponentRegistry& registry) {
    registry.Register<TreeComp>("TreeComp").Field("GoldPrefab", &TreeComp::GoldPrefab);
}

const TreeData* TreeComp::TreeData() const {
    if (!_treeData) {
        _treeData = Scene().Assets().Load<::TreeData>("TreeSos/" + WithoutCloneMarks(GameObject().Name()));
    }
    return _treeData.get();
}

void TreeComp::OnCreate() {
    const ::TreeData* data = TreeData();
    if (data == nullptr) {
        throw Platform::GameError("Tree Data is null");
    }
    Platform::GameObject& self = GameObject();
    const glm::quat identity(1, 0, 0, 0);
    if (data->TreePrefab) {
        _go = &Scene().Instantiate(data->TreePrefab->Root(), self.Position(), identity, &self);
        // Read before any swell changes it, so that SwellIn and SettleModel know the full size.
        // They write it to all three axes, so the model is taken to be uniformly scaled.
        _modelScale = _go->LocalScale().x;
        _scaler = &_go->AddComponent<ScalerComp>();
    } else {
        Platform::Log::Error(self.Name() + " has no tree model to show");
    }
    if (GoldPrefab) {
        _goldGo = &Scene().Instantiate(GoldPrefab->Root(), self.Position(), identity, &self);
    } else {
        Platform::Log::Error(self.Name() + " has no gold label template");
    }
    self.AddComponent<GoldComp>();
    _inpComp = self.GetComponent<InputComp>();
}

// The flag is set even when there is no model, so an empty result is kept as well.
const std::vector<glm::vec4>& TreeComp::Colours() const {
    if (!_coloursRead) {
        _coloursRead = true;
        if (_go) {
            _colours = TreeColours::Of(*_go);
        }
    }
    return _colours;
}

void TreeComp::SwellIn() {
    if (!_scaler || !_go) {
        return;
    }
    // A swell cut short by a recycle leaves its flag up; this one starts afresh.
    _scaler->IsRunning = false;
    // For a model scale of 2 the swell starts at 0.6, moves in steps of 0.2, peaks at 2.18 and
    // settles at 2.
    const float from = _modelScale * SwellFrom;
    _go->SetLocalScale({from, from, from});
    _scaler->StartRoutine(
        _scaler->ScaleRoutine(_modelScale * SwellStep, _modelScale * SwellPeak, _modelScale));
}

void TreeComp::SettleModel() {
    if (_scaler) {
        _scaler->IsRunning = false;
    }
    if (_go) {
        _go->SetLocalScale({_modelScale, _modelScale, _modelScale});
    }
}

// Lets go of the toucher too, so that updates after the next enable do not ask about an old
// contact.
void TreeComp::OnDisable() {
    SettleModel();
    _toucher.Reset();
    Helper::DisableAllTreeCollRends();
}

// Of two touching trees, the dragged one fails on its own Selected, so it takes no toucher.
// Whether the other one is being dragged is left to ADropWouldMerge.
bool TreeComp::TouchedBySameLevel(const Platform::GameObject& other) const {
    const auto* otherTree = other.GetComponent<TreeComp>();
    if (otherTree == nullptr) {
        return false;
    }
    const ::TreeData* own = TreeData();
    const ::TreeData* theirs = otherTree->TreeData();
    return own != nullptr && theirs != nullptr && own->Level == theirs->Level && _inpComp &&
           !_inpComp->Selected;
}

void TreeComp::ToggleOwnSlotHighlight(bool on) const {
    Helper::ToggleTreeCollRend(Helper::GetClosestIndexToPos(GameObject().Position(), true), on);
}

// TreeData() is read unchecked because a toucher is only ever stored after TouchedBySameLevel has
// found this tree's entry.
bool TreeComp::ADropWouldMerge() const {
    // Two trees of the top level swap instead of merging.
    if (!_toucher || !_toucher->Selected || TreeData()->Level >= Tree::MaxLevel) {
        return false;
    }
    // The contact begins farther out than a release reaches: ask where the release would land.
    const int ownSlot = Helper::GetClosestIndexToPos(GameObject().Position(), true);
    return Helper::GetClosestIndexToPos(_toucher->GameObject().Position(), false) == ownSlot;
}

void TreeComp::OnContactBegin(Platform::GameObject& other) {
    Platform::Log::Warning("CollisionEnter");
    if (TouchedBySameLevel(other)) {
        // Stored before the question below, which reads it. A newer contact replaces the toucher
        // of an earlier one.
        _toucher = other.GetComponent<InputComp>();
        ToggleOwnSlotHighlight(ADropWouldMerge());
    }
}

void TreeComp::OnUpdate() {
    // The toucher moves within the contact, in and out of a release's reach. A tree that is being
    // dragged itself has no slot of its own to light.
    if (_toucher && !(_inpComp && _inpComp->Selected)) {
        ToggleOwnSlotHighlight(ADropWouldMerge());
    }
}

// The two tests are separate on purpose: the end of an older contact may put the ring out, but
// must not drop a newer toucher, whose next update lights the ring again if a drop would merge.
void TreeComp::OnContactEnd(Platform::GameObject& other) {
    if (TouchedBySameLevel(other)) {
        ToggleOwnSlotHighlight(false);
    }
    if (_toucher && &_toucher->GameObject() == &other) {
        _toucher.Reset();
    }
}
