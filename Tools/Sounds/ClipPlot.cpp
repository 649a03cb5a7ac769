/*
 * Draws a sound as stacked panels in one picture, 720 pixels wide, and saves it as a PNG. The
 * constructor adds the waveform and the spectrum; AddEdges appends a third panel if called before
 * Write. A panel starts as plain background rows, and the drawing code then sets pixels by
 * absolute row, counted from the top that AddPanel returned. The sound is held by reference and
 * read again in AddEdges, so it must outlive that call, while Write needs only the pixels.
 */
#include "Tools/Sounds/ClipPlot.h"

#include "Platform/Render/PngWriter.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace GroveTools {

namespace {

constexpr int WaveHeight = 120;
constexpr int SpectrumHeight = 180;
constexpr int EdgesHeight = 120;
// Length taken on each side of the join: the panel spans 12 seconds, a sixtieth of a second per
// column.
constexpr double EdgesSeconds = 6.0;
constexpr double EdgeMarkSeconds = 0.05;
constexpr double EdgesFloorDecibels = -100.0;

// In place, radix 2; the size is a power of two.
void Fourier(std::vector<std::complex<double>>& values) {
    const std::size_t n = values.size();
    // Bit-reversed order, which the butterflies below need: j counts up with its carry running
    // from the top bit down. For n = 8, i = 1, 2, 3 gives j = 4, 2, 6. The test i < j keeps a pair
    // from being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(values[i], values[j]);
        }
    }
    // Merges pairs of half-length transforms until one covers all values. The result is not
    // scaled, so DrawSpectrum divides by the window's sum.
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const std::complex<double> turn =
            std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(length));
        for (std::size_t start = 0; start < n; start += length) {
            std::complex<double> w = 1;
            for (std::size_t k = 0; k < length / 2; ++k) {
                const auto even = values[start + k];
                const auto odd = values[start + k + length / 2] * w;
                values[start + k] = even + odd;
                values[start + k + length / 2] = even - odd;
                w *= turn;
            }
        }
    }
}

// Maps 1 to the panel's top row and -1 to its last, clamping beyond. In 120 rows, 0 gives 59.5,
// rounded to row 60.
int RowOf(double value, int top, int height) {
    const double y = top + (0.5 - 0.5 * std::clamp(value, -1.0, 1.0)) * (height - 1);
    return static_cast<int>(std::lround(y));
}

} // namespace

ClipPlot::ClipPlot(const Signal& sound) : _sound(sound) {
    DrawWaveform(AddPanel(WaveHeight, {250, 250, 245}), WaveHeight);
    DrawSpectrum(AddPanel(SpectrumHeight, {0, 0, 0}), SpectrumHeight);
}

// Keeps _rgba at exactly Width * _height * 4 bytes, which the bounds test in Put relies on.
int ClipPlot::AddPanel(int height, Colour background) {
    const int top = _height;
    _height += height;
    for (int i = 0; i < Width * height; ++i) {
        _rgba.insert(_rgba.end(), {background.R, background.G, background.B, 255});
    }
    return top;
}

void ClipPlot::Put(int x, int y, Colour colour) {
    if (x < 0 || x >= Width || y < 0 || y >= _height) {
        return;
    }
    const auto at = static_cast<std::size_t>(y * Width + x) * 4;
    _rgba[at] = colour.R;
    _rgba[at + 1] = colour.G;
    _rgba[at + 2] = colour.B;
}

void ClipPlot::VerticalLine(int x, int fromY, int toY, Colour colour) {
    for (int y = std::min(fromY, toY); y <= std::max(fromY, toY); ++y) {
        Put(x, y, colour);
    }
}

void ClipPlot::DrawWaveform(int top, int height) {
    const double guide = 0.5011872336272722;
    for (int x = 0; x < Width; ++x) {
        Put(x, RowOf(0, top, height), {200, 200, 200});
        Put(x, RowOf(guide, top, height), {230, 120, 120});
        Put(x, RowOf(-guide, top, height), {230, 120, 120});
    }
    const std::size_t size = _sound.Size();
    for (int x = 0; x < Width; ++x) {
        const std::size_t from = size * static_cast<std::size_t>(x) / Width;
        // Below 720 samples some ranges would be empty, so each column takes at least one sample;
        // the loop's bound by size covers an empty clip.
        const std::size_t to = std::max(from + 1, size * static_cast<std::size_t>(x + 1) / Width);
        // Starting from zero makes each column's line reach the centre line.
        double low = 0, high = 0;
        for (std::size_t i = from; i < std::min(to, size); ++i) {
            low = std::min(low, _sound[i]);
            high = std::max(high, _sound[i]);
        }
        VerticalLine(x, RowOf(high, top, height), RowOf(low, top, height), {40, 90, 160});
    }
}

