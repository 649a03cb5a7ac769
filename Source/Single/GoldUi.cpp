#include "Source/Single/GoldUi.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Ui/Text.h"
#include "Source/Single/Gold.h"

#include <limits>

void GoldUi::Register(Platform::ComponentRegistry& registry) {
    registry.Register<GoldUi>("GoldUi")
        .Field("TotalGoldText", &GoldUi::TotalGoldText)
        .Field("GoldPerSecText", &GoldUi::GoldPerSecText);
}

void GoldUi::OnUpdate() {
    const std::int32_t f = _frameNo;
    // Years of play would overflow the count; starting again at 0 keeps both rhythms going.
    _frameNo = f == std::numeric_limits<std::int32_t>::max() ? 0 : f + 1;
    if (f % TotalEveryFrames == 0) {
        Show(TotalGoldText, Gold::TotalGold());
    }
    if ((static_cast<std::int64_t>(f) + 1) % ProductionEveryFrames == 0) {
        Show(GoldPerSecText, Gold::GetAllGoldProdPerSec());
    }
}

void GoldUi::Show(const Platform::Ref<Platform::Ui::Text>& text, double amount) {
    // A read-out missing from the interface is simply not written.
    if (text) {
        text->SetString(Gold::GoldToStr(amount));
    }
}
