/*
 * Synthesises single notes by summing sines into a buffer of zeros. Partials of steady pitch go
 * through AddPartial, which adds to what is already there; Horn and Bubble, whose pitch moves,
 * step a phase of their own instead. An attack ramp from zero opens each note, and a fade closes
 * it, except in Bubble, which relies on its decay. The partials' amplitudes can add up to more
 * than 1, so the level is left to whoever mixes the note.
 */
#include "Tools/Sounds/NoteSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace GroveTools {

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;
// Kept below half the sampling rate, 22050 Hz, above which a partial would fold back as a wrong,
// lower tone.
constexpr double HighestPartial = 18000.0;

double RaisedCosine(double x) {
    return 0.5 - 0.5 * std::cos(std::numbers::pi * std::clamp(x, 0.0, 1.0));
}

// The note's last `seconds` fade to silence, so that a cut note does not click.
void Release(Signal& note, double seconds) {
    note.FadeEdges(0, seconds);
}

} // namespace

double NoteSynth::Frequency(double midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

void NoteSynth::AddPartial(Signal& note, double frequency, double amplitude, double decay, double attack,
                           double phase) {
    if (frequency > HighestPartial) {
        return;
    }
    const double step = TwoPi * frequency / Signal::Rate;
    for (std::size_t i = 0; i < note.Size(); ++i) {
        const double t = static_cast<double>(i) / Signal::Rate;
        // The attack must be above 0, or the first frame divides 0 by 0. A decay of 0 holds the
        // level, which Pad needs for its sustained voices.
        const double envelope = RaisedCosine(t / attack) * (decay > 0 ? std::exp(-t / decay) : 1.0);
        note[i] += amplitude * envelope * std::sin(step * static_cast<double>(i) + phase);
    }
}

Signal NoteSynth::Bell(double frequency, double seconds, double decay) {
    static constexpr std::array<double, 6> Ratios{1.0, 2.0, 3.01, 4.17, 5.43, 6.8};
    static constexpr std::array<double, 6> Levels{1.0, 0.5, 0.28, 0.16, 0.09, 0.05};
    Signal note = Signal::OfSeconds(seconds);
    for (std::size_t k = 0; k < Ratios.size(); ++k) {
        // Partial k dies 1 + 0.8k times as fast: for a decay of 0.6 s the fundamental's time
        // constant is 0.6 s and the sixth partial's 0.12 s.
        AddPartial(note, frequency * Ratios[k], Levels[k], decay / (1.0 + 0.8 * static_cast<double>(k)),
                   0.0015);
    }
    // The cap of a quarter keeps the fade from swallowing a short note: one of 0.08 s fades over
    // 0.02 s.
    Release(note, std::min(0.03, seconds / 4));
    return note;
}

Signal NoteSynth::Pluck(double frequency, double seconds) {
    Signal note = Signal::OfSeconds(seconds);
    for (int n = 1; n <= 10; ++n) {
        // Partials go sharp with the square of their number, as on a stiff string: the tenth sits
        // at 10.4 times the frequency.
        const double stretch = 1.0 + 0.0004 * n * n;
        AddPartial(note, frequency * n * stretch, 1.0 / std::pow(n, 1.5), 0.9 / (1.0 + 0.7 * (n - 1)), 0.004);
    }
    Release(note, std::min(0.06, seconds / 4));
    return note;
}

Signal NoteSynth::Pad(double frequency, double seconds, double attack, double release) {
    static constexpr std::array<double, 3> Detune{-0.004, 0.0, 0.0035};
    static constexpr std::array<double, 3> Phases{0.0, 2.1, 4.2};
    Signal note = Signal::OfSeconds(seconds);
    for (std::size_t v = 0; v < Detune.size(); ++v) {
        for (int n = 1; n <= 5; ++n) {
            // The division by 3 shares the level among the voices. Multiplying the phase by n
            // shifts a voice's whole waveform in time, so the voices start apart but keep the same
            // shape.
            AddPartial(note, frequency * (1.0 + Detune[v]) * n, 1.0 / (n * n) / 3.0, 0, attack,
                       Phases[v] * n);
        }
    }
    // The swell out: the attack's curve the other way round.
    const auto fade = std::min(note.Size(), static_cast<std::size_t>(std::lround(release * Signal::Rate)));
    // Counts back from the last frame, which gets the factor 0. A fade of no frames skips the loop
    // and with it a division by zero.
    for (std::size_t i = 0; i < fade; ++i) {
        note[note.Size() - 1 - i] *= RaisedCosine(static_cast<double>(i) / static_cast<double>(fade));
    }
    return note;
}

Signal NoteSynth::Bass(double frequency, double seconds) {
    Signal note = Signal::OfSeconds(seconds);
    AddPartial(note, frequency, 1.0, 2.0, 0.015);
    AddPartial(note, 2 * frequency, 0.25, 1.0, 0.015);
    AddPartial(note, 3 * frequency, 0.08, 0.5, 0.015);
    Release(note, std::min(0.12, seconds / 4));
    return note;
}

Signal NoteSynth::Horn(double frequency, double seconds) {
    Signal note = Signal::OfSeconds(seconds);
    for (int n = 1; n <= 8; ++n) {
        const double level = 1.0 / std::pow(n, 1.2);
        // The vibrato comes in after the attack; its phase is integrated so the pitch moves smoothly.
        double phase = 0;
        for (std::size_t i = 0; i < note.Size(); ++i) {
            const double t = static_cast<double>(i) / Signal::Rate;
            // The pitch is steady until 0.15 s, then the swing grows to 0.4% at 0.35 s.
            const double depth = 0.004 * RaisedCosine((t - 0.15) / 0.2);
            const double f = frequency * n * (1.0 + depth * std::sin(TwoPi * 5.2 * t));
            if (f > HighestPartial) {
                break;
            }
            phase += TwoPi * f / Signal::Rate;
            const double envelope =
                RaisedCosine(t / (0.02 + 0.006 * n)) * (0.75 + 0.25 * std::exp(-t / 0.12));
            note[i] += level * envelope * std::sin(phase);
        }
    }
    Release(note, std::min(0.15, seconds / 3));
    return note;
}

Signal NoteSynth::Bubble(double from, double to, double seconds) {
    Signal note = Signal::OfSeconds(seconds);
    double phase = 0;
    for (std::size_t i = 0; i < note.Size(); ++i) {
        const double t = static_cast<double>(i) / Signal::Rate;
        // From 800 towards 300 Hz, the pitch is down to about 484 Hz after 18 ms.
        const double f = to + (from - to) * std::exp(-t / 0.018);
        phase += TwoPi * f / Signal::Rate;
        // This decay alone brings the bubble to rest, so the length matters: after 0.2 s the
        // envelope is at about 0.0008.
        const double envelope = RaisedCosine(t / 0.002) * std::exp(-t / 0.028);
        note[i] = envelope * (std::sin(phase) + 0.15 * std::sin(2 * phase));
    }
    return note;
}

Signal NoteSynth::Click(double frequency, double seconds, SeededRandom& random) {
    Signal note = Signal::OfSeconds(seconds);
    AddPartial(note, frequency, 1.0, 0.003, 0.0004);
    AddPartial(note, 2.7 * frequency, 0.4, 0.0015, 0.0004);
    // Noise through a one-pole low-pass: a soft tap rather than a hiss.
    double smoothed = 0;
    for (std::size_t i = 0; i < note.Size(); ++i) {
        const double t = static_cast<double>(i) / Signal::Rate;
        // One draw per frame: a click of 0.02 s moves the caller's generator on by 882 numbers, so
        // changing its length changes what is drawn after it.
        smoothed += 0.35 * (random.Between(-1.0, 1.0) - smoothed);
        note[i] += 0.5 * smoothed * RaisedCosine(t / 0.0004) * std::exp(-t / 0.002);
    }
    Release(note, seconds / 4);
    return note;
}

} // namespace GroveTools
