/*
 * Turns pointer events into clicks and runs what is bound to a click. A press sets two flags, held
 * and over. A drag updates the second, and the release clicks if the press is still held, the
 * button is still usable and the pointer is under it. The events of a press also go to the scroll
 * view found when it began, and that view cancels the click once it starts dragging.
 */
#include "Platform/Ui/Button.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Ui/ButtonCallCodec.h"
#include "Platform/Ui/ScrollView.h"

namespace Platform::Ui {

Button::Button(const Button& other)
    : ComponentOf(other), _onClick(other._onClick), _interactable(other._interactable),
      _normalTint(other._normalTint), _pressedTint(other._pressedTint), _disabledTint(other._disabledTint) {}

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    if (!interactable) {
        _pressed = false;
    }
}

void Button::SetTints(const glm::vec4& normal, const glm::vec4& pressed, const glm::vec4& disabled) {
    _normalTint = normal;
    _pressedTint = pressed;
    _disabledTint = disabled;
}

// Being disabled outranks a press. A press dragged off the button shows the normal tint although
// it is still held, because Pressed() needs both flags.
const glm::vec4& Button::Tint() const {
    if (!_interactable) {
        return _disabledTint;
    }
    return Pressed() ? _pressedTint : _normalTint;
}

// The search starts at the parent, so a scroll view on the button's own object is not found. A
// disabled view is passed over and the search goes on above it.
ScrollView* Button::EnclosingScrollView() const {
    for (const Platform::GameObject* object = GameObject().Parent(); object != nullptr;
         object = object->Parent()) {
        if (auto* view = object->GetComponent<ScrollView>(); view != nullptr && view->IsActiveAndEnabled()) {
            return view;
        }
    }
    return nullptr;
}

void Button::PointerDown(const PointerEvent& event) {
    // Looked up before the checks below, so a list can also be dragged by a disabled button. The
    // reference is kept so that the drag and the release reach the view that got the press.
    _scroll = Ref<ScrollView>(EnclosingScrollView());
    if (ScrollView* view = _scroll.Get()) {
        view->PointerDown(event);
    }
    if (!_interactable || !IsActiveAndEnabled()) {
        return;
    }
    _pressed = true;
    _over = true;
}

void Button::PointerDrag(const PointerEvent& event) {
    if (ScrollView* view = _scroll.Get()) {
        view->PointerDrag(event);
        if (view->Dragging()) {
            // Nothing but the next PointerDown sets this again, so dragging back onto the button
            // cannot revive the click.
            _pressed = false;
        }
    }
    if (_pressed) {
        _over = IsUnder(event.ScreenPosition);
    }
}

void Button::PointerUp(const PointerEvent& event) {
    if (ScrollView* view = _scroll.Get()) {
        // The release position is handled as a last drag first: if it makes the view start
        // dragging, the press is cancelled before the click is decided.
        PointerDrag(event);
        view->PointerUp(event);
        _scroll.Reset();
    }
    // Decided before the flags are cleared, and acted on after, so code run by the click sees no
    // press in progress.
    const bool clicks = _pressed && _interactable && IsActiveAndEnabled() && IsUnder(event.ScreenPosition);
    _pressed = false;
    _over = false;
    if (clicks) {
        Click();
    }
}

void Button::Click() {
    for (const ButtonCall& call : _onClick) {
        // A call whose target is gone, or whose type has no component in the scene, does nothing.
        Platform::GameObject* target = call.Target.Get();
        // A call without a target also has a null pointer here, so null alone does not mean that
        // the target is gone.
        const bool targetGone = call.Targeted && target == nullptr;
        if (targetGone || !call.Operation(Scene(), target)) {
            Log::Warning("Button " + GameObject().Name() + " found nothing to run " + call.Call + " on");
        }
    }
    _clicked.Invoke();
}

void Button::PointerWheel(const PointerEvent& event, float notches) {
    // A wheel turn needs no press, so the view is looked up afresh instead of taken from _scroll.
    if (ScrollView* view = EnclosingScrollView()) {
        view->PointerWheel(event, notches);
    }
}

void Button::OnDisable() {
    // Without this, a button disabled and enabled again during a press could still click on
    // release.
    _pressed = false;
    _over = false;
    PointerTarget::OnDisable();
}

void Button::Register(ComponentRegistry& registry) {
    registry.Register<Button>("Button")
        .Field("Interactable", &Button::_interactable)
        .Field("NormalTint", &Button::_normalTint)
        .Field("PressedTint", &Button::_pressedTint)
        .Field("DisabledTint", &Button::_disabledTint)
        .Field("OnClick", &Button::_onClick);
}

} // namespace Platform::Ui
