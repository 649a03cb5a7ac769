#include "Tools/Sounds/MusicComposer.h"

#include "Tools/Sounds/NoteSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace GroveTools {

namespace {

constexpr int BeatsPerBar = 4;
constexpr int BarsPerChord = 2;
constexpr int BarsPerPhrase = 4;
// The game plays each track once, with silence between: it swells in over its first two beats and
// fades away over its last two bars, so that it never starts mid-sound nor stops on one.
constexpr double FadeInBeats = 2;
constexpr double FadeOutBeats = 2 * BeatsPerBar;

// Rhythms of one bar in eighths: the slots that may sound.
constexpr std::array<std::array<bool, 8>, 6> Rhythms{{
    {true, false, true, false, true, false, false, false},
    {true, false, false, true, false, false, true, false},
    {true, false, true, true, false, false, true, false},
    {false, false, true, false, true, false, true, false},
    {true, false, false, false, true, false, false, false},
    {true, true, false, false, true, false, true, false},
}};

} // namespace

std::vector<MusicComposer::Style> MusicComposer::Playlist() {
    const std::vector<int> major{0, 2, 4, 7, 9};
    const std::vector<int> minor{0, 3, 5, 7, 10};
    return {
        // Every chord keeps to the scale's five notes, as the tune does, so that nothing ever clashes.
        // C: C add9, A minor 7, D G A C, G sus4.
        {"Music_A",
         0xA11CE5ull,
         60,
         90,
         32,
         major,
         {{0, 4, 7, 14}, {-3, 0, 4, 7}, {2, 7, 9, 12}, {-5, 0, 2, 7}},
         false,
         0.8},
        // A minor: A minor 7, C6, D G A C, G sus4.
        {"Music_B",
         0xB0B0CAFEull,
         57,
         84,
         24,
         minor,
         {{0, 3, 7, 10}, {3, 7, 10, 12}, {5, 10, 12, 15}, {-2, 3, 5, 10}},
         true,
         0.6},
        // F: D minor 7, G sus4, F, C sus2.
        {"Music_C",
         0xC0FFEEull,
         65,
         80,
         24,
         major,
         {{-3, 0, 4, 7}, {2, 7, 9, 14}, {0, 4, 7, 12}, {-5, -3, 2, 7}},
         false,
         0.7},
    };
}

MusicComposer::MusicComposer(const Style& style)
    : _style(style),
      _frames(static_cast<std::size_t>(std::lround(Seconds(style.Bars * BeatsPerBar) * Signal::Rate))) {
    for (int octave = 0; octave < 2; ++octave) {
        for (int degree : _style.Scale) {
            _melodyNotes.push_back(_style.KeyRoot + 12 * octave + degree);
        }
    }
    _melodyNotes.push_back(_style.KeyRoot + 24);
}

std::size_t MusicComposer::FrameOf(double beat) const {
    return static_cast<std::size_t>(std::lround(Seconds(beat) * Signal::Rate)) % _frames;
}

const std::vector<int>& MusicComposer::ChordOfBar(int bar) const {
    const auto chords = _style.Chords.size();
    return _style.Chords[static_cast<std::size_t>(bar / BarsPerChord) % chords];
}

bool MusicComposer::InChord(int midi, int bar) const {
    const auto& chord = ChordOfBar(bar);
    return std::any_of(chord.begin(), chord.end(),
                       [&](int offset) { return ((midi - _style.KeyRoot - offset) % 12 + 12) % 12 == 0; });
}

Signal MusicComposer::Compose() {
    Signal music(_frames);
    AddPads(music);
    AddBass(music);
    if (_style.Arpeggio) {
        AddArpeggio(music);
    }
    music.Mix(Melody(), 0, 1.0, true);
    music.FadeEdges(Seconds(FadeInBeats), Seconds(FadeOutBeats));
    return music;
}

void MusicComposer::AddPads(Signal& music) const {
    const double chordBeats = BarsPerChord * BeatsPerBar;
    for (int bar = 0; bar < _style.Bars; bar += BarsPerChord) {
        // Each chord swells in over the last one's fading and rings a beat and a half past its end.
        const double start = bar * BeatsPerBar - 0.5;
        for (int offset : ChordOfBar(bar)) {
            const double frequency = NoteSynth::Frequency(_style.KeyRoot - 12 + offset);
            Signal pad = NoteSynth::Pad(frequency, Seconds(chordBeats + 2.0), Seconds(1.5), Seconds(2.0));
            music.Mix(pad, FrameOf(start + _style.Bars * BeatsPerBar), 0.07, true);
        }
    }
}

