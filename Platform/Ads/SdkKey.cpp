#include "Platform/Ads/SdkKey.h"

#include <algorithm>

namespace Platform::Ads {

namespace {

// Spelled out rather than std::isalnum, whose answer depends on the locale.
bool IsKeyCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

} // namespace

bool SdkKey::IsWellFormed(std::string_view key) {
    return key.size() == Length && std::all_of(key.begin(), key.end(), IsKeyCharacter);
}

} // namespace Platform::Ads
