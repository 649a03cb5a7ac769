/*
 * Activates the referenced panel through an operation registered by name, so a template can call
 * it; an unset Panel logs a warning and changes nothing.
 */
#include "Source/Comps/OpenPanelUi.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"

void OpenPanelUi::OpenPanel() {
    if (!Panel) {
        Platform::Log::Warning("OpenPanelUi on " + GameObject().Name() + " has no panel to open");
        return;
    }
    Panel->SetActive(true);
}

void OpenPanelUi::Register(Platform::ComponentRegistry& registry) {
    registry.Register<OpenPanelUi>("OpenPanelUi")
        .Field("Panel", &OpenPanelUi::Panel)
        .Operation("OpenPanel", &OpenPanelUi::OpenPanel);
}
