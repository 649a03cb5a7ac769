#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

namespace Platform {
class ComponentRegistry;
class GameObject;
} // namespace Platform

// Shows a panel of the scene (the store, the settings) when a button's OnClick calls OpenPanel, so
// that a template says in which order one press opens the panel and does its other work.
class OpenPanelUi : public Platform::ComponentOf<OpenPanelUi> {
public:
    // Set in the scene.
    Platform::Ref<Platform::GameObject> Panel;

    void OpenPanel();

    static void Register(Platform::ComponentRegistry& registry);
};
