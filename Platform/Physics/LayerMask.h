/*
 * Packs 32 layer flags into one unsigned word. With and Without return a new mask and leave the
 * old one alone. Single layers go through BitOf, which raises for a number outside 0..31.
 */
#pragma once

#include <cstdint>
#include <stdexcept>

namespace Platform {

// A set of collider layers (0..31), so that trees can touch trees without touching the ground.
class LayerMask {
public:
    static constexpr int LayerCount = 32;

    constexpr LayerMask() = default;
    static constexpr LayerMask Everything() { return LayerMask(~std::uint32_t{0}); }
    static constexpr LayerMask Nothing() { return LayerMask(0); }
    // Bit n stands for layer n.
    static constexpr LayerMask FromBits(std::uint32_t bits) { return LayerMask(bits); }
    // Raises std::invalid_argument outside 0..31.
    static constexpr LayerMask Only(int layer) { return LayerMask(BitOf(layer)); }

    constexpr LayerMask With(int layer) const { return LayerMask(_bits | BitOf(layer)); }
    // From the bits 0110, Without(1) leaves 0100; taking out a layer that is not in the set
    // changes nothing.
    constexpr LayerMask Without(int layer) const { return LayerMask(_bits & ~BitOf(layer)); }
    // The range test comes first, so a number outside 0..31 answers false where BitOf would raise.
    constexpr bool Contains(int layer) const { return IsLayer(layer) && (_bits & BitOf(layer)) != 0; }
    constexpr std::uint32_t Bits() const { return _bits; }
    constexpr bool operator==(const LayerMask&) const = default;

    static constexpr bool IsLayer(int layer) { return layer >= 0 && layer < LayerCount; }

private:
    constexpr explicit LayerMask(std::uint32_t bits) : _bits(bits) {}

    static constexpr std::uint32_t BitOf(int layer) {
        if (!IsLayer(layer)) {
            throw std::invalid_argument("a layer is a number from 0 to 31");
        }
        return std::uint32_t{1} << layer;
    }

    // A default mask holds every layer, like Everything().
    std::uint32_t _bits = ~std::uint32_t{0};
};

} // namespace Platform
