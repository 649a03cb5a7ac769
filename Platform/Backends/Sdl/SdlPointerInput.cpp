/*
 * Folds mouse and touch events into one stream of pointer events, with _holder deciding who may
 * produce them. A press is taken only while nobody holds the pointer, and a move or release counts
 * only when it comes from the holder, so downs and ups alternate. Take sorts events by type into
 * the handlers, which convert positions through the caller's mapping and append to the caller's
 * list. Release ends a hold without an SDL event.
 */
#include "Platform/Backends/Sdl/SdlPointerInput.h"

#include <SDL2/SDL.h>

namespace Platform {

void SdlPointerInput::Take(const SDL_Event& event, const SdlPointerMapping& mapping,
                           std::vector<PlatformEvent>& events) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TakeMouseButton(event, mapping, events);
        break;
    case SDL_MOUSEMOTION:
        TakeMouseMotion(event, mapping, events);
        break;
    case SDL_MOUSEWHEEL:
        TakeWheel(event, mapping, events);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        TakeFinger(event, mapping, events);
        break;
    default:
        break;
    }
}

void SdlPointerInput::Release(std::vector<PlatformEvent>& events) {
    // With nothing held this appends nothing, so calling it twice gives one up at most. The real
    // button or finger release that may follow finds no holder and is dropped.
    if (Held()) {
        Emit(PlatformEvent::Kind::PointerUp, _position, events);
        _holder = Holder::None;
    }
}

void SdlPointerInput::TakeMouseButton(const SDL_Event& event, const SdlPointerMapping& mapping,
                                      std::vector<PlatformEvent>& events) {
    const SDL_MouseButtonEvent& button = event.button;
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) {
        return;
    }
    _mouse = mapping.FromWindowPoints({static_cast<float>(button.x), static_cast<float>(button.y)});
    if (event.type == SDL_MOUSEBUTTONDOWN && _holder == Holder::None) {
        _holder = Holder::Mouse;
        Emit(PlatformEvent::Kind::PointerDown, _mouse, events);
    } else if (event.type == SDL_MOUSEBUTTONUP && _holder == Holder::Mouse) {
        _holder = Holder::None;
        Emit(PlatformEvent::Kind::PointerUp, _mouse, events);
    }
}

void SdlPointerInput::TakeMouseMotion(const SDL_Event& event, const SdlPointerMapping& mapping,
                                      std::vector<PlatformEvent>& events) {
    const SDL_MouseMotionEvent& motion = event.motion;
    if (motion.which == SDL_TOUCH_MOUSEID) {
        return;
    }
    _mouse = mapping.FromWindowPoints({static_cast<float>(motion.x), static_cast<float>(motion.y)});
    // A hovering mouse only updates _mouse; moves are reported while its button holds the pointer.
    if (_holder == Holder::Mouse) {
        Emit(PlatformEvent::Kind::PointerMove, _mouse, events);
    }
}

void SdlPointerInput::TakeWheel(const SDL_Event& event, const SdlPointerMapping& mapping,
                                std::vector<PlatformEvent>& events) {
    const SDL_MouseWheelEvent& wheel = event.wheel;
    if (wheel.which == SDL_TOUCH_MOUSEID) {
        return;
    }
    // The wheel event says where the mouse is (SDL 2.26), also when it has not moved since start-up.
    _mouse = mapping.FromWindowPoints({static_cast<float>(wheel.mouseX), static_cast<float>(wheel.mouseY)});
    // SDL reverses the sign for a flipped wheel, and this turns it back: a flipped preciseY of
    // -1.5 gives an amount of 1.5.
    const float flip = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    // While the pointer is held, by the mouse or a finger, the wheel turns at the held position.
    PlatformEvent turned{PlatformEvent::Kind::PointerWheel, Held() ? _position : _mouse};
    turned.Amount = wheel.preciseY * flip;
    // A purely horizontal turn has a preciseY of 0 and yields no event.
    if (turned.Amount != 0.0f) {
        events.push_back(turned);
    }
}

void SdlPointerInput::TakeFinger(const SDL_Event& event, const SdlPointerMapping& mapping,
                                 std::vector<PlatformEvent>& events) {
    const SDL_TouchFingerEvent& finger = event.tfinger;
    if (finger.touchId == SDL_MOUSE_TOUCHID) {
        return;
    }
    const glm::vec2 position = mapping.FromFinger({finger.x, finger.y});
    if (event.type == SDL_FINGERDOWN && _holder == Holder::None) {
        _holder = Holder::Finger;
        // Both ids are kept because a finger id is matched together with its touch device.
        _touch = finger.touchId;
        _finger = finger.fingerId;
        Emit(PlatformEvent::Kind::PointerDown, position, events);
    } else if (IsHoldingFinger(finger.touchId, finger.fingerId)) {
        if (event.type == SDL_FINGERUP) {
            _holder = Holder::None;
            Emit(PlatformEvent::Kind::PointerUp, position, events);
        } else if (event.type == SDL_FINGERMOTION) {
            Emit(PlatformEvent::Kind::PointerMove, position, events);
        }
    }
}

// The ids stay set after the finger lifts, so they count only while _holder is Finger.
bool SdlPointerInput::IsHoldingFinger(std::int64_t touch, std::int64_t finger) const {
    return _holder == Holder::Finger && _touch == touch && _finger == finger;
}

void SdlPointerInput::Emit(PlatformEvent::Kind kind, glm::vec2 position, std::vector<PlatformEvent>& events) {
    // Downs, moves and ups all pass through here, which keeps _position at the last one reported;
    // Release and a wheel turn during a hold read it.
    _position = position;
    events.push_back(PlatformEvent{kind, position});
}

} // namespace Platform
