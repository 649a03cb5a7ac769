#pragma once

#include <optional>
#include <string_view>

namespace Platform::Ui {

// Where a text's lines sit in its rect, across and down.
enum class HorizontalAlignment { Left, Centre, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

// The names files use ("Left", "Centre", "Right"; "Top", "Middle", "Bottom"); nothing for another.
std::optional<HorizontalAlignment> HorizontalAlignmentNamed(std::string_view name);
std::optional<VerticalAlignment> VerticalAlignmentNamed(std::string_view name);

} // namespace Platform::Ui
