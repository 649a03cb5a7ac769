#pragma once

#include <cstddef>
#include <span>

namespace Platform::Detail {

// Memory for tables that live as long as one short task: handed out in order from a buffer the
// owner gives (usually on the stack) and never given back piece by piece. Past the buffer it takes
// blocks from the heap, each twice the size of the last, and frees them when it goes away.
class MonotonicArena {
public:
    explicit MonotonicArena(std::span<std::byte> buffer) noexcept;
    ~MonotonicArena();
    MonotonicArena(const MonotonicArena&) = delete;
    MonotonicArena& operator=(const MonotonicArena&) = delete;

    // `alignment` is a power of two.
    void* Allocate(std::size_t size, std::size_t alignment);

private:
    // Each heap block starts with this header; the previous block is freed after it.
    struct Block {
        Block* Previous;
    };

    void* TakeFromCurrent(std::size_t size, std::size_t alignment) noexcept;
    void AddBlock(std::size_t atLeast);

    std::byte* _next;
    std::size_t _left;
    std::size_t _nextBlockSize;
    Block* _blocks = nullptr;
};

} // namespace Platform::Detail
