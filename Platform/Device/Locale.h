#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Platform {

class Environment;

// A locale name reduced to what the game uses: its language and territory. Names are read in the
// POSIX form language[_territory][.codeset][@modifier] ("de_DE.UTF-8", "sr_RS@latin"); a hyphen is
// also taken as the separator ("pt-BR"), as system language lists write it.
class Locale {
public:
    // Nothing for "C", "POSIX", an empty name or one whose language is not two or three letters
    // (ISO 639). A malformed territory is dropped and the language kept.
    static std::optional<Locale> Parse(std::string_view name);
    // The first usable entry of a colon-separated list such as LANGUAGE ("fr_CA:fr:en").
    static std::optional<Locale> ParseList(std::string_view names);

    // The locale of texts: the first usable entry of LANGUAGE, else the first of LC_ALL,
    // LC_MESSAGES and LANG that is set. A set variable decides even when it names "C": that is the
    // player asking for untranslated texts, not a reason to look further.
    static std::optional<Locale> ForMessages(const Environment& environment);
    // The locale of numbers: the first of LC_ALL, LC_NUMERIC and LANG that is set.
    static std::optional<Locale> ForNumbers(const Environment& environment);

    // ISO 639 code in lower case: "de".
    const std::string& Language() const { return _language; }
    // ISO 3166 code in upper case ("DE") or a UN M.49 number ("419"); empty when not given.
    const std::string& Territory() const { return _territory; }

    // How a number's fraction is set off in this locale: "," or ".".
    std::string DecimalSeparator() const;

    bool operator==(const Locale&) const = default;

private:
    Locale(std::string language, std::string territory)
        : _language(std::move(language)), _territory(std::move(territory)) {}

    std::string _language;
    std::string _territory;
};

} // namespace Platform
