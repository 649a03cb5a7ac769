#pragma once

#include "Platform/Assets/EnumName.h"

namespace Platform::Ui {

// Where a text's lines sit in its rect, across and down.
enum class HorizontalAlignment { Left, Centre, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

// The names files use.
inline constexpr EnumName<HorizontalAlignment> HorizontalAlignmentNames[] = {
    {"Left", HorizontalAlignment::Left},
    {"Centre", HorizontalAlignment::Centre},
    {"Right", HorizontalAlignment::Right}};
inline constexpr EnumName<VerticalAlignment> VerticalAlignmentNames[] = {
    {"Top", VerticalAlignment::Top},
    {"Middle", VerticalAlignment::Middle},
    {"Bottom", VerticalAlignment::Bottom}};

} // namespace Platform::Ui
