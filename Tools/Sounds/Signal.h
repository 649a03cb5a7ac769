#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace GroveTools {

// Mono sound at the game's rate, full scale ±1, as the generator builds it up.
class Signal {
public:
    static constexpr int Rate = 44100;

    explicit Signal(std::size_t frames) : _samples(frames, 0.0) {}
    static Signal OfSeconds(double seconds);

    std::size_t Size() const { return _samples.size(); }
    double Seconds() const { return static_cast<double>(_samples.size()) / Rate; }
    double& operator[](std::size_t i) { return _samples[i]; }
    double operator[](std::size_t i) const { return _samples[i]; }
    const std::vector<double>& Samples() const { return _samples; }

    // Adds `other` scaled by `gain` from frame `at` on; what lies past the end is dropped, or with
    // `wrap` added again from the start (a loop whose end runs into its beginning).
    void Mix(const Signal& other, std::size_t at, double gain = 1.0, bool wrap = false);
    void Scale(double gain);
    double Peak() const;
    // Raised-cosine fades over the first and last `seconds`, so that the clip starts and ends at rest.
    void FadeEdges(double fadeIn, double fadeOut);
    // Rounded to 16 bits, clipped at full scale.
    std::vector<std::int16_t> ToPcm16() const;

private:
    std::vector<double> _samples;
};

} // namespace GroveTools
