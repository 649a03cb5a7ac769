#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

namespace Platform {
class ComponentRegistry;
class GameObject;
} // namespace Platform

// On a button: a click hides the panel it closes (the new-tree card's close control, the store's).
// The back gesture (Escape on a keyboard) does the same while the panel is shown: one press closes
// one panel, the one drawn on top when several are open.
class ClosePanelUi : public Platform::ComponentOf<ClosePanelUi> {
public:
    // Set in the scene.
    Platform::Ref<Platform::GameObject> Panel;

    void ClosePanel();

    static void Register(Platform::ComponentRegistry& registry);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    bool PanelShown() const;
    // The sort order of the canvas the panel is drawn on; 0 without one.
    int PanelSortOrder() const;
    // Whether another shown panel with a close control is drawn above this one.
    bool AnotherPanelOnTop() const;
};
