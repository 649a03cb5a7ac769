#pragma once

#include "Platform/Core/Log.h"

namespace Fuzz {

// The readers log every refusal; millions of them on the console would only slow the fuzzer down.
inline void QuietLog() {
    Platform::Log::SetConsoleEnabled(false);
}

} // namespace Fuzz