void MusicComposer::AddBass(Signal& music) const {
    for (int bar = 0; bar < _style.Bars; ++bar) {
        const auto& chord = ChordOfBar(bar);
        int midi = _style.KeyRoot - 24 + chord.front();
        // The second bar of a chord moves to its fifth, when it has one, for a gentle walk.
        if (bar % BarsPerChord == 1 && chord.size() > 2) {
            midi = _style.KeyRoot - 24 + chord[2];
        }
        while (midi < 36) {
            midi += 12;
        }
        music.Mix(NoteSynth::Bass(NoteSynth::Frequency(midi), Seconds(3.8)), FrameOf(bar * BeatsPerBar), 0.12,
                  true);
    }
}

void MusicComposer::AddArpeggio(Signal& music) const {
    for (int bar = 0; bar < _style.Bars; ++bar) {
        const auto& chord = ChordOfBar(bar);
        for (int eighth = 0; eighth < 8; ++eighth) {
            const int offset = chord[static_cast<std::size_t>(eighth) % chord.size()];
            const double frequency = NoteSynth::Frequency(_style.KeyRoot + 12 + offset);
            const double gain = eighth % 2 == 0 ? 0.05 : 0.035;
            music.Mix(NoteSynth::Bell(frequency, Seconds(1.5), Seconds(0.6)),
                      FrameOf(bar * BeatsPerBar + eighth * 0.5), gain, true);
        }
    }
}

Signal MusicComposer::Melody() {
    SeededRandom random(_style.Seed);
    // Two versions of each half of the chord cycle, so that the tune returns but not exactly.
    const int cycleBars = static_cast<int>(_style.Chords.size()) * BarsPerChord;
    std::vector<std::vector<Note>> phrases;
    for (int version = 0; version < 2; ++version) {
        for (int firstBar = 0; firstBar < cycleBars; firstBar += BarsPerPhrase) {
            phrases.push_back(Phrase(firstBar, random));
        }
    }
    const auto phrasesPerCycle = static_cast<std::size_t>(cycleBars / BarsPerPhrase);

    Signal plucks(_frames);
    for (int cycle = 0; cycle * cycleBars < _style.Bars; ++cycle) {
        for (std::size_t half = 0; half < phrasesPerCycle; ++half) {
            const std::size_t version = (static_cast<std::size_t>(cycle) + half) % 2;
            for (const Note& note : phrases[version * phrasesPerCycle + half]) {
                const double beat = cycle * cycleBars * BeatsPerBar + note.Beat;
                const Signal sound = NoteSynth::Pluck(NoteSynth::Frequency(note.Midi),
                                                      Seconds(std::max(note.Beats, 1.5) + 0.5));
                plucks.Mix(sound, FrameOf(beat), 0.17, true);
            }
        }
    }
    AddEcho(plucks, 0.75, 0.3);
    return plucks;
}

std::vector<MusicComposer::Note> MusicComposer::Phrase(int firstBar, SeededRandom& random) const {
    std::vector<Note> notes;
    auto index = static_cast<int>(_melodyNotes.size() / 2);
    for (int bar = firstBar; bar < firstBar + BarsPerPhrase; ++bar) {
        const bool lastBar = bar == firstBar + BarsPerPhrase - 1;
        const auto& rhythm =
            lastBar ? Rhythms[4] : Rhythms[static_cast<std::size_t>(random.Index(Rhythms.size()))];
        for (int slot = 0; slot < 8; ++slot) {
            if (!rhythm[static_cast<std::size_t>(slot)] ||
                (slot > 0 && random.Uniform() > _style.MelodyDensity)) {
                continue;
            }
            // Mostly small steps; a leap of three now and then.
            static constexpr std::array<int, 8> Steps{-1, 1, -1, 1, -2, 2, 0, 3};
            index += Steps[static_cast<std::size_t>(random.Index(Steps.size()))];
            index = std::clamp(index, 0, static_cast<int>(_melodyNotes.size()) - 1);
            // On the bar's downbeat the tune lands on a note of the chord.
            if (slot == 0) {
                for (int reach = 0; reach < 3 && !InChord(_melodyNotes[static_cast<std::size_t>(index)], bar);
                     ++reach) {
                    index += index + 1 < static_cast<int>(_melodyNotes.size()) ? 1 : -1;
                }
            }
            int length = 1;
            while (slot + length < 8 && !rhythm[static_cast<std::size_t>(slot + length)]) {
                ++length;
            }
            notes.push_back({bar * BeatsPerBar + slot * 0.5, length * 0.5,
                             _melodyNotes[static_cast<std::size_t>(index)]});
        }
    }
    return notes;
}

void MusicComposer::AddEcho(Signal& sound, double delayBeats, double feedback) const {
    const auto delay = static_cast<std::size_t>(std::lround(Seconds(delayBeats) * Signal::Rate));
    const Signal dry = sound;
    // Around the circle twice: the second pass hears the first one's tail from the loop's end.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < _frames; ++i) {
            sound[i] = dry[i] + feedback * sound[(i + _frames - delay) % _frames];
        }
    }
}

} // namespace GroveTools
