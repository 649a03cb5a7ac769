/*
 * Maps alignment names to enum values by exact, case-sensitive comparison, so "left" is not
 * "Left"; an unknown or empty name gives nullopt, which leaves the caller to decide how to report
 * it.
 */
#include "Platform/Ui/TextAlignment.h"

namespace Platform::Ui {

std::optional<HorizontalAlignment> HorizontalAlignmentNamed(std::string_view name) {
    if (name == "Left") {
        return HorizontalAlignment::Left;
    }
    if (name == "Centre") {
        return HorizontalAlignment::Centre;
    }
    if (name == "Right") {
        return HorizontalAlignment::Right;
    }
    return std::nullopt;
}

std::optional<VerticalAlignment> VerticalAlignmentNamed(std::string_view name) {
    if (name == "Top") {
        return VerticalAlignment::Top;
    }
    if (name == "Middle") {
        return VerticalAlignment::Middle;
    }
    if (name == "Bottom") {
        return VerticalAlignment::Bottom;
    }
    return std::nullopt;
}

} // namespace Platform::Ui
