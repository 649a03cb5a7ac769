#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

#include <vector>

#include <glm/vec3.hpp>

namespace Platform {
class ComponentRegistry;
class MeshRenderer;
} // namespace Platform

// The board's 25 slot markers and slot contact highlights, read from the scene once, and the
// nearest-slot look-up that the input and the lights share.
class Helper : public Platform::ComponentOf<Helper> {
public:
    // Farthest a position may be from a marker and still count as on its slot.
    static constexpr float SlotReach = 0.55f;

    // Root of the markers ("TreePos") and the highlights ("TreeCollObj"); set in the scene.
    Platform::Ref<Platform::GameObject> TreePositionsParent;

    // The slot whose marker is nearest to `pos` (the lower slot on a tie); -1 when none is within
    // SlotReach unless `alwaysGetIndex`.
    static int GetClosestIndexToPos(const glm::vec3& pos, bool alwaysGetIndex);
    static void ToggleTreeCollRend(int index, bool on);
    static void DisableAllTreeCollRends();

    // The markers' positions as read, for whoever needs the slots' places in the world.
    static const std::vector<glm::vec3>& TreePositions() { return _treePositions; }

    static void Register(Platform::ComponentRegistry& registry);

protected:
    void OnCreate() override;

private:
    static constexpr int NumSlots = 25;

    static void Collect(const Platform::GameObject& object);

    static inline std::vector<glm::vec3> _treePositions;
    static inline std::vector<Platform::Ref<Platform::MeshRenderer>> _treeCollRends;
    static inline bool _listsCreated = false;
};
