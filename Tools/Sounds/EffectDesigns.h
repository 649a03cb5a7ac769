#pragma once

#include "Tools/Sounds/Signal.h"

#include <string>
#include <vector>

namespace GroveTools {

// The game's sound effects, each at rest at both ends and peaking at the effects' level.
class EffectDesigns {
public:
    // -6 dBFS: loud enough over the music, with room for a few to overlap.
    static constexpr double PeakLevel = 0.5011872336272722;

    struct Effect {
        std::string Name; // the file name under Sounds/, without ".wav"
        Signal Sound;
    };

    static std::vector<Effect> All();

    // A two-note rising bell chime, a fifth apart.
    static Signal Merge();
    // A short bright tick.
    static Signal Coin();
    // A soft bubble whose pitch falls quickly.
    static Signal Pop();
    // Two quick clicks and a chime.
    static Signal Purchase();
    // Three rising horn notes, the last held, with sparkles above.
    static Signal Discover();

private:
    static Signal Finished(Signal sound, double fadeIn, double fadeOut);
};

} // namespace GroveTools
