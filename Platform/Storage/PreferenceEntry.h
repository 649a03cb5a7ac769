#pragma once

#include <string>
#include <variant>

namespace Platform {

// A preference holds either text or a 32-bit integer; a key has one kind at a time.
using PreferenceValue = std::variant<std::string, int>;

// One key of the preference store with its value, as state dumps list them.
struct PreferenceEntry {
    std::string Key;
    PreferenceValue Value;

    bool operator==(const PreferenceEntry&) const = default;
};

} // namespace Platform
