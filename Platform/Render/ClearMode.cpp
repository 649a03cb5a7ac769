/*
 * Matches a clear mode's name exactly, case included, and gives nullopt when no comparison
 * succeeds.
 */
#include "Platform/Render/ClearMode.h"

namespace Platform {

std::optional<ClearMode> ClearModeNamed(std::string_view name) {
    if (name == "SolidColour") {
        return ClearMode::SolidColour;
    }
    if (name == "Nothing") {
        return ClearMode::Nothing;
    }
    return std::nullopt;
}

} // namespace Platform
