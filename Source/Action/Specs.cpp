#include "Source/Action/Specs.h"

#include "Platform/Assets/ComponentRegistry.h"
#include "Platform/Core/Scene.h"
#include "Platform/Device/Device.h"
#include "Platform/Device/Screen.h"

#include <algorithm>
#include <glm/vec2.hpp>
#include <optional>
#include <string_view>

namespace {

// Screens from this height up are rendered lower.
constexpr int LowestLoweredHeight = 720;
// Up to a full-HD screen's height the picture is rendered 720 high; taller screens get 900, and
// iPads, which are looked at from closer, 1000.
constexpr int FullHdHeight = 1080;
constexpr int TallScreenHeight = 900;
constexpr int IpadHeight = 1000;

int LoweredHeight(int height, std::string_view modelName) {
    if (height <= FullHdHeight) {
        return LowestLoweredHeight;
    }
    return modelName.find("iPad") != std::string_view::npos ? IpadHeight : TallScreenHeight;
}

// The resolution that a screen of `width` x `height` pixels renders at; nothing for one lower than
// 720 pixels, which keeps its own.
std::optional<glm::ivec2> LoweredResolution(int width, int height, std::string_view modelName) {
    if (height < LowestLoweredHeight) {
        return std::nullopt;
    }
    const int loweredHeight = LoweredHeight(height, modelName);
    // Truncated: the picture never gets wider than the screen's shape allows.
    const int loweredWidth = static_cast<int>(static_cast<double>(width) / height * loweredHeight);
    // A sliver of a screen still renders one column rather than none.
    return glm::ivec2(std::max(loweredWidth, 1), loweredHeight);
}

} // namespace

void Specs::OnCreate() {
    // A scene that draws nothing has nothing to fit.
    if (!Scene().HasScreen()) {
        return;
    }
    Platform::Screen& screen = Scene().Screen();
    screen.SetTargetFrameRate(TargetFrameRate);
    FitResolution();
    _screenChanged = screen.Changed().AddListener([this] { FollowScreenSize(); });
}

void Specs::OnDestroy() {
    if (_screenChanged && Scene().HasScreen()) {
        Scene().Screen().Changed().RemoveListener(*_screenChanged);
    }
    _screenChanged.reset();
}

void Specs::FitResolution() {
    Platform::Screen& screen = Scene().Screen();
    _fittedFor = {screen.Width(), screen.Height()};
    if (const auto resolution =
            LoweredResolution(screen.Width(), screen.Height(), Scene().Device().ModelName())) {
        // Full screen is the game's wish; a desktop window stays as its player has it (the backend
        // decides).
        screen.SetResolution(resolution->x, resolution->y, true);
        _lowered = true;
    } else if (_lowered) {
        // A window made smaller than the rule's heights renders at its own pixels again.
        screen.SetResolution(screen.Width(), screen.Height(), true);
    }
}

// Also reached from SetResolution's own notice: only a new window size is fitted.
void Specs::FollowScreenSize() {
    const Platform::Screen& screen = Scene().Screen();
    if (glm::ivec2(screen.Width(), screen.Height()) != _fittedFor) {
        FitResolution();
    }
}

void Specs::Register(Platform::ComponentRegistry& registry) {
    registry.Register<Specs>("Specs");
}
