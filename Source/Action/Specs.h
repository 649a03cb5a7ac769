#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"

#include <glm/vec2.hpp>
#include <optional>

namespace Platform {
class ComponentRegistry;
}

// Fits the game to the device's screen as soon as it is created, before the first frame: 30 frames
// a second, and on a screen 720 pixels high or more a lower rendering resolution of the same shape,
// which the backend scales up to the screen. Fill rate, not detail, is what a phone runs out of.
//
// A screen that changes size later (a resized desktop window, a turned tablet) is fitted again by
// the same rule, so that the picture keeps the window's shape instead of being stretched to it.
class Specs : public Platform::ComponentOf<Specs> {
public:
    static constexpr int TargetFrameRate = 30;

    Specs() = default;
    // A copy fits and listens on its own once it is created: it never removes the original's
    // listener.
    Specs(const Specs& other) : ComponentOf<Specs>(other) {}
    Specs& operator=(const Specs&) = delete;

    static void Register(Platform::ComponentRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void FitResolution();
    void FollowScreenSize();

    // The window size that the resolution was last fitted to.
    glm::ivec2 _fittedFor{0, 0};
    bool _lowered = false;
    std::optional<Platform::Event<>::ListenerId> _screenChanged;
};
