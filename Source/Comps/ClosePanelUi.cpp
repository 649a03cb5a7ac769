/*
 * Two paths lead to ClosePanel: the button's click listener, added in OnCreate, and a back press
 * polled in OnUpdate. On a back press the instances settle among themselves, with no shared stack,
 * which one acts: each compares its panel's sort order with those of the other enabled instances.
 * An unset Panel counts as not shown, and closing it does nothing.
 */
#include "Source/Comps/ClosePanelUi.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Key.h"
#include "Platform/Core/Keys.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/RectTransform.h"

void ClosePanelUi::OnCreate() {
    auto* button = GameObject().GetComponent<Platform::Ui::Button>();
    if (button == nullptr) {
        Platform::Log::Warning("ClosePanelUi on " + GameObject().Name() + ", which has no button");
        return;
    }
    button->Clicked().AddListener([this] { ClosePanel(); });
}

void ClosePanelUi::OnUpdate() {
    Platform::Keys& keys = Scene().Keys();
    // Only a press of this frame costs a look at the other panels.
    if (!keys.WasPressed(Platform::Key::Back) || !PanelShown() || AnotherPanelOnTop()) {
        return;
    }
    // Taken before closing: an instance that updates later in the same frame may now have the
    // topmost panel and would close it with the same press.
    keys.TakePress(Platform::Key::Back);
    ClosePanel();
}

void ClosePanelUi::ClosePanel() {
    if (Panel) {
        Panel->SetActive(false);
    }
}

bool ClosePanelUi::PanelShown() const {
    return Panel && Panel->ActiveInHierarchy();
}

int ClosePanelUi::PanelSortOrder() const {
    const auto* rect = Panel ? Panel->GetComponent<Platform::Ui::RectTransform>() : nullptr;
    const Platform::Ui::Canvas* canvas = rect != nullptr ? rect->FindCanvas() : nullptr;
    return canvas != nullptr ? canvas->SortOrder() : 0;
}

bool ClosePanelUi::AnotherPanelOnTop() const {
    const int own = PanelSortOrder();
    for (const ClosePanelUi* other : Scene().FindObjectsOfType<ClosePanelUi>()) {
        // With panels at orders 0 and 5 open, the one at 0 finds 5 > 0 and gives way. Equal orders
        // do not block each other, so there the first to update takes the press.
        if (other != this && other->IsActiveAndEnabled() && other->PanelShown() &&
            other->PanelSortOrder() > own) {
            return true;
        }
    }
    return false;
}

void ClosePanelUi::Register(Platform::ComponentRegistry& registry) {
    registry.Register<ClosePanelUi>("ClosePanelUi")
        .Field("Panel", &ClosePanelUi::Panel)
        .Operation("ClosePanel", &ClosePanelUi::ClosePanel);
}
