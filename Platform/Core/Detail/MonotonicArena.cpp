/*
 * Hands out aligned memory by moving a pointer forward, first through the caller's buffer and then
 * through heap blocks chained newest to oldest. Allocate tries the current space and, when that is
 * too small, adds a block and tries again. No memory goes back before the destructor walks the
 * chain.
 */
#include "Platform/Core/Detail/MonotonicArena.h"

#include <algorithm>
#include <memory>
#include <new>

namespace Platform::Detail {

namespace {
constexpr std::size_t SmallestBlock = 1024;
} // namespace

MonotonicArena::MonotonicArena(std::span<std::byte> buffer) noexcept
    : _next(buffer.data()), _left(buffer.size()), _nextBlockSize(std::max(buffer.size() * 2, SmallestBlock)) {
}

MonotonicArena::~MonotonicArena() {
    while (_blocks != nullptr) {
        Block* previous = _blocks->Previous;
        ::operator delete(_blocks);
        _blocks = previous;
    }
}

void* MonotonicArena::Allocate(std::size_t size, std::size_t alignment) {
    if (void* memory = TakeFromCurrent(size, alignment)) {
        return memory;
    }
    if (size > std::size_t(-1) - alignment) {
        throw std::bad_alloc();
    }
    // What is left of the old space is abandoned; the extra alignment bytes cover any padding
    // needed after the block header.
    AddBlock(size + alignment);
    // A fresh block holds size + alignment, so this cannot fail; a container must never get null.
    void* memory = TakeFromCurrent(size, alignment);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}

void* MonotonicArena::TakeFromCurrent(std::size_t size, std::size_t alignment) noexcept {
    void* start = _next;
    // On success std::align has already taken the padding off _left, so only size remains to
    // subtract; on failure it changes neither.
    if (std::align(alignment, size, start, _left) == nullptr) {
        return nullptr;
    }
    _next = static_cast<std::byte*>(start) + size;
    _left -= size;
    return start;
}

void MonotonicArena::AddBlock(std::size_t atLeast) {
    const std::size_t payload = std::max(_nextBlockSize, atLeast);
    if (payload > std::size_t(-1) - sizeof(Block)) {
        throw std::bad_alloc();
    }
    auto* block = static_cast<Block*>(::operator new(sizeof(Block) + payload));
    block->Previous = _blocks;
    _blocks = block;
    _next = reinterpret_cast<std::byte*>(block + 1);
    _left = payload;
    _nextBlockSize = payload * 2;
}

} // namespace Platform::Detail
