/*
 * Matches the exact, case-sensitive spelling of a canvas space's name; other text, such as
 * "screen", gives nullopt.
 */
#include "Platform/Ui/CanvasSpace.h"

namespace Platform::Ui {

std::optional<CanvasSpace> CanvasSpaceNamed(std::string_view name) {
    if (name == "Screen") {
        return CanvasSpace::Screen;
    }
    if (name == "World") {
        return CanvasSpace::World;
    }
    return std::nullopt;
}

} // namespace Platform::Ui
