/*
 * Measures a clip's loudness by filtering a copy through two second-order sections, then averaging
 * the power of overlapping blocks in two gating passes. The second pass takes its threshold from
 * the first one's result. The plain RMS level skips both filters and gates and shares only the
 * mean square.
 */
#include "Tools/Sounds/LoudnessMeter.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace GroveTools {

namespace {

struct Biquad {
    double B0, B1, B2, A1, A2;

    // Works in place, so the input is held in x before sound[i] is overwritten. The history starts
    // at zero on each call, so nothing carries over from one clip to the next.
    void Run(Signal& sound) const {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (std::size_t i = 0; i < sound.Size(); ++i) {
            const double x = sound[i];
            const double y = B0 * x + B1 * x1 + B2 * x2 - A1 * y1 - A2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            sound[i] = y;
        }
    }
};

// The two stages of the K-weighting, from their analogue prototypes at any rate: a shelf that lifts
// the highs by about 4 dB (the head), and a high-pass at about 38 Hz.
Biquad HighShelf(double rate) {
    const double k = std::tan(std::numbers::pi * 1681.974450955533 / rate);
    const double q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    // Dividing by a0 fixes the leading feedback term at 1, which is why Biquad stores no A0. The
    // gain comes to 1 at 0 Hz and to vh, about 1.58, at half the rate.
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad HighPass(double rate) {
    const double k = std::tan(std::numbers::pi * 38.13547087602444 / rate);
    const double q = 0.5003270373238773;
    const double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

double MeanSquare(const Signal& sound, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) {
        sum += sound[i] * sound[i];
    }
    return to > from ? sum / static_cast<double>(to - from) : 0.0;
}

double LoudnessOf(double meanSquare) {
    return -0.691 + 10.0 * std::log10(meanSquare);
}

} // namespace

Signal LoudnessMeter::KWeighted(const Signal& sound) {
    Signal weighted = sound;
    HighShelf(Signal::Rate).Run(weighted);
    HighPass(Signal::Rate).Run(weighted);
    return weighted;
}

double LoudnessMeter::Loudness(const Signal& sound) {
    const Signal weighted = KWeighted(sound);
    const std::size_t block = Signal::Rate * 4 / 10;
    const std::size_t hop = block / 4;
    if (weighted.Size() < block) {
        return LoudnessOf(MeanSquare(weighted, 0, weighted.Size()));
    }
    std::vector<double> blocks;
    for (std::size_t from = 0; from + block <= weighted.Size(); from += hop) {
        blocks.push_back(MeanSquare(weighted, from, from + block));
    }
    // The absolute gate drops silence; the relative gate drops what is 10 LU below the rest.
    const auto gatedMean = [&](double threshold) {
        double sum = 0;
        int count = 0;
        for (double power : blocks) {
            // Digital silence comes out as minus infinity and fails the first gate.
            if (LoudnessOf(power) > threshold) {
                sum += power;
                ++count;
            }
        }
        return count > 0 ? sum / count : 0.0;
    };
    // With equally many blocks at -20 and -40 LUFS the first pass gives about -23, so the gate
    // sits at -33 and the second pass averages the -20 blocks alone.
    const double relativeGate = LoudnessOf(gatedMean(-70.0)) - 10.0;
    return LoudnessOf(gatedMean(relativeGate));
}

double LoudnessMeter::RmsLevel(const Signal& sound) {
    return 10.0 * std::log10(MeanSquare(sound, 0, sound.Size()));
}

double LoudnessMeter::Decibels(double amplitude) {
    return 20.0 * std::log10(amplitude);
}

} // namespace GroveTools
