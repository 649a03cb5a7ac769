#pragma once

#include "Platform/Core/GameObject.h"
#include "Platform/Core/PointerPhase.h"
#include "Platform/Core/Ref.h"
#include "Platform/Ui/PointerTarget.h"

#include <glm/vec2.hpp>
#include <vector>

namespace Platform {

class Camera;

// The frame's pointer phase. The pointer is one (a mouse button or the first finger). A press goes
// to the receiver of the topmost interface widget that takes the pointer there (Canvas::HitTest);
// otherwise the picking camera's ray through it picks the nearest collider (Physics::Raycast, no
// farther than the camera's far distance), and the collider's object becomes the press's target:
// its enabled components get OnPointerDown, then OnPointerDrag on every later frame while the
// pointer stays down (moving or not), and OnPointerUp at the release wherever the pointer is. A
// press that meets nothing starts nothing. A target that is destroyed, deactivated (or, for a
// widget, disabled) during a press ends it quietly: no further calls, not even the release.
//
// The mouse wheel goes to the receiver of the topmost widget under the pointer, pressed or not;
// colliders have no use for it.
//
// Events of one frame are handled in the order they came: a press and a release in the same frame
// give the down and the up. The frame that presses or releases drags nothing.
class PointerDispatcher : public PointerPhase {
public:
    PointerDispatcher();

    void Take(const PlatformEvent& event) override;
    void Dispatch(Scene& scene) override;

    // The camera that casts the pointer's rays: the first enabled camera on an object tagged
    // "MainCamera", else the first enabled camera that draws to the screen; null when none.
    static Camera* PickingCamera(const Scene& scene);

    // Whether a press is going on, and at what.
    bool Pressing() const { return _pressing; }
    Ui::PointerTarget* Widget() const { return _widget.Get(); }
    Platform::GameObject* Object() const { return _object.Get(); }

private:
    void Press(Scene& scene, const glm::vec2& position);
    void Release(const glm::vec2& position);
    void Drag();
    void Wheel(Scene& scene, const PlatformEvent& event);
    // Whether the target of the press can still hear it; ends the press quietly when not.
    bool TargetStillThere();
    void EndPress();

    std::vector<PlatformEvent> _queued;
    bool _pressing = false;
    Ref<Ui::PointerTarget> _widget;
    Ref<Platform::GameObject> _object;
    glm::vec2 _position{0.0f};
};

} // namespace Platform
