#pragma once

#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"
#include "Platform/Ui/ButtonCall.h"
#include "Platform/Ui/PointerTarget.h"

#include <glm/vec4.hpp>

namespace Platform {
class ComponentRegistry;
}

namespace Platform::Ui {

// Clicks when the pointer is pressed on it and released over it, with nothing else on top there.
// A press that is dragged off and released elsewhere does not click (dragged back on, it does).
// A button that is not interactable still takes the pointer (what lies under it gets nothing)
// and ignores it. Inside a scroll view it passes the pointer on to the view, so that the list
// drags from any of its buttons; once the press has become a drag it clicks no more. Its tint, for the image
// it sits on, tells the three states apart.
class Button : public ComponentOf<Button, PointerTarget> {
public:
    Button() = default;
    // A copy keeps the settings and the template's calls, not a press in progress or the listeners.
    Button(const Button& other);

    // Listeners run in the order added, after the calls that the template binds (OnClick).
    Event<>& Clicked() { return _clicked; }
    // What a click does: the template's calls in their order, then the listeners.
    void Click();
    // How many calls the template binds to a click (its OnClick), apart from the listeners.
    std::size_t CallCount() const { return _onClick.size(); }

    bool Interactable() const { return _interactable; }
    // Turning it off ends a press in progress without a click.
    void SetInteractable(bool interactable);
    // Whether it is held down with the pointer over it.
    bool Pressed() const { return _pressed && _over; }

    const glm::vec4& NormalTint() const { return _normalTint; }
    const glm::vec4& PressedTint() const { return _pressedTint; }
    const glm::vec4& DisabledTint() const { return _disabledTint; }
    void SetTints(const glm::vec4& normal, const glm::vec4& pressed, const glm::vec4& disabled);
    // The tint of its current state, by which the renderer multiplies the colour of the image on
    // the same object.
    const glm::vec4& Tint() const;

    bool TakesPointer() const override { return true; }
    bool ReceivesPointer() const override { return true; }
    void PointerDown(const PointerEvent& event) override;
    void PointerDrag(const PointerEvent& event) override;
    void PointerUp(const PointerEvent& event) override;
    void PointerWheel(const PointerEvent& event, float notches) override;

    static void Register(ComponentRegistry& registry);

protected:
    void OnDisable() override;

private:
    // The nearest scroll view above; null when none.
    ScrollView* EnclosingScrollView() const;

    Event<> _clicked;
    std::vector<ButtonCall> _onClick;
    bool _interactable = true;
    glm::vec4 _normalTint{1.0f};
    glm::vec4 _pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 _disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    bool _pressed = false;
    bool _over = false;
    // The scroll view that the press in progress was passed on to.
    Ref<ScrollView> _scroll;
};

} // namespace Platform::Ui
