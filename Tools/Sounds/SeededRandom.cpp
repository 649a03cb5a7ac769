#include "Tools/Sounds/SeededRandom.h"

namespace GroveTools {

std::uint64_t SeededRandom::Next() {
    _state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = _state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double SeededRandom::Uniform() {
    return static_cast<double>(Next() >> 11) * 0x1.0p-53;
}

double SeededRandom::Between(double low, double high) {
    return low + (high - low) * Uniform();
}

int SeededRandom::Index(int count) {
    // Multiply-shift instead of a modulo: no bias worth hearing, and no division.
    return static_cast<int>((Next() >> 32) * static_cast<std::uint64_t>(count) >> 32);
}

} // namespace GroveTools
