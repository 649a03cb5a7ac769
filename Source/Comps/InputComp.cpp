/*
 * A gesture runs through press, drag and release, with Selected as the gate for the last two. The
 * press notes the home slot and lights the slots that can merge, the drag moves the object itself,
 * and the release reads the target slot from where the object then stands. The move is only
 * reported, through the game's TreeViewMove event. Camera, ground and game are looked up again
 * when still unset, since they may appear after the tree.
 */
#include "Source/Comps/InputComp.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/GameError.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Text.h"
#include "Platform/Input/PointerDispatcher.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/SphereCollider.h"
#include "Platform/Render/Camera.h"
#include "Source/Action/Game.h"
#include "Source/Action/Helper.h"
#include "Source/Action/TreeData.h"
#include "Source/Comps/TreeComp.h"
#include "Source/SC/S.h"
#include "Source/Single/MergablesLights.h"

namespace {

constexpr const char* GroundName = "GroundPlane";

} // namespace

void InputComp::Register(Platform::ComponentRegistry& registry) {
    registry.Register<InputComp>("InputComp");
}

void InputComp::OnCreate() {
    _cam = Platform::PointerDispatcher::PickingCamera(Scene());
    _treeCollider = GameObject().GetComponent<Platform::SphereCollider>();
    // Read once, at creation; _level stays -1 when there is no tree component or no data.
    if (const auto* treeComp = GameObject().GetComponent<TreeComp>()) {
        if (const TreeData* data = treeComp->TreeData()) {
            _level = data->Level;
        }
    }
}

void InputComp::OnStart() {
    _game = Scene().FindObjectOfType<Game>(true);
}

Platform::Camera* InputComp::Cam() {
    // A tree made before the camera was enabled finds it at its first press.
    if (!_cam) {
        _cam = Platform::PointerDispatcher::PickingCamera(Scene());
    }
    return _cam.Get();
}

void InputComp::OnPointerDown(const Platform::PointerEvent& event) {
    Platform::Camera* cam = Cam();
    if (cam == nullptr || !_treeCollider) {
        return;
    }
    Platform::RaycastHit hit;
    // A miss changes nothing: Selected stays false, so the drag and release that follow are
    // ignored.
    if (!_treeCollider->Raycast(cam->ScreenPointToRay(event.ScreenPosition), RayDist, hit)) {
        return;
    }
    // Must be read before any drag, because the slot is derived from the object's position, which
    // the drag overwrites.
    _fromIndex = Helper::GetClosestIndexToPos(GameObject().Position(), false);
    Selected = true;
    // The sphere shrinks from 0.48 to 0.3 while the tree is held; AfterMove in OnPointerUp brings
    // it back.
    _treeCollider->SetRadius(DragRadius);
    MergablesLights::Instance().LightMergables(true, &Game::Instance().GetMergables(_level, *_fromIndex));
}

void InputComp::OnPointerDrag(const Platform::PointerEvent& event) {
    if (!Selected) {
        return;
    }
    Platform::Camera* cam = Cam();
    // Looked up at the first drag, as the camera is: a tree object may be made before the board.
    if (!_groundCollider) {
        if (Platform::GameObject* ground = Scene().Find(GroundName)) {
            _groundCollider = ground->GetComponent<Platform::Collider>();
        }
    }
    if (cam == nullptr || !_groundCollider) {
        return;
    }
    Platform::RaycastHit hit;
    if (_groundCollider->Raycast(cam->ScreenPointToRay(event.ScreenPosition), RayDist, hit)) {
        // This position is the only record of the drag; OnPointerUp turns it into the target slot.
        GameObject().SetPosition(hit.Point);
    }
}

void InputComp::OnPointerUp(const Platform::PointerEvent& /*event*/) {
    if (!Selected) {
        return;
    }
    // Read before the object is sent home below; in the other order the target would come from the
    // home slot.
    _toIndex = Helper::GetClosestIndexToPos(GameObject().Position(), false);
    // -1 means no slot was found. The drop then counts as one onto the home slot: a tree from slot
    // 7 is reported as 7 -> 7.
    if (*_toIndex == -1) {
        _toIndex = _fromIndex;
    }
    Selected = false;
    // Sent home before the move is reported, so a move that changes nothing leaves the tree on its
    // own slot.
    GameObject().SetPosition(S::IndexToPosition(*_fromIndex));
    Platform::Log::Warning("Input | Moving tree: " + Platform::ToText(*_fromIndex) + " -> " +
                           Platform::ToText(*_toIndex));
    // Restored and darkened whatever the move did: a merge has already sent this object back to its
    // pool, and a move that raised an error must not leave the tree picked up.
    struct AfterMove {
        InputComp& Self;
        ~AfterMove() {
            if (Self._treeCollider) {
                Self._treeCollider->SetRadius(RestRadius);
            }
            if (MergablesLights* lights = MergablesLights::Find()) {
                lights->LightMergables(false, nullptr);
            }
        }
    } afterMove{*this};
    MoveTreeView(*_fromIndex, *_toIndex);
}

void InputComp::MoveTreeView(int fromIndex, int toIndex) {
    if (!_game) {
        _game = Scene().FindObjectOfType<Game>(true);
    }
    // The error passes through OnPointerUp, where AfterMove still restores the radius and the
    // lights as the stack unwinds.
    if (!_game) {
        throw Platform::GameError("There is no Game to tell of the drop");
    }
    _game->TreeViewMove.Invoke(fromIndex, toIndex);
}
