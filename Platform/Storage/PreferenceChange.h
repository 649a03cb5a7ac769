#pragma once

#include "Platform/Storage/PreferenceEntry.h"

#include <string_view>

namespace Platform {

// One key written or deleted since the last flush, as the store hands it to its persistence. Both
// point into the store and are valid only during the write they are handed to.
struct PreferenceChange {
    std::string_view Key;
    // The value to keep; null when the key was deleted.
    const PreferenceValue* Value;
};

} // namespace Platform
