/*
 * Checks that MonotonicArena serves requests from the caller's buffer while they fit and from the
 * heap afterwards, and that the pieces are aligned and do not overlap. The last test puts
 * ArenaAllocator on top and lets a standard map grow far past the buffer.
 */
#include "Platform/Core/Detail/ArenaAllocator.h"
#include "Platform/Core/Detail/MonotonicArena.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace CoreTests {
namespace {

using Platform::Detail::ArenaAllocator;
using Platform::Detail::MonotonicArena;

bool Inside(const void* memory, const std::array<std::byte, 256>& buffer) {
    const auto* byte = static_cast<const std::byte*>(memory);
    return byte >= buffer.data() && byte < buffer.data() + buffer.size();
}

TEST(MonotonicArena, HandsOutTheBufferFirstThenHeapBlocks) {
    std::array<std::byte, 256> buffer{};
    MonotonicArena arena(buffer);
    // Two pieces of 100 bytes plus padding fit in 256 and leave at most 56, too few for a third.
    EXPECT_TRUE(Inside(arena.Allocate(100, 8), buffer));
    EXPECT_TRUE(Inside(arena.Allocate(100, 8), buffer));
    // Neither this nor one larger than any block so far fits in what is left.
    EXPECT_FALSE(Inside(arena.Allocate(100, 8), buffer));
    EXPECT_FALSE(Inside(arena.Allocate(100000, 8), buffer));
}

// Pieces of mixed sizes and alignments, buffer and heap alike: each is aligned, and none overlaps
// another (each keeps the pattern written into it).
TEST(MonotonicArena, PiecesAreAlignedAndApart) {
    std::array<std::byte, 256> buffer{};
    MonotonicArena arena(buffer);
    struct Piece {
        unsigned char* Memory;
        std::size_t Size;
    };
    std::vector<Piece> pieces;
    const std::size_t alignments[] = {1, 2, 4, 8, 16, 64};
    for (std::size_t i = 0; i < 300; ++i) {
        const std::size_t alignment = alignments[i % std::size(alignments)];
        // Sizes lie between 1 and 700 and do not repeat within 300 steps, since 37 and 700 share
        // no factor; i = 7 gives 1 + 259 = 260, already more than the whole buffer.
        const std::size_t size = 1 + (i * 37) % 700;
        auto* memory = static_cast<unsigned char*>(arena.Allocate(size, alignment));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(memory) % alignment, 0u) << "piece " << i;
        std::memset(memory, static_cast<int>(i % 251), size);
        pieces.push_back({memory, size});
    }
    // Checked only after the last allocation, so a later piece written over an earlier one shows
    // up.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        for (std::size_t b = 0; b < pieces[i].Size; ++b) {
            ASSERT_EQ(pieces[i].Memory[b], i % 251) << "piece " << i << " was overwritten";
        }
    }
}

TEST(ArenaAllocator, AMapOutgrowsTheBufferAndKeepsEveryEntry) {
    std::array<std::byte, 512> buffer{};
    MonotonicArena arena(buffer);
    using Entry = std::pair<const int, int>;
    // The map rebinds the allocator from Entry to its own internal types. Buffer and arena are
    // declared first because they must outlive the map.
    std::unordered_map<int, int, std::hash<int>, std::equal_to<int>, ArenaAllocator<Entry>> squares{
        ArenaAllocator<Entry>(arena)};
    for (int i = 0; i < 2000; ++i) {
        squares[i] = i * i;
    }
    squares.erase(7);
    ASSERT_EQ(squares.size(), 1999u);
    for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(squares.count(i), i == 7 ? 0u : 1u);
        if (i != 7) {
            EXPECT_EQ(squares.at(i), i * i);
        }
    }
}

} // namespace
} // namespace CoreTests
