#pragma once

#include "Platform/Core/Log.h"

#include <exception>

namespace Platform::Detail {

// Runs one entry point into game code; what it throws is logged and ends that call only. A header
// template, so the frame walk keeps its call inline. Returns whether the call ran to its end.
template <class Call>
bool Guarded(Call&& call, const char* unknownError = "A hook ended with an unknown exception") {
    try {
        call();
        return true;
    } catch (const std::exception& error) {
        Log::Error(error.what());
    } catch (...) {
        Log::Error(unknownError);
    }
    return false;
}

} // namespace Platform::Detail
