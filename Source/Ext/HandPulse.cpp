/*
 * Applies a pulse size to the hand's RectTransform as a square; without that component nothing
 * changes.
 */
#include "Source/Ext/HandPulse.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/RectTransform.h"

void HandPulse::SetSize(const Platform::Ref<Platform::Ui::Image>& hand, int size) {
    if (!hand) {
        return;
    }
    if (auto* rect = hand->GameObject().GetComponent<Platform::Ui::RectTransform>()) {
        rect->SetSize({static_cast<float>(size), static_cast<float>(size)});
    }
}
