#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

namespace GroveTests {

// Stereo sound as a device wrote it (left and right interleaved, full scale ±1), and how strongly a
// tone sounds in a stretch of it. A Goertzel filter picks out one frequency; over a whole number of
// its periods, tones of other such frequencies add nothing.
class StereoMix {
public:
    static constexpr int Left = 0;
    static constexpr int Right = 1;

    explicit StereoMix(int sampleRate) : _sampleRate(sampleRate) {}

    int SampleRate() const { return _sampleRate; }
    double Seconds() const { return static_cast<double>(_samples.size() / 2) / _sampleRate; }
    std::vector<float>& Samples() { return _samples; }
    // Room for `frames` more frames at the end, for a device to write into.
    std::span<float> Grow(std::size_t frames) {
        const std::size_t old = _samples.size();
        _samples.resize(old + frames * 2);
        return std::span<float>(_samples).subspan(old);
    }

    // The amplitude of a sine of `frequency` on `channel` between the two times (seconds).
    double Amplitude(int channel, double frequency, double from, double to) const {
        const auto first = static_cast<std::size_t>(std::lround(from * _sampleRate));
        const auto last =
            std::min(static_cast<std::size_t>(std::lround(to * _sampleRate)), _samples.size() / 2);
        if (last <= first) {
            return 0;
        }
        const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / _sampleRate);
        double previous = 0;
        double beforeThat = 0;
        for (std::size_t i = first; i < last; ++i) {
            const double next =
                _samples[i * 2 + static_cast<std::size_t>(channel)] + coefficient * previous - beforeThat;
            beforeThat = previous;
            previous = next;
        }
        const double power =
            previous * previous + beforeThat * beforeThat - coefficient * previous * beforeThat;
        return 2 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(last - first);
    }
    // The loudest sample on either channel between the two times.
    double Peak(double from, double to) const {
        const auto first = static_cast<std::size_t>(std::lround(from * _sampleRate)) * 2;
        const auto last =
            std::min(static_cast<std::size_t>(std::lround(to * _sampleRate)) * 2, _samples.size());
        double peak = 0;
        for (std::size_t i = first; i < last; ++i) {
            peak = std::max(peak, static_cast<double>(std::abs(_samples[i])));
        }
        return peak;
    }

    // The time of the first sample from `from` on that is louder than `threshold` on either
    // channel; the mix's end when there is none.
    double Onset(double from, double threshold) const {
        for (auto i = static_cast<std::size_t>(std::lround(from * _sampleRate)) * 2; i < _samples.size();
             ++i) {
            if (std::abs(_samples[i]) > threshold) {
                return static_cast<double>(i / 2) / _sampleRate;
            }
        }
        return Seconds();
    }

private:
    int _sampleRate;
    std::vector<float> _samples;
};

// `seconds` of a sine of `frequency` at `amplitude` of full scale, as 16-bit samples of `channels`
// channels (the same on each).
inline std::vector<std::int16_t> SineSamples(double frequency, double seconds, double amplitude,
                                             int sampleRate, int channels = 1) {
    const auto frames = static_cast<std::size_t>(std::lround(seconds * sampleRate));
    std::vector<std::int16_t> samples;
    samples.reserve(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        const double value = amplitude * 32767 *
                             std::sin(2 * std::numbers::pi * frequency * static_cast<double>(i) / sampleRate);
        for (int c = 0; c < channels; ++c) {
            samples.push_back(static_cast<std::int16_t>(std::lround(value)));
        }
    }
    return samples;
}

} // namespace GroveTests