void ClipPlot::DrawSpectrum(int top, int height) {
    const double lowest = std::log(40.0);
    const double highest = std::log(16000.0);
    // Short effects need a short window to show their attacks; music wants fine pitches.
    const std::size_t fftSize = _sound.Seconds() < 2.0 ? 512 : 2048;
    std::vector<std::complex<double>> bins(fftSize);
    for (int x = 0; x < Width; ++x) {
        const auto centre = static_cast<std::ptrdiff_t>(_sound.Size() * static_cast<std::size_t>(x) / Width);
        double windowSum = 0;
        for (std::size_t i = 0; i < fftSize; ++i) {
            const auto at =
                centre - static_cast<std::ptrdiff_t>(fftSize / 2) + static_cast<std::ptrdiff_t>(i);
            const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) /
                                                       static_cast<double>(fftSize));
            windowSum += window;
            // Samples beyond the clip's ends count as silence, yet their weights stay in
            // windowSum, so all columns share one scale.
            const bool inside = at >= 0 && at < static_cast<std::ptrdiff_t>(_sound.Size());
            bins[i] = inside ? window * _sound[static_cast<std::size_t>(at)] : 0.0;
        }
        Fourier(bins);
        for (int row = 0; row < height; ++row) {
            // Rows are spaced by equal ratios, from 16 kHz at the top to 40 Hz at the bottom, with
            // 800 Hz halfway.
            const double frequency = std::exp(highest - (highest - lowest) * row / (height - 1));
            const auto bin =
                std::min(fftSize / 2, static_cast<std::size_t>(std::lround(
                                          frequency * static_cast<double>(fftSize) / Signal::Rate)));
            // A full-scale sine reads 0 dB; the picture spans 90 dB below it.
            const double amplitude = 2 * std::abs(bins[bin]) / windowSum;
            // The floor of 1e-9 gives -180 dB instead of the logarithm of zero; Heat clamps it to
            // its darkest colour.
            const double decibels = 20 * std::log10(std::max(amplitude, 1e-9));
            Put(x, top + row, Heat((decibels + 90.0) / 90.0));
        }
    }
}

void ClipPlot::AddEdges() {
    const int top = AddPanel(EdgesHeight, {245, 250, 250});
    // 0 dB is the top row and -100 dB the last: -20 dB gives 0.2 * 119 = 23.8, so row 24.
    const auto rowOfDecibels = [&](double decibels) {
        const double fraction = std::clamp(-decibels / -EdgesFloorDecibels, 0.0, 1.0);
        return top + static_cast<int>(std::lround(fraction * (EdgesHeight - 1)));
    };
    for (double guide = -20; guide > EdgesFloorDecibels; guide -= 20) {
        for (int x = 0; x < Width; ++x) {
            Put(x, rowOfDecibels(guide), {215, 220, 220});
        }
    }
    // The join, and the 50 ms either side of it that must be quiet.
    const int mark = static_cast<int>(std::lround(EdgeMarkSeconds / (2 * EdgesSeconds) * Width));
    VerticalLine(Width / 2, top, top + EdgesHeight - 1, {230, 120, 120});
    VerticalLine(Width / 2 - mark, top, top + EdgesHeight - 1, {240, 200, 200});
    VerticalLine(Width / 2 + mark, top, top + EdgesHeight - 1, {240, 200, 200});

    // A clip shorter than six seconds appears whole on both sides.
    const auto half = std::min(_sound.Size(), static_cast<std::size_t>(EdgesSeconds * Signal::Rate));
    const std::size_t size = _sound.Size();
    // The clip's end comes first, then its start: index half is sample 0, and column 360 begins
    // there, at the join's line.
    const auto heardAt = [&](std::size_t i) { return i < half ? _sound[size - half + i] : _sound[i - half]; };
    const std::size_t joined = 2 * half;
    // No row yet: the first column draws one pixel, and later ones reach back to the previous row
    // for an unbroken curve.
    int lastRow = -1;
    for (int x = 0; x < Width; ++x) {
        const std::size_t from = joined * static_cast<std::size_t>(x) / Width;
        const std::size_t to = std::max(from + 1, joined * static_cast<std::size_t>(x + 1) / Width);
        double power = 0;
        for (std::size_t i = from; i < to; ++i) {
            power += heardAt(i) * heardAt(i);
        }
        const double rms = std::sqrt(power / static_cast<double>(to - from));
        const int row = rowOfDecibels(20 * std::log10(std::max(rms, 1e-9)));
        VerticalLine(x, lastRow < 0 ? row : lastRow, row, {40, 90, 160});
        lastRow = row;
    }
}

// Blends dark blue to magenta to yellow, with magenta at 0.5; a level of 0.25 gives (100, 20, 80).
ClipPlot::Colour ClipPlot::Heat(double level) {
    const double t = std::clamp(level, 0.0, 1.0);
    const auto channel = [&](double a, double b, double c) {
        const double value = t < 0.5 ? a + (b - a) * t * 2 : b + (c - b) * (t - 0.5) * 2;
        return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
    };
    return {channel(0, 200, 255), channel(0, 40, 240), channel(20, 140, 80)};
}

void ClipPlot::Write(const std::filesystem::path& file) const {
    Platform::PngWriter::Write(file, Width, _height, _rgba);
}

} // namespace GroveTools
