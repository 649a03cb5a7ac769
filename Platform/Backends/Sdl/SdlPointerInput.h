#pragma once

#include "Platform/Backends/Sdl/SdlPointerMapping.h"
#include "Platform/Core/PlatformEvent.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

union SDL_Event;

namespace Platform {

// The game's one pointer from SDL's mouse and touch events: the left mouse button or the first
// finger down holds it until it is let go; other buttons and fingers are not the pointer. SDL's
// stand-ins (mouse events made from touch, touch events made from the mouse) are ignored, so a touch
// is never two pointers.
class SdlPointerInput {
public:
    // Appends what a mouse, touch or wheel event means; anything else means nothing here.
    void Take(const SDL_Event& event, const SdlPointerMapping& mapping, std::vector<PlatformEvent>& events);
    // Lets a held pointer go where it was (the window went away under it).
    void Release(std::vector<PlatformEvent>& events);

    bool Held() const { return _holder != Holder::None; }

private:
    enum class Holder { None, Mouse, Finger };

    void TakeMouseButton(const SDL_Event& event, const SdlPointerMapping& mapping,
                         std::vector<PlatformEvent>& events);
    void TakeMouseMotion(const SDL_Event& event, const SdlPointerMapping& mapping,
                         std::vector<PlatformEvent>& events);
    void TakeWheel(const SDL_Event& event, const SdlPointerMapping& mapping,
                   std::vector<PlatformEvent>& events);
    void TakeFinger(const SDL_Event& event, const SdlPointerMapping& mapping,
                    std::vector<PlatformEvent>& events);
    bool IsHoldingFinger(std::int64_t touch, std::int64_t finger) const;
    void Emit(PlatformEvent::Kind kind, glm::vec2 position, std::vector<PlatformEvent>& events);

    Holder _holder = Holder::None;
    std::int64_t _touch = 0;
    std::int64_t _finger = 0;
    // In the game's pixels: where the held pointer is, and where the mouse was last seen (the wheel
    // turns under it).
    glm::vec2 _position{0.0f, 0.0f};
    glm::vec2 _mouse{0.0f, 0.0f};
};

} // namespace Platform
