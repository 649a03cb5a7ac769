#pragma once

#include "Platform/Assets/NamedEnumCodec.h"
#include "Platform/Ui/TextAlignment.h"

namespace Platform {

// A text's alignments in a file, by the names TextAlignment.h gives.
template <>
struct FieldCodec<Ui::HorizontalAlignment>
    : NamedEnumCodec<Ui::HorizontalAlignment, Ui::HorizontalAlignmentNames> {};

template <>
struct FieldCodec<Ui::VerticalAlignment> : NamedEnumCodec<Ui::VerticalAlignment, Ui::VerticalAlignmentNames> {
};

} // namespace Platform
