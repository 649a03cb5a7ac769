#pragma once

#include "Platform/Core/Detail/MonotonicArena.h"

#include <cstddef>
#include <limits>
#include <new>

namespace Platform::Detail {

// A standard allocator over a MonotonicArena, for containers whose memory all goes at once with
// the arena. The arena must outlive every container that uses it.
template <class T>
class ArenaAllocator {
public:
    using value_type = T;

    explicit ArenaAllocator(MonotonicArena& arena) noexcept : _arena(&arena) {}
    template <class U>
    ArenaAllocator(const ArenaAllocator<U>& other) noexcept : _arena(&other.Arena()) {}

    T* allocate(std::size_t count) {
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(_arena->Allocate(count * sizeof(T), alignof(T)));
    }
    // The arena gives memory back only as a whole.
    void deallocate(T*, std::size_t) noexcept {}

    MonotonicArena& Arena() const noexcept { return *_arena; }

    template <class U>
    bool operator==(const ArenaAllocator<U>& other) const noexcept {
        return _arena == &other.Arena();
    }

private:
    MonotonicArena* _arena;
};

} // namespace Platform::Detail
