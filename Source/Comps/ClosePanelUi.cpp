#include "Source/Comps/ClosePanelUi.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Ui/Button.h"

void ClosePanelUi::OnCreate() {
    auto* button = GameObject().GetComponent<Platform::Ui::Button>();
    if (button == nullptr) {
        Platform::Log::Warning("ClosePanelUi on " + GameObject().Name() + ", which has no button");
        return;
    }
    button->Clicked().AddListener([this] { ClosePanel(); });
}

void ClosePanelUi::ClosePanel() {
    if (Panel) {
        Panel->SetActive(false);
    }
}

void ClosePanelUi::Register(Platform::ComponentRegistry& registry) {
    registry.Register<ClosePanelUi>("ClosePanelUi")
        .Field("Panel", &ClosePanelUi::Panel)
        .Operation("ClosePanel", &ClosePanelUi::ClosePanel);
}
