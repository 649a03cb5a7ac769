#pragma once

#include "Platform/Core/Key.h"

#include <bitset>

namespace Platform {

// The keys pressed since the frame began, as the scene's components see them. A press is taken at
// most once (TakePress), so that one Escape closes one panel, not every panel that listens.
class Keys {
public:
    // The frame loop: a new frame forgets the last frame's presses, then notes this frame's.
    void BeginFrame() { _pressed.reset(); }
    void Press(Key key) { _pressed.set(Index(key)); }

    bool WasPressed(Key key) const { return _pressed.test(Index(key)); }
    // True once for a press of this frame; later askers see nothing.
    bool TakePress(Key key) {
        const bool pressed = WasPressed(key);
        _pressed.reset(Index(key));
        return pressed;
    }

private:
    static constexpr std::size_t Count = 2;
    static constexpr std::size_t Index(Key key) { return static_cast<std::size_t>(key); }

    std::bitset<Count> _pressed;
};

} // namespace Platform
