#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace Fuzz {

// A property of a reader that an input broke: libFuzzer keeps the input as a crash.
inline void Check(bool holds, std::string_view what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz: %.*s\n", static_cast<int>(what.size()), what.data());
        std::abort();
    }
}

} // namespace Fuzz
