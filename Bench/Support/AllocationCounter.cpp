#include "Bench/Support/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define GROVE_COUNT_THROUGH_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GROVE_COUNT_THROUGH_SANITIZER 1
#endif
#endif

namespace {
// Constant-initialised, so it is ready for the allocations made before main.
std::atomic<std::uint64_t> allocations{0};
// Also constant-initialised: a thread's first allocation must not need its own TLS set up.
thread_local std::uint64_t threadAllocations = 0;

void Note() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
}
} // namespace

#if defined(GROVE_COUNT_THROUGH_SANITIZER)

// GCC ships no header for the allocator interface; the runtime has the function.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));

namespace {
// The sanitizer calls this for every allocation it serves: malloc, calloc, realloc and new alike.
void OnMalloc(const volatile void*, std::size_t) {
    Note();
}
void OnFree(const volatile void*) {}

// Installed before main, so that the count covers the whole run.
const bool hooksInstalled = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
} // namespace

std::uint64_t AllocationCount() {
    if (!hooksInstalled) {
        // A count that cannot move would pass every budget.
        std::abort();
    }
    return allocations.load(std::memory_order_relaxed);
}

std::uint64_t ThisThreadAllocationCount() {
    if (!hooksInstalled) {
        std::abort();
    }
    return threadAllocations;
}

#else

// glibc's own entry points: the wrappers below forward to them.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* memory, std::size_t size);

extern "C" void* malloc(std::size_t size) noexcept {
    Note();
    return __libc_malloc(size);
}

extern "C" void* calloc(std::size_t count, std::size_t size) noexcept {
    Note();
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* memory, std::size_t size) noexcept {
    Note();
    return __libc_realloc(memory, size);
}

namespace {
// Straight to glibc, so that a new is counted once and not again as a malloc.
void* Allocate(std::size_t size) {
    Note();
    if (void* memory = __libc_malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    Note();
    const auto align = static_cast<std::size_t>(alignment);
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* memory = std::aligned_alloc(align, rounded == 0 ? align : rounded)) {
        return memory;
    }
    throw std::bad_alloc();
}
} // namespace

std::uint64_t AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

std::uint64_t ThisThreadAllocationCount() {
    return threadAllocations;
}

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}

#endif
