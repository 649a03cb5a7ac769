#pragma once

#include <functional>
#include <string>

namespace Platform::Ads {

// The text of a key in the player's language, given by the game (the platform has no translation
// table of its own); the key itself when none is given.
using AdTextLookup = std::function<std::string(const std::string& key)>;

// What `text` gives for `key`, or the key when no lookup is given.
inline std::string LookUp(const AdTextLookup& text, const std::string& key) {
    return text ? text(key) : key;
}

} // namespace Platform::Ads
