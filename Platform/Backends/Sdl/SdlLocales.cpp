/*
 * Turns the system's preferred locales into plain strings by walking SDL's array up to the entry
 * whose language is null, keeping SDL's order.
 */
#include "Platform/Backends/Sdl/SdlLocales.h"

#include <SDL_locale.h>
#include <SDL_stdinc.h>
#include <memory>

namespace Platform {

std::vector<std::string> SdlPreferredLocales() {
    // SDL hands out one block for the whole list, freed with SDL_free.
    const std::unique_ptr<SDL_Locale, decltype(&SDL_free)> list(SDL_GetPreferredLocales(), &SDL_free);
    std::vector<std::string> locales;
    if (!list) {
        return locales;
    }
    for (const SDL_Locale* entry = list.get(); entry->language != nullptr; ++entry) {
        std::string name(entry->language);
        // A null or empty country adds nothing, so "en" does not become "en_".
        if (entry->country != nullptr && entry->country[0] != '\0') {
            name += '_';
            name += entry->country;
        }
        locales.push_back(std::move(name));
    }
    return locales;
}

} // namespace Platform
