#pragma once

#include <cstdint>
#include <random>

namespace Platform {

// The engine's random number generator. The raw engine (mt19937) is fixed by the standard; the
// mapping to ranges is our own, so one seed gives the same game with every compiler.
class Random {
public:
    explicit Random(std::uint32_t seed = std::mt19937::default_seed) : _engine(seed) {}

    void Seed(std::uint32_t seed) { _engine.seed(seed); }

    // Uniform in [min, max], both ends included (in either order).
    float Range(float min, float max);
    // Uniform in [min, max); gives min when the range is empty.
    int Range(int min, int max);
    // Uniform in [0, 1], both ends included.
    float Value();

    std::uint32_t NextRaw() { return static_cast<std::uint32_t>(_engine()); }

private:
    std::mt19937 _engine;
};

} // namespace Platform
