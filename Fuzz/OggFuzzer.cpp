// An Ogg Vorbis file as the asset loader reads it (Fuzz/Support/FuzzClipFile.h).
#include "Fuzz/Support/FuzzClipFile.h"
#include "Fuzz/Support/QuietLog.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::FuzzClipFile("Fuzzed.ogg", data, size);
    return 0;
}
