#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

namespace Platform {
class ComponentRegistry;
namespace Ui {
class RectTransform;
}
} // namespace Platform

// On a panel that pops in each time it is shown. The panel is there at once (it takes the
// pointer, and the game's state shows it); only its look waits: unseen for Delay seconds, then over
// Duration it fades in from FromAlpha and grows from FromScale a little past its size and back.
class PopInUi : public Platform::ComponentOf<PopInUi> {
public:
    // Set in the template: seconds, and the look it starts from (1 and 1: no scale, no fade).
    float Delay = 0.4f;
    float Duration = 0.25f;
    float FromScale = 0.6f;
    float FromAlpha = 0.0f;

    // Its look's scale and alpha `seconds` after it was shown.
    float ScaleAt(float seconds) const;
    float AlphaAt(float seconds) const;
    // Until it stands at its full look.
    bool Popping() const { return _popping; }

    static void Register(Platform::ComponentRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    // 0 before the pop, 1 at its end.
    float Progress(float seconds) const;
    void Show(float seconds);

    Platform::Ref<Platform::Ui::RectTransform> _rect;
    double _shownAt = 0.0;
    bool _popping = false;
};
