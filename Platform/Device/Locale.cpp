/*
 * Turns locale names from the environment or a system list into a language and territory, and
 * derives the decimal separator from them. ForMessages and ForNumbers pick the variable that
 * decides and hand its text to Parse, directly or through ParseList. Parse fixes the letter case,
 * and DecimalSeparator relies on that when it compares with its tables.
 */
#include "Platform/Device/Locale.h"

#include "Platform/Device/Environment.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

namespace Platform {

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
char ToLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
char ToUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The name without its codeset and modifier: "de_DE.UTF-8@euro" -> "de_DE".
std::string_view WithoutCodesetAndModifier(std::string_view name) {
    // Without a "." or "@", find_first_of gives npos and substr keeps the whole name.
    return name.substr(0, name.find_first_of(".@"));
}

// Checks the form only, in either case: "DE" passes and is lowered later by Parse, and an unlisted
// "xx" passes too.
bool IsLanguageCode(std::string_view text) {
    return (text.size() == 2 || text.size() == 3) && std::all_of(text.begin(), text.end(), IsAsciiLetter);
}

bool IsTerritoryCode(std::string_view text) {
    const bool letters = text.size() == 2 && std::all_of(text.begin(), text.end(), IsAsciiLetter);
    const bool digits = text.size() == 3 && std::all_of(text.begin(), text.end(), IsAsciiDigit);
    return letters || digits;
}

std::string Transformed(std::string_view text, char (*transform)(char)) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), transform);
    return result;
}

// Languages whose numbers are written with a decimal comma in their main territories.
constexpr auto CommaLanguages = std::to_array<std::string_view>({
    "af", "az", "be", "bg", "br", "bs", "ca", "cs", "da", "de", "el", "es", "et",
    "eu", "fi", "fo", "fr", "fy", "gl", "hr", "hu", "hy", "id", "is", "it", "ka",
    "kk", "ky", "lb", "lt", "lv", "mk", "nb", "nl", "nn", "no", "oc", "pl", "pt",
    "rm", "ro", "ru", "sk", "sl", "sq", "sr", "sv", "tk", "tr", "uk", "uz", "vi",
});

// A row applies when language and territory both match exactly, so they must be written as Parse
// stores them: "de" in lower case, "CH" in upper case.
struct TerritoryException {
    std::string_view Language;
    std::string_view Territory;
    std::string_view Separator;
};

// Territories that write numbers differently from the rest of their language.
constexpr auto TerritoryExceptions = std::to_array<TerritoryException>({
    {"de", "CH", "."},
    {"de", "LI", "."},
    {"it", "CH", "."},
    {"es", "MX", "."},
    {"es", "US", "."},
    {"es", "PR", "."},
    {"es", "DO", "."},
    {"es", "GT", "."},
    {"es", "HN", "."},
    {"es", "NI", "."},
    {"es", "PA", "."},
    {"es", "SV", "."},
    {"en", "DK", ","},
});

// The value of the first variable that is set; nothing when none is.
std::optional<std::string> FirstSet(const Environment& environment,
                                    std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) {
        // Get reports an empty variable as unset, so LC_ALL="" lets the next name decide.
        if (std::optional<std::string> value = environment.Get(name)) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<Locale> Locale::Parse(std::string_view name) {
    const std::string_view core = WithoutCodesetAndModifier(name);
    const std::size_t split = core.find_first_of("_-");
    const std::string_view language = core.substr(0, split);
    if (!IsLanguageCode(language)) {
        // Also "C" and "POSIX": the untranslated locale names no language.
        return std::nullopt;
    }
    // The test for npos matters: npos + 1 wraps to 0, so a plain "de" would be taken as its own
    // territory, "DE".
    std::string_view territory =
        split == std::string_view::npos ? std::string_view{} : core.substr(split + 1);
    // "es-419" keeps its territory, while "zh-Hans-CN" leaves "Hans-CN" after the first hyphen,
    // which has neither form, and becomes plain "zh".
    if (!IsTerritoryCode(territory)) {
        territory = {};
    }
    return Locale(Transformed(language, ToLower), Transformed(territory, ToUpper));
}

std::optional<Locale> Locale::ParseList(std::string_view names) {
    while (!names.empty()) {
        const std::size_t colon = names.find(':');
        if (std::optional<Locale> locale = Parse(names.substr(0, colon))) {
            return locale;
        }
        // The last entry has been tried. Going on would remove npos + 1 = 0 characters and repeat
        // it forever.
        if (colon == std::string_view::npos) {
            break;
        }
        names.remove_prefix(colon + 1);
    }
    return std::nullopt;
}

std::optional<Locale> Locale::ForMessages(const Environment& environment) {
    if (const std::optional<std::string> list = environment.Get("LANGUAGE")) {
        // A list without a usable entry, such as "C:POSIX", does not settle the matter; the single
        // variables are asked next.
        if (std::optional<Locale> locale = ParseList(*list)) {
            return locale;
        }
    }
    const std::optional<std::string> name = FirstSet(environment, {"LC_ALL", "LC_MESSAGES", "LANG"});
    return name ? Parse(*name) : std::nullopt;
}

std::optional<Locale> Locale::ForNumbers(const Environment& environment) {
    const std::optional<std::string> name = FirstSet(environment, {"LC_ALL", "LC_NUMERIC", "LANG"});
    // LC_ALL=C beside LANG=de_DE gives no locale, and Device then uses its default ".".
    return name ? Parse(*name) : std::nullopt;
}

std::string Locale::DecimalSeparator() const {
    // Exceptions come before the language list, which would answer "," for every "de". So "de_CH"
    // gives ".", "de_DE" falls through to ",", and "en_DK" gives "," although "en" is not in the
    // list.
    for (const TerritoryException& exception : TerritoryExceptions) {
        if (exception.Language == _language && exception.Territory == _territory) {
            return std::string(exception.Separator);
        }
    }
    const bool comma =
        std::find(CommaLanguages.begin(), CommaLanguages.end(), _language) != CommaLanguages.end();
    return comma ? "," : ".";
}

} // namespace Platform
