#pragma once

#include <cstdint>

// Heap allocations made by this process so far, from any thread: every malloc, calloc and realloc
// and every operator new. Under AddressSanitizer they are counted through the sanitizer's allocator
// hooks (its malloc cannot be replaced); otherwise operator new is replaced and glibc's malloc,
// calloc and realloc are wrapped (there, a direct aligned_alloc or posix_memalign goes uncounted).
// Linking this file in is what turns the counting on.
std::uint64_t AllocationCount();
// Those made by the calling thread alone: what a benchmark beside a library with worker threads of
// its own (Mesa's llvmpipe) can compare.
std::uint64_t ThisThreadAllocationCount();
