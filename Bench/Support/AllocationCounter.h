#pragma once

#include <cstdint>

// Heap allocations made by this process so far (the benchmark programs replace operator new).
std::uint64_t AllocationCount();
