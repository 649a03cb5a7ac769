#pragma once

#include <cstdint>

namespace GroveTools {

// A small seeded generator (splitmix64) with its own mapping to numbers, so that the generated
// sounds come out the same with every standard library.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : _state(seed) {}

    std::uint64_t Next();
    // In [0, 1), from the top 53 bits.
    double Uniform();
    // In [low, high).
    double Between(double low, double high);
    // In [0, count); count > 0.
    int Index(int count);

private:
    std::uint64_t _state;
};

} // namespace GroveTools
