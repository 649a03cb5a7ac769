#pragma once

#include <array>
#include <cstddef>
#include <glm/vec4.hpp>
#include <span>
#include <stdexcept>

namespace Platform {

// A value that changes over a particle's life, t from 0 (born) to 1 (dead): up to MaxKeys keys,
// linear between them and held flat before the first and after the last. The keys live inline,
// so evaluating and copying never touch the heap.
template <class T>
class Gradient {
public:
    static constexpr std::size_t MaxKeys = 8;

    struct Key {
        float Time = 0.0f;
        T Value{};
    };

    // One key: the same value all life long.
    explicit Gradient(const T& constant) { AddKey(0.0f, constant); }

    // Keys come in order of time, within [0, 1]; raises std::invalid_argument otherwise or when full.
    void AddKey(float time, const T& value) {
        if (_count == MaxKeys) {
            throw std::invalid_argument("a gradient holds at most 8 keys");
        }
        if (!(time >= 0.0f && time <= 1.0f) || (_count > 0 && time < _keys[_count - 1].Time)) {
            throw std::invalid_argument("gradient keys lie in [0, 1] in order of time");
        }
        _keys[_count++] = Key{time, value};
    }

    void Clear() { _count = 0; }

    std::span<const Key> Keys() const { return {_keys.data(), _count}; }

    T Evaluate(float t) const {
        if (_count == 0) {
            return T{};
        }
        if (t <= _keys[0].Time) {
            return _keys[0].Value;
        }
        for (std::size_t i = 1; i < _count; ++i) {
            const Key& next = _keys[i];
            if (t <= next.Time) {
                const Key& previous = _keys[i - 1];
                const float span = next.Time - previous.Time;
                // Two keys at one time make a step: the later one holds from there on.
                const float f = span > 0.0f ? (t - previous.Time) / span : 1.0f;
                return previous.Value + (next.Value - previous.Value) * f;
            }
        }
        return _keys[_count - 1].Value;
    }

private:
    std::array<Key, MaxKeys> _keys{};
    std::size_t _count = 0;
};

using FloatGradient = Gradient<float>;
using ColourGradient = Gradient<glm::vec4>;

} // namespace Platform
