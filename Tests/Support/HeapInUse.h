#pragma once

#include <cstddef>

namespace GroveTests {

// Bytes of heap the process holds now. Under AddressSanitizer, its allocator's own count of live
// bytes (glibc's malloc is not the one in use there); otherwise glibc's mallinfo2, the bytes handed
// out from the arenas plus those of mmapped blocks.
std::size_t HeapInUse();

} // namespace GroveTests
