#pragma once

#include "Platform/Ui/NamedEnumCodec.h"
#include "Platform/Ui/TextAlignment.h"

namespace Platform {

// A text's alignments in a file, by the names TextAlignment.h gives.
template <>
struct FieldCodec<Ui::HorizontalAlignment> {
    static void Read(const nlohmann::json& value, Ui::HorizontalAlignment& out, ValueReader& reader) {
        Ui::Detail::ReadNamed(value, out, reader, &Ui::HorizontalAlignmentNamed,
                              "\"Left\", \"Centre\" or \"Right\"");
    }
};

template <>
struct FieldCodec<Ui::VerticalAlignment> {
    static void Read(const nlohmann::json& value, Ui::VerticalAlignment& out, ValueReader& reader) {
        Ui::Detail::ReadNamed(value, out, reader, &Ui::VerticalAlignmentNamed,
                              "\"Top\", \"Middle\" or \"Bottom\"");
    }
};

} // namespace Platform
