#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Platform {

// One value of an enum and the name files write for it. An enum's table of these serves both the
// lookup by name and the message that lists what a file may write.
template <class E>
struct EnumName {
    std::string_view Name;
    E Value;
};

template <class E>
constexpr std::optional<E> NamedValue(std::span<const EnumName<E>> names, std::string_view name) {
    for (const EnumName<E>& entry : names) {
        if (entry.Name == name) {
            return entry.Value;
        }
    }
    return std::nullopt;
}

// The names quoted and listed as a sentence: "A", "B" or "C".
template <class E>
std::string NameChoices(std::span<const EnumName<E>> names) {
    std::string choices;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            choices += i + 1 == names.size() ? " or " : ", ";
        }
        choices += '"';
        choices += names[i].Name;
        choices += '"';
    }
    return choices;
}

} // namespace Platform
