#pragma once

#include "Tools/Sounds/SeededRandom.h"
#include "Tools/Sounds/Signal.h"

namespace GroveTools {

// The instruments: each note is a fresh Signal that starts and ends at rest, built from a few
// sine partials with their own envelopes (no samples from anywhere).
class NoteSynth {
public:
    // Equal temperament, A4 = MIDI 69 = 440 Hz.
    static double Frequency(double midiNote);

    // Struck metal: slightly stretched partials, the high ones dying first.
    static Signal Bell(double frequency, double seconds, double decay);
    // A soft plucked string: bright at the attack, mellow as it rings.
    static Signal Pluck(double frequency, double seconds);
    // Three gently detuned voices of few harmonics, swelling in and out.
    static Signal Pad(double frequency, double seconds, double attack, double release);
    // A round low tone that fades slowly.
    static Signal Bass(double frequency, double seconds);
    // A brass-like held note with a late, light vibrato.
    static Signal Horn(double frequency, double seconds);
    // A bubble: a sine whose pitch falls quickly from `from` towards `to`.
    static Signal Bubble(double from, double to, double seconds);
    // A dry tick: a short high tone over a breath of noise.
    static Signal Click(double frequency, double seconds, SeededRandom& random);

private:
    // Adds a sine of exponential decay (time constant `decay`, none when 0) after a raised-cosine
    // attack; partials above the audible band are left out.
    static void AddPartial(Signal& note, double frequency, double amplitude, double decay, double attack,
                           double phase = 0);
};

} // namespace GroveTools
