#include "Platform/Core/Random.h"

namespace Platform {

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps: every float step of [0, 1] at that resolution, 1 included.
    const std::uint32_t bits = NextRaw() >> 8;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float min, float max) {
    const float value = min + (max - min) * Value();
    // Rounding of the product may step a hair past the far end; the ends may come in either order.
    const float low = min < max ? min : max;
    const float high = min < max ? max : min;
    return value < low ? low : (value > high ? high : value);
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // Lemire's multiply-and-reject: unbiased and the same on every platform.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    const std::uint64_t threshold = (0x1'0000'0000ull - span) % span;
    std::uint64_t product;
    do {
        product = static_cast<std::uint64_t>(NextRaw()) * span;
    } while ((product & 0xFFFF'FFFFull) < threshold);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(product >> 32));
}

} // namespace Platform
