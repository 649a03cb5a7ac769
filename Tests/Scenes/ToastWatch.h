#pragma once

#include "Platform/Core/Ref.h"
#include "Platform/Core/Scene.h"
#include "Source/Misc/Info.h"

#include <algorithm>
#include <string>
#include <vector>

// The toasts a scene shows, in the order they came, however short their lives: every frame
// stepped through Step looks for toasts it has not seen before.
class ToastWatch {
public:
    explicit ToastWatch(Platform::Scene& scene) : _scene(scene) { Look(); }

    // Steps `frames` frames of `player` (a GameScene or a HeadlessPlayer), one at a time.
    template <class Player>
    void Step(Player& player, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            player.Step(1);
            Look();
        }
    }

    // Also catches a toast asked for outside a step.
    void Look() {
        for (Info* info : _scene.FindObjectsOfType<Info>(true)) {
            const bool seen =
                std::any_of(_seen.begin(), _seen.end(),
                            [info](const Platform::Ref<Info>& known) { return known.Get() == info; });
            if (!seen) {
                _seen.emplace_back(info);
                _messages.push_back(info->Message);
            }
        }
    }

    const std::vector<std::string>& Messages() const { return _messages; }
    int Count(const std::string& message) const {
        return static_cast<int>(std::count(_messages.begin(), _messages.end(), message));
    }

private:
    Platform::Scene& _scene;
    std::vector<Platform::Ref<Info>> _seen;
    std::vector<std::string> _messages;
};
