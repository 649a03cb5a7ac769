/*
 * Holds clips as doubles, so that sums may pass full scale while sounds are mixed and scaled, and
 * limits them only on conversion to 16 bits. Lengths in seconds are rounded to whole frames.
 */
#include "Tools/Sounds/Signal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace GroveTools {

Signal Signal::OfSeconds(double seconds) {
    return Signal(static_cast<std::size_t>(std::lround(seconds * Rate)));
}

void Signal::Mix(const Signal& other, std::size_t at, double gain, bool wrap) {
    const std::size_t size = _samples.size();
    if (size == 0) {
        return;
    }
    for (std::size_t i = 0; i < other.Size(); ++i) {
        std::size_t target = at + i;
        if (target >= size) {
            if (!wrap) {
                return;
            }
            // The modulo also covers a sound longer than the loop: frame 250 on a loop of 100
            // lands on 50.
            target %= size;
        }
        _samples[target] += gain * other[i];
    }
}

void Signal::Scale(double gain) {
    for (double& sample : _samples) {
        sample *= gain;
    }
}

double Signal::Peak() const {
    double peak = 0;
    for (double sample : _samples) {
        peak = std::max(peak, std::abs(sample));
    }
    return peak;
}

void Signal::FadeEdges(double fadeIn, double fadeOut) {
    const auto ramp = [](double x) { return 0.5 - 0.5 * std::cos(std::numbers::pi * x); };
    const auto in = std::min(_samples.size(), static_cast<std::size_t>(std::lround(fadeIn * Rate)));
    const auto out = std::min(_samples.size(), static_cast<std::size_t>(std::lround(fadeOut * Rate)));
    for (std::size_t i = 0; i < in; ++i) {
        // The outermost frame gets the factor 0. Where the two fades overlap in a short clip,
        // their factors multiply.
        _samples[i] *= ramp(static_cast<double>(i) / static_cast<double>(in));
    }
    for (std::size_t i = 0; i < out; ++i) {
        _samples[_samples.size() - 1 - i] *= ramp(static_cast<double>(i) / static_cast<double>(out));
    }
}

std::vector<std::int16_t> Signal::ToPcm16() const {
    std::vector<std::int16_t> pcm;
    pcm.reserve(_samples.size());
    for (double sample : _samples) {
        // Clamped before the cast, because converting an out-of-range double is undefined. 1.0
        // gives 32767 and -1.2 gives -32767, so -32768 does not occur.
        const double scaled = std::clamp(std::round(sample * 32767.0), -32767.0, 32767.0);
        pcm.push_back(static_cast<std::int16_t>(scaled));
    }
    return pcm;
}

} // namespace GroveTools
