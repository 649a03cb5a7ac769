/*
 * Builds five short sound effects out of synthesised bells, horns, clicks and a bubble. Each
 * design lays its notes into a clip or takes a single synthesised one, then passes it through
 * Finished for its edge fades and the shared peak level; All gathers the results under their
 * names. Notes are written as MIDI numbers and start times in seconds, which Note and At turn into
 * frequencies and sample positions.
 */
#include "Tools/Sounds/EffectDesigns.h"

#include "Tools/Sounds/NoteSynth.h"
#include "Tools/Sounds/SeededRandom.h"

#include <array>

namespace GroveTools {

namespace {

// Adding a half before the cast rounds to the nearest sample; the time must not be negative.
std::size_t At(double seconds) {
    return static_cast<std::size_t>(seconds * Signal::Rate + 0.5);
}

double Note(double midi) {
    return NoteSynth::Frequency(midi);
}

} // namespace

std::vector<EffectDesigns::Effect> EffectDesigns::All() {
    std::vector<Effect> effects;
    effects.push_back({"Merge", Merge()});
    effects.push_back({"Coin", Coin()});
    effects.push_back({"Pop", Pop()});
    effects.push_back({"Purchase", Purchase()});
    effects.push_back({"Discover", Discover()});
    return effects;
}

// The fades come first, so that the peak is measured on what they leave. The sound must not be
// silent, as its peak is the divisor.
Signal EffectDesigns::Finished(Signal sound, double fadeIn, double fadeOut) {
    sound.FadeEdges(fadeIn, fadeOut);
    sound.Scale(PeakLevel / sound.Peak());
    return sound;
}

Signal EffectDesigns::Merge() {
    Signal sound = Signal::OfSeconds(0.35);
    sound.Mix(NoteSynth::Bell(Note(79), 0.35, 0.16), 0);             // G5
    // The start of 0.11 and the bell's 0.24 add up to the clip's 0.35; change them together.
    sound.Mix(NoteSynth::Bell(Note(86), 0.24, 0.14), At(0.11), 1.1); // D6, a fifth above
    return Finished(std::move(sound), 0.002, 0.05);
}

Signal EffectDesigns::Coin() {
    Signal sound = Signal::OfSeconds(0.06);
    sound.Mix(NoteSynth::Bell(Note(100), 0.06, 0.018), 0);               // E7
    sound.Mix(NoteSynth::Bell(Note(107), 0.045, 0.012), At(0.012), 0.7); // B7
    return Finished(std::move(sound), 0.001, 0.015);
}

Signal EffectDesigns::Pop() {
    return Finished(NoteSynth::Bubble(Note(82), Note(62), 0.08), 0.0015, 0.02); // A#5 falling to D4
}

Signal EffectDesigns::Purchase() {
    SeededRandom random(0x50'55'52'43ull);
    Signal sound = Signal::OfSeconds(0.6);
    sound.Mix(NoteSynth::Click(2200, 0.02, random), 0, 1.8);
    sound.Mix(NoteSynth::Click(2600, 0.02, random), At(0.07), 1.8);
    sound.Mix(NoteSynth::Bell(Note(84), 0.45, 0.22), At(0.15));     // C6
    sound.Mix(NoteSynth::Bell(Note(91), 0.42, 0.2), At(0.18), 0.7); // G6
    return Finished(std::move(sound), 0.001, 0.1);
}

Signal EffectDesigns::Discover() {
    Signal sound = Signal::OfSeconds(1.2);
    // G4, C5, then E5 held over a soft C5 and G5: a rising C major call.
    sound.Mix(NoteSynth::Horn(Note(67), 0.2), 0, 0.8);
    sound.Mix(NoteSynth::Horn(Note(72), 0.2), At(0.16), 0.85);
    sound.Mix(NoteSynth::Horn(Note(76), 0.88), At(0.32));
    sound.Mix(NoteSynth::Horn(Note(72), 0.86), At(0.34), 0.35);
    sound.Mix(NoteSynth::Horn(Note(79), 0.84), At(0.36), 0.3);
    // Sparkles: little high bells on the notes of the pentatonic scale, scattered over the held chord.
    static constexpr std::array<int, 10> Sparkles{96, 98, 100, 103, 105, 108, 110, 112, 115, 117};
    SeededRandom random(0x44'49'53'43ull);
    for (int i = 0; i < 14; ++i) {
        // The random shift of at most 0.03 is smaller than the step of 0.055, so the sparkles stay
        // in order, at least 0.025 s apart.
        const double start = 0.32 + 0.055 * i + random.Between(0.0, 0.03);
        const double midi =
            Sparkles[static_cast<std::size_t>(random.Index(static_cast<int>(Sparkles.size())))];
        // Each sparkle draws its start, note and level in that order; an added or moved draw
        // changes the ones after it.
        sound.Mix(NoteSynth::Bell(Note(midi), 0.2, 0.05), At(start), random.Between(0.12, 0.22));
    }
    return Finished(std::move(sound), 0.002, 0.2);
}

} // namespace GroveTools
