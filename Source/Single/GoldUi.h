#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

#include <cstdint>

namespace Platform {
class ComponentRegistry;
namespace Ui {
class Text;
}
} // namespace Platform

// The interface's two gold read-outs: the total and the board's production per second (the amount
// alone, without a unit). They are rewritten every 17 and every 13 frames, not every frame: the
// total in this component's frames 0, 17, 34, ..., the production in frames 12, 25, 38, ...
class GoldUi : public Platform::ComponentOf<GoldUi> {
public:
    static constexpr std::int32_t TotalEveryFrames = 17;
    static constexpr std::int32_t ProductionEveryFrames = 13;

    Platform::Ref<Platform::Ui::Text> TotalGoldText;
    Platform::Ref<Platform::Ui::Text> GoldPerSecText;

    // Makes "GoldUi" known to the templates, with its fields TotalGoldText and GoldPerSecText.
    static void Register(Platform::ComponentRegistry& registry);

protected:
    void OnUpdate() override;

private:
    static void Show(const Platform::Ref<Platform::Ui::Text>& text, double amount);

    std::int32_t _frameNo = 0;
};
