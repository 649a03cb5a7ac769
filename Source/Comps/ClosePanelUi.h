#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

namespace Platform {
class ComponentRegistry;
class GameObject;
} // namespace Platform

// On a button: a click hides the panel it closes (the new-tree card's close control).
class ClosePanelUi : public Platform::ComponentOf<ClosePanelUi> {
public:
    // Set in the scene.
    Platform::Ref<Platform::GameObject> Panel;

    void ClosePanel();

    static void Register(Platform::ComponentRegistry& registry);

protected:
    void OnCreate() override;
};
