#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <utility>
#include <vector>

// In-place shuffles with a generator of their own, apart from the engine's: Fisher-Yates from the
// end, one draw per step, so a list of n elements takes n - 1 draws (none for 0 or 1 element).
class RandomExtensions {
public:
    RandomExtensions() = delete;

    // Made once with the standard default seed.
    static inline std::mt19937 Rand{};

    // Through the list's indexer, so that std::vector<bool> shuffles too.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        ShuffleIndexed(list);
    }

    template <class T, std::size_t N>
    static void Shuffle(std::array<T, N>& array) {
        ShuffleIndexed(array);
    }

    template <class T>
    static void Shuffle(std::span<T> array) {
        ShuffleIndexed(array);
    }

private:
    template <class Indexed>
    static void ShuffleIndexed(Indexed& elements) {
        std::size_t n = elements.size();
        while (n > 1) {
            const std::size_t k = NextBelow(n);
            --n;
            using std::swap;
            swap(elements[n], elements[k]);
        }
    }

    // Uniform in [0, bound), bound below 2^32. Lemire's multiply-and-reject keeps it unbiased and the
    // same with every standard library (std::uniform_int_distribution is not).
    static std::size_t NextBelow(std::size_t bound) {
        const std::uint64_t span = bound;
        const std::uint64_t threshold = (0x1'0000'0000ull - span) % span;
        std::uint64_t product;
        do {
            product = static_cast<std::uint64_t>(static_cast<std::uint32_t>(Rand())) * span;
        } while ((product & 0xFFFF'FFFFull) < threshold);
        return static_cast<std::size_t>(product >> 32);
    }
};
