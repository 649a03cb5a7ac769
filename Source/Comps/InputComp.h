#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

#include <cstdint>
#include <optional>

namespace Platform {
class Camera;
class Collider;
class ComponentRegistry;
class SphereCollider;
} // namespace Platform

class Game;

// Drag and drop of one tree object: a press on its pick sphere picks it up, the drag slides it over
// the ground, and the release reports a move from its slot to the slot nearest to where it was let
// go. The model and the view then decide what the move does.
class InputComp : public Platform::ComponentOf<InputComp> {
public:
    // True from a press that hit the pick sphere until the release.
    bool Selected = false;

    static constexpr float RayDist = 250;
    static constexpr float DragRadius = 0.3f;
    static constexpr float RestRadius = 0.48f;

    // Tells the game of a drop from `fromIndex` onto `toIndex`.
    void MoveTreeView(int fromIndex, int toIndex);

    static void Register(Platform::ComponentRegistry& registry);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnPointerDown(const Platform::PointerEvent& event) override;
    void OnPointerDrag(const Platform::PointerEvent& event) override;
    void OnPointerUp(const Platform::PointerEvent& event) override;

private:
    Platform::Camera* Cam();

    Platform::Ref<Platform::Camera> _cam;
    Platform::Ref<Game> _game;
    Platform::Ref<Platform::SphereCollider> _treeCollider;
    Platform::Ref<Platform::Collider> _groundCollider;
    std::int32_t _level = -1;
    std::optional<std::int32_t> _fromIndex;
    std::optional<std::int32_t> _toIndex;
};
