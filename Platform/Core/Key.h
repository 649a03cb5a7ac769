#pragma once

namespace Platform {

// The few keys the game listens to. Back is the phone's back gesture or the desktop's Escape;
// Screenshot is F12 on a desktop keyboard.
enum class Key { Back, Screenshot };

} // namespace Platform
