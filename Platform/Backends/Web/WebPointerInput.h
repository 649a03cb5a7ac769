#pragma once

#include "Platform/Core/PlatformEvent.h"

#include <glm/vec2.hpp>
#include <span>
#include <vector>

namespace Platform {

// The game's one pointer from the page's touch and mouse events: the first finger down, or the
// left mouse button, holds it until it is let go; other fingers and buttons are not the pointer, and
// a mouse does nothing while a finger holds it (a browser's mouse events made from a touch arrive
// when a touch handler does not prevent them). Positions are the game's pixels. Pure, so that any run
// of events can be tried without a browser.
class WebPointerInput {
public:
    // One finger of a touch event that changed (touches[i].isChanged): the DOM's identifier.
    struct Finger {
        long Id = 0;
        glm::vec2 Position{0.0f, 0.0f};
    };
    // WheelEvent.deltaMode.
    enum class WheelUnit { Pixel = 0, Line = 1, Page = 2 };
    static constexpr int LeftButton = 0;

    void TouchStart(std::span<const Finger> changed, std::vector<PlatformEvent>& events) {
        for (const Finger& finger : changed) {
            if (_holder == Holder::None) {
                _holder = Holder::Finger;
                _finger = finger.Id;
                Emit(PlatformEvent::Kind::PointerDown, finger.Position, events);
            }
        }
    }

    void TouchMove(std::span<const Finger> changed, std::vector<PlatformEvent>& events) {
        for (const Finger& finger : changed) {
            if (IsHoldingFinger(finger.Id)) {
                Emit(PlatformEvent::Kind::PointerMove, finger.Position, events);
            }
        }
    }

    // touchend and touchcancel: a cancelled touch lets the pointer go where the finger was.
    void TouchEnd(std::span<const Finger> changed, std::vector<PlatformEvent>& events) {
        for (const Finger& finger : changed) {
            if (IsHoldingFinger(finger.Id)) {
                _holder = Holder::None;
                Emit(PlatformEvent::Kind::PointerUp, finger.Position, events);
            }
        }
    }

    void MouseDown(int button, glm::vec2 position, std::vector<PlatformEvent>& events) {
        if (button != LeftButton || _holder == Holder::Finger) {
            return;
        }
        _mouse = position;
        if (_holder == Holder::None) {
            _holder = Holder::Mouse;
            Emit(PlatformEvent::Kind::PointerDown, position, events);
        }
    }

    void MouseMove(glm::vec2 position, std::vector<PlatformEvent>& events) {
        if (_holder == Holder::Finger) {
            return;
        }
        _mouse = position;
        if (_holder == Holder::Mouse) {
            Emit(PlatformEvent::Kind::PointerMove, position, events);
        }
    }

    void MouseUp(int button, glm::vec2 position, std::vector<PlatformEvent>& events) {
        if (button != LeftButton || _holder != Holder::Mouse) {
            return;
        }
        _mouse = position;
        _holder = Holder::None;
        Emit(PlatformEvent::Kind::PointerUp, position, events);
    }

    // `deltaY` as the DOM gives it, positive towards the player (scrolling down); one notch of a
    // wheel is about 100 pixels or 3 lines in the browsers, a page counts as one notch.
    void Wheel(double deltaY, WheelUnit unit, glm::vec2 position, std::vector<PlatformEvent>& events) {
        if (_holder != Holder::Finger) {
            _mouse = position;
        }
        const double perNotch = unit == WheelUnit::Pixel ? 100.0 : unit == WheelUnit::Line ? 3.0 : 1.0;
        PlatformEvent turned{PlatformEvent::Kind::PointerWheel, Held() ? _position : _mouse};
        turned.Amount = static_cast<float>(-deltaY / perNotch);
        if (turned.Amount != 0.0f) {
            events.push_back(turned);
        }
    }

    // Lets a held pointer go where it was (the page was hidden under it).
    void Release(std::vector<PlatformEvent>& events) {
        if (Held()) {
            _holder = Holder::None;
            Emit(PlatformEvent::Kind::PointerUp, _position, events);
        }
    }

    bool Held() const { return _holder != Holder::None; }

private:
    enum class Holder { None, Mouse, Finger };

    bool IsHoldingFinger(long id) const { return _holder == Holder::Finger && _finger == id; }

    void Emit(PlatformEvent::Kind kind, glm::vec2 position, std::vector<PlatformEvent>& events) {
        _position = position;
        events.push_back(PlatformEvent{kind, position});
    }

    Holder _holder = Holder::None;
    long _finger = 0;
    // The held pointer's last position, and where the mouse was last seen (the wheel turns under it).
    glm::vec2 _position{0.0f, 0.0f};
    glm::vec2 _mouse{0.0f, 0.0f};
};

} // namespace Platform
