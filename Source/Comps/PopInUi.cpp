/*
 * Animates a UI rectangle's scale and opacity from the game time elapsed since it was enabled.
 * OnEnable records the start and shows the first step, OnUpdate shows the following ones until
 * delay and duration have passed, and OnDisable restores full size and opacity.
 */
#include "Source/Comps/PopInUi.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace {

// An ease that runs past its end and comes back: 0 at 0, about 1.08 at 0.7, 1 at 1.
float Overshooting(float t) {
    // At t = 0.7, u is -0.3 and 1 - 0.0729 + 0.153 gives 1.08.
    constexpr float back = 1.7f;
    const float u = t - 1.0f;
    return 1.0f + (back + 1.0f) * u * u * u + back * u * u;
}

float Clamped(float value, float low, float high) {
    // std::clamp would let a NaN through, so a value that is not finite becomes the upper bound.
    return std::isfinite(value) ? std::clamp(value, low, high) : high;
}

} // namespace

float PopInUi::Progress(float seconds) const {
    // Without a positive duration the division below is meaningless, so the pop jumps to its end
    // at the delay.
    if (!(Duration > 0.0f)) {
        return seconds >= Delay ? 1.0f : 0.0f;
    }
    return std::clamp((seconds - Delay) / Duration, 0.0f, 1.0f);
}

float PopInUi::ScaleAt(float seconds) const {
    const float from = std::max(0.0f, std::isfinite(FromScale) ? FromScale : 1.0f);
    // A large start can overshoot below zero: from 20, 20 - 19 * 1.08 is -0.52, held at 0.
    return std::max(0.0f, from + (1.0f - from) * Overshooting(Progress(seconds)));
}

float PopInUi::AlphaAt(float seconds) const {
    if (seconds < Delay) {
        return 0.0f;
    }
    const float from = Clamped(FromAlpha, 0.0f, 1.0f);
    // The fade ends at the first half of the pop: by the overshoot it is wholly there.
    return std::min(1.0f, from + (1.0f - from) * std::min(1.0f, Progress(seconds) * 2.0f));
}

void PopInUi::OnEnable() {
    _rect =
        Platform::Ref<Platform::Ui::RectTransform>(GameObject().GetComponent<Platform::Ui::RectTransform>());
    _shownAt = Scene().Time().GameTime();
    _popping = true;
    // Applied at once, so the panel does not wait for the next update at full size.
    Show(0.0f);
}

void PopInUi::OnDisable() {
    _popping = false;
    if (_rect) {
        _rect->SetScale(1.0f);
        _rect->SetAlpha(1.0f);
    }
}

void PopInUi::OnUpdate() {
    if (_popping) {
        Show(static_cast<float>(Scene().Time().GameTime() - _shownAt));
    }
}

void PopInUi::Show(float seconds) {
    if (!_rect) {
        _popping = false;
        return;
    }
    _rect->SetScale(ScaleAt(seconds));
    _rect->SetAlpha(AlphaAt(seconds));
    // Decided after drawing, so the step that reaches the end still sets the final scale and
    // opacity.
    _popping = seconds < Delay + Duration;
}

void PopInUi::Register(Platform::ComponentRegistry& registry) {
    registry.Register<PopInUi>("PopInUi")
        .Field("Delay", &PopInUi::Delay)
        .Field("Duration", &PopInUi::Duration)
        .Field("FromScale", &PopInUi::FromScale)
        .Field("FromAlpha", &PopInUi::FromAlpha);
}
