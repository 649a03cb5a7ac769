#pragma once

#include <functional>
#include <string>

namespace Platform::Ads {

// The text of a key in the player's language, given by the game (the platform has no translation
// table of its own); the key itself when none is given.
using AdTextLookup = std::function<std::string(const std::string& key)>;

} // namespace Platform::Ads
