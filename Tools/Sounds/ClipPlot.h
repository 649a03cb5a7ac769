#pragma once

#include "Tools/Sounds/Signal.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace GroveTools {

// A picture of a clip, to judge it by eye: its waveform (with the -6 dBFS lines), its spectrum over
// time (40 Hz to 16 kHz, log scale), and for music its level (0 to -100 dBFS, lines every 20 dB)
// over its last and first 6 seconds joined, as the end of one track and the start of the next.
class ClipPlot {
public:
    static constexpr int Width = 720;

    explicit ClipPlot(const Signal& sound);
    void AddEdges();
    // Raises std::runtime_error naming the file when it cannot be written.
    void Write(const std::filesystem::path& file) const;

private:
    struct Colour {
        std::uint8_t R, G, B;
    };

    int AddPanel(int height, Colour background);
    void Put(int x, int y, Colour colour);
    void VerticalLine(int x, int fromY, int toY, Colour colour);
    void DrawWaveform(int top, int height);
    void DrawSpectrum(int top, int height);
    static Colour Heat(double level);

    const Signal& _sound;
    int _height = 0;
    std::vector<std::uint8_t> _rgba;
};

} // namespace GroveTools
