#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// English names of the languages with a two-letter code (ISO 639-1), for lines a person reads.
class LanguageNames {
public:
    // "Portuguese" for "pt"; nothing for a code that is not listed (three-letter codes included).
    static std::optional<std::string_view> EnglishName(std::string_view code);
    // The English name, or the code itself when the list has none.
    static std::string NameOrCode(std::string_view code);
    // A lower-case code of two listed letters, or of three letters: ISO 639-2/3 has thousands of
    // those, too many to carry for a check.
    static bool IsLanguageCode(std::string_view code);
};

} // namespace Platform
