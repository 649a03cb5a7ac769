#include "Tests/Support/HeapInUse.h"

#if defined(__SANITIZE_ADDRESS__)
#define GROVE_HEAP_FROM_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GROVE_HEAP_FROM_SANITIZER 1
#endif
#endif

#if defined(GROVE_HEAP_FROM_SANITIZER)
// GCC ships no header for the allocator interface; the runtime has the function.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace GroveTests {

std::size_t HeapInUse() {
#if defined(GROVE_HEAP_FROM_SANITIZER)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

} // namespace GroveTests
