#pragma once

#include "Tools/Sounds/Signal.h"

namespace GroveTools {

// Loudness as broadcast meters weigh it (K-weighting, LUFS; gated in 400 ms blocks), and plain levels.
class LoudnessMeter {
public:
    // Integrated loudness in LUFS; a clip shorter than one block is measured as one block.
    static double Loudness(const Signal& sound);
    // Root mean square in dBFS (a full-scale sine is -3 dB).
    static double RmsLevel(const Signal& sound);
    static double Decibels(double amplitude);

private:
    static Signal KWeighted(const Signal& sound);
};

} // namespace GroveTools
