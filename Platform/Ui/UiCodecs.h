/*
 * Lets JSON fields hold the interface enums as names. Each FieldCodec specialization passes its
 * own lookup function and list of choices to ReadNamed, which reads the string, looks it up and
 * reports an unknown name through the reader.
 */
#pragma once

#include "Platform/Assets/FieldCodec.h"
#include "Platform/Ui/CanvasSpace.h"
#include "Platform/Ui/TextAlignment.h"

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

namespace Ui::Detail {

// Reads an enum by name with `named`, failing with the names it takes.
template <class E>
void ReadNamed(const nlohmann::json& value, E& out, ValueReader& reader,
               std::optional<E> (*named)(std::string_view), const char* choices) {
    std::string name;
    FieldCodec<std::string>::Read(value, name, reader);
    const std::optional<E> found = named(name);
    if (!found) {
        reader.Fail(std::string("expected ") + choices + ", not " + ValueReader::Show(value));
    }
    // Relies on Fail not returning, as found is empty in that case.
    out = *found;
}

} // namespace Ui::Detail

// As with any explicit specialization, this must be declared before the first use that would
// instantiate FieldCodec for the type. The choices are plain text, so a new enum name has to be
// added there by hand.
template <>
struct FieldCodec<Ui::CanvasSpace> {
    static void Read(const nlohmann::json& value, Ui::CanvasSpace& out, ValueReader& reader) {
        Ui::Detail::ReadNamed(value, out, reader, &Ui::CanvasSpaceNamed, "\"Screen\" or \"World\"");
    }
};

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
