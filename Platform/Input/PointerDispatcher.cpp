/*
 * Turns queued pointer events into calls on the widget or game object that a press landed on. Take
 * collects the events and folds runs of moves and of wheel turns; Dispatch replays them in order,
 * then gives a press still held one drag, unless the frame pressed or released. Press fixes the
 * target, and Release and Drag first ask TargetStillThere whether it can still be called. A press
 * holds either a widget or an object, not both.
 */
#include "Platform/Input/PointerDispatcher.h"

#include "Platform/Core/Detail/ComponentHooks.h"
#include "Platform/Core/Detail/Guarded.h"
#include "Platform/Core/Scene.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Render/Camera.h"
#include "Platform/Ui/Canvas.h"

#include <cmath>

namespace Platform {

namespace {

// More pointer events than a frame ever brings; beyond that the list grows once.
constexpr std::size_t QueuedEvents = 64;

constexpr const char* MainCameraTag = "MainCamera";

// A widget's entry point; as with hooks, an exception ends that call only.
template <class Call>
void Guarded(Call&& call) {
    Detail::Guarded(call, "A pointer handler ended with an unknown exception");
}

} // namespace

PointerDispatcher::PointerDispatcher() {
    _queued.reserve(QueuedEvents);
}

void PointerDispatcher::Take(const PlatformEvent& event) {
    // Only the last of several moves in a row matters: a mouse moved for long without a frame (a
    // paused game) cannot grow the queue.
    if (event.Type == PlatformEvent::Kind::PointerMove && !_queued.empty() &&
        _queued.back().Type == PlatformEvent::Kind::PointerMove) {
        // Only the back of the queue is compared, so a press between two moves keeps them apart:
        // move, down, move, move is stored as move, down and the last move.
        _queued.back() = event;
        return;
    }
    // Nor can a wheel spun meanwhile: its turns add up.
    if (event.Type == PlatformEvent::Kind::PointerWheel && !_queued.empty() &&
        _queued.back().Type == PlatformEvent::Kind::PointerWheel) {
        // The sum is taken before the overwrite brings in the newer position: turns of 1 and 2 at
        // two places become one turn of 3 at the second place.
        const float turned = _queued.back().Amount + event.Amount;
        _queued.back() = event;
        _queued.back().Amount = turned;
        return;
    }
    _queued.push_back(event);
}

Camera* PointerDispatcher::PickingCamera(const Scene& scene) {
    Camera* onScreen = nullptr;
    for (Camera* camera : scene.Enabled<Camera>()) {
        // A tagged camera wins wherever it stands in the list, even one with a render target, so
        // the first screen camera is only remembered until the loop has seen them all.
        if (camera->GameObject().Tag() == MainCameraTag) {
            return camera;
        }
        if (onScreen == nullptr && camera->Target() == nullptr) {
            onScreen = camera;
        }
    }
    return onScreen;
}

void PointerDispatcher::Dispatch(Scene& scene) {
    bool pressedOrReleased = false;
    for (const PlatformEvent& event : _queued) {
        switch (event.Type) {
        case PlatformEvent::Kind::PointerDown:
            Press(scene, event.Position);
            pressedOrReleased = true;
            break;
        case PlatformEvent::Kind::PointerMove:
            // A move calls nobody by itself; it sets the position that Drag reports, so several
            // moves in a frame give one drag at the last.
            _position = event.Position;
            break;
        case PlatformEvent::Kind::PointerUp:
            Release(event.Position);
            pressedOrReleased = true;
            break;
        case PlatformEvent::Kind::PointerWheel:
            Wheel(scene, event);
            break;
        default:
            break;
        }
    }
    _queued.clear();
    if (!pressedOrReleased) {
        Drag();
    }
}

void PointerDispatcher::Press(Scene& scene, const glm::vec2& position) {
    _position = position;
    // One pointer: a second press before the release (a lost release) ends the first quietly.
    EndPress();
    const PointerEvent event{position};
    if (Ui::PointerTarget* widget = Ui::Canvas::HitTest(scene, position)) {
        // Set before the handler runs, so a handler that asks for Pressing or Widget sees its own
        // press.
        _pressing = true;
        _widget = widget;
        Guarded([&] { widget->PointerDown(event); });
        return;
    }
    const Camera* camera = PickingCamera(scene);
    if (camera == nullptr) {
        return;
    }
    const std::optional<RaycastHit> hit =
        Physics::Raycast(scene, camera->ScreenPointToRay(position), camera->Far());
    if (!hit) {
        return;
    }
    _pressing = true;
    _object = hit->Collider->GameObject();
    Detail::ComponentHooks::PointerDown(hit->Collider->GameObject(), event);
}

void PointerDispatcher::Release(const glm::vec2& position) {
    _position = position;
    if (!TargetStillThere()) {
        return;
    }
    const PointerEvent event{position};
    if (Ui::PointerTarget* widget = _widget.Get()) {
        Guarded([&] { widget->PointerUp(event); });
    } else if (Platform::GameObject* object = _object.Get()) {
        Detail::ComponentHooks::PointerUp(*object, event);
    }
    // The press ends only after the handler returns, so during the release the dispatcher still
    // names its target.
    EndPress();
}

void PointerDispatcher::Drag() {
    if (!TargetStillThere()) {
        return;
    }
    const PointerEvent event{_position};
    if (Ui::PointerTarget* widget = _widget.Get()) {
        Guarded([&] { widget->PointerDrag(event); });
    } else if (Platform::GameObject* object = _object.Get()) {
        Detail::ComponentHooks::PointerDrag(*object, event);
    }
}

void PointerDispatcher::Wheel(Scene& scene, const PlatformEvent& event) {
    // Folded turns can cancel out: 1 and -1 add up to 0, and no widget is called.
    if (event.Amount == 0.0f || !std::isfinite(event.Amount)) {
        return;
    }
    if (Ui::PointerTarget* widget = Ui::Canvas::HitTest(scene, event.Position)) {
        Guarded([&] { widget->PointerWheel(PointerEvent{event.Position}, event.Amount); });
    }
}

bool PointerDispatcher::TargetStillThere() {
    if (!_pressing) {
        return false;
    }
    // Press clears both references before it sets one, so a widget reference gone empty falls
    // through to an empty object reference and gives false.
    const bool there = _widget ? _widget->IsActiveAndEnabled() : _object && _object->ActiveInHierarchy();
    if (!there) {
        EndPress();
    }
    return there;
}

void PointerDispatcher::EndPress() {
    _pressing = false;
    _widget.Reset();
    _object.Reset();
}

} // namespace Platform
