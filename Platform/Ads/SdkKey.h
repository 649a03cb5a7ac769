#pragma once

#include <cstddef>
#include <string_view>

namespace Platform::Ads {

// The secondary network's SDK key: a token of Length letters, digits, '-' and '_'.
class SdkKey {
public:
    SdkKey() = delete;

    static constexpr std::size_t Length = 86;

    static bool IsWellFormed(std::string_view key);
};

} // namespace Platform::Ads
