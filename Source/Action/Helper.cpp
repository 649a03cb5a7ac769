/*
 * Gathers slot marker positions and highlight renderers from a scene subtree at creation, then
 * finds the slot nearest to a position and switches highlights by index. A slot's number is just
 * the order in which Collect meets the objects, so the two lists agree only if the scene orders
 * both alike. The lists are static: all instances share them, and a later creation replaces them.
 */
#include "Source/Action/Helper.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Render/MeshRenderer.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <string>

namespace {

constexpr const char* RootName = "TreePositions";
constexpr const char* MarkerMark = "TreePos";
constexpr const char* HighlightMark = "TreeCollObj";

} // namespace

void Helper::Register(Platform::ComponentRegistry& registry) {
    registry.Register<Helper>("Helper").Field("TreePositionsParent", &Helper::TreePositionsParent);
}

void Helper::OnCreate() {
    _treePositions = {};
    _treePositions.reserve(NumSlots);
    _treeCollRends = {};
    _treeCollRends.reserve(NumSlots);
    _listsCreated = true;
    if (TreePositionsParent) {
        Collect(*TreePositionsParent);
    }
}

void Helper::Collect(const Platform::GameObject& object) {
    // An inactive object hides its whole branch, and the markers after it move down in number.
    if (!object.ActiveInHierarchy()) {
        return;
    }
    // "TreePositions" itself contains "TreePos": without this test the root would become slot 0
    // and shift every marker by one.
    if (object.Name() != RootName) {
        if (object.Name().find(MarkerMark) != std::string::npos) {
            _treePositions.push_back(object.Position());
        }
        if (object.Name().find(HighlightMark) != std::string::npos) {
            _treeCollRends.emplace_back(object.GetComponent<Platform::MeshRenderer>());
        }
    }
    for (const auto& child : object.Children()) {
        Collect(*child);
    }
}

int Helper::GetClosestIndexToPos(const glm::vec3& pos, bool alwaysGetIndex) {
    float bestDistance = 99999;
    int bestSlot = -1;
    const int slots = std::min(NumSlots, static_cast<int>(_treePositions.size()));
    for (int slot = 0; slot < slots; ++slot) {
        const float distance = glm::distance(pos, _treePositions[static_cast<std::size_t>(slot)]);
        if (distance < bestDistance) {
            bestDistance = distance;
            bestSlot = slot;
        }
    }
    // A distance of 0.6 gives -1 and exactly 0.55 still counts. With no markers bestSlot is -1
    // even under alwaysGetIndex.
    if (bestDistance > SlotReach && !alwaysGetIndex) {
        return -1;
    }
    return bestSlot;
}

void Helper::ToggleTreeCollRend(int index, bool on) {
    if (index < 0 || index >= static_cast<int>(_treeCollRends.size())) {
        return;
    }
    if (Platform::MeshRenderer* rend = _treeCollRends[static_cast<std::size_t>(index)].Get()) {
        rend->SetShown(on);
    }
}

void Helper::DisableAllTreeCollRends() {
    if (!_listsCreated) {
        return;
    }
    const int slots = std::min(NumSlots, static_cast<int>(_treeCollRends.size()));
    for (int slot = 0; slot < slots; ++slot) {
        Platform::MeshRenderer* rend = _treeCollRends[static_cast<std::size_t>(slot)].Get();
        if (rend == nullptr) {
            return;
        }
        rend->SetShown(false);
    }
}
