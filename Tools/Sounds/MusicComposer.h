#pragma once

#include "Tools/Sounds/SeededRandom.h"
#include "Tools/Sounds/Signal.h"

#include <cstdint>
#include <string>
#include <vector>

namespace GroveTools {

// The calm music loops: pads holding a chord for two bars each, a soft bass, and a plucked
// pentatonic melody with a light echo. Everything is written around a circle of the loop's
// length, so that what rings past the end sounds again at the start and the loop joins seamlessly;
// the finished track then fades in and out, since the game plays it once and pauses before the next.
class MusicComposer {
public:
    struct Style {
        std::string Name;
        std::uint64_t Seed;
        int KeyRoot; // MIDI note of the key's root, near the melody's lowest note
        double BeatsPerMinute;
        int Bars;                             // of 4 beats; a whole number of chord cycles
        std::vector<int> Scale;               // the pentatonic degrees, in semitones above the root
        std::vector<std::vector<int>> Chords; // semitones above the root, one chord for two bars
        bool Arpeggio;                        // soft bells on the chord's notes in eighths
        double MelodyDensity;                 // 0..1, how many of the rhythm's slots sound
    };

    static std::vector<Style> Playlist();

    explicit MusicComposer(const Style& style);
    Signal Compose();

private:
    struct Note {
        double Beat;
        double Beats;
        int Midi;
    };

    std::size_t FrameOf(double beat) const;
    double Seconds(double beats) const { return beats * 60.0 / _style.BeatsPerMinute; }
    const std::vector<int>& ChordOfBar(int bar) const;
    bool InChord(int midi, int bar) const;

    void AddPads(Signal& music) const;
    void AddBass(Signal& music) const;
    void AddArpeggio(Signal& music) const;
    Signal Melody();
    // Four bars of melody from `firstBar` on, a random walk on the scale that lands on the chord.
    std::vector<Note> Phrase(int firstBar, SeededRandom& random) const;
    // Repeats of the sound `delay` beats later, each `feedback` as loud, around the circle.
    void AddEcho(Signal& sound, double delayBeats, double feedback) const;

    Style _style;
    std::vector<int> _melodyNotes;
    std::size_t _frames;
};

} // namespace GroveTools
