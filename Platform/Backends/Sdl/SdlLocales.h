#pragma once

#include <string>
#include <vector>

namespace Platform {

// The player's languages as the system reports them through SDL, most preferred first, each as
// "language" or "language_COUNTRY" ("de_DE", "en"). Empty when the system tells nothing. Needs no
// SDL_Init.
std::vector<std::string> SdlPreferredLocales();

} // namespace Platform
