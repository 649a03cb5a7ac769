/*
 * Checks how locale names become a language, a territory and a decimal separator. Parse reads one
 * name, ParseList takes the first usable name of a colon-separated list, and ForMessages and
 * ForNumbers choose which environment variable to read. The tests are tables of cases, and an
 * empty optional as the expected language means that no locale may result. Fixed tables stand in
 * for the process environment.
 */
#include "Platform/Device/Environment.h"
#include "Platform/Device/Locale.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Platform {
namespace {

// Territory is compared only when a language is expected, so it stays empty in the other cases.
struct NameCase {
    std::string Name;
    std::optional<std::string> Language;
    std::string Territory;
};

TEST(Locale, ParsesLanguageAndTerritoryOfLocaleNames) {
    // The encoding after the point and the modifier after the @ are dropped, and letter case is
    // put right: "DE_de" gives "de" and "DE". A hyphen separates as well as an underscore, and a
    // territory may be digits, as in "es_419".
    const NameCase cases[] = {
        {"de_DE.UTF-8", "de", "DE"},
        {"tr_TR", "tr", "TR"},
        {"en_US", "en", "US"},
        {"fr", "fr", ""},
        {"sr_RS@latin", "sr", "RS"},
        {"ca_ES.UTF-8@valencia", "ca", "ES"},
        {"pt-BR", "pt", "BR"},
        {"es_419", "es", "419"},
        {"DE_de", "de", "DE"},
        {"fil_PH", "fil", "PH"},
        // A malformed territory costs only the territory.
        {"nl_Netherlands", "nl", ""},
        {"pl_", "pl", ""},
        // No language: the untranslated locales, empty names and words.
        {"C", std::nullopt, ""},
        {"C.UTF-8", std::nullopt, ""},
        {"POSIX", std::nullopt, ""},
        {"", std::nullopt, ""},
        {".UTF-8", std::nullopt, ""},
        {"german", std::nullopt, ""},
        {"d3_DE", std::nullopt, ""},
        {"e", std::nullopt, ""},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::optional<Locale> locale = Locale::Parse(c.Name);
        // Ends the test when only one side has a value, so both optionals are filled wherever they
        // are read below.
        ASSERT_EQ(locale.has_value(), c.Language.has_value());
        if (locale) {
            EXPECT_EQ(locale->Language(), *c.Language);
            EXPECT_EQ(locale->Territory(), c.Territory);
        }
    }
}

struct ListCase {
    std::string List;
    std::optional<std::string> Language;
};

TEST(Locale, TakesTheFirstUsableEntryOfAList) {
    // Empty entries and untranslated locales are stepped over: ":de" gives "de" and "C:it" gives
    // "it". A list with nothing else, such as "::", gives no locale.
    const ListCase cases[] = {
        {"fr:en", "fr"},         {"pt_BR:pt:en", "pt"}, {":de", "de"},      {"C:it", "it"},
        {"POSIX", std::nullopt}, {"::", std::nullopt},  {"", std::nullopt}, {"en:", "en"},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.List);
        const std::optional<Locale> locale = Locale::ParseList(c.List);
        ASSERT_EQ(locale.has_value(), c.Language.has_value());
        if (locale) {
            EXPECT_EQ(locale->Language(), *c.Language);
        }
    }
}

struct EnvironmentCase {
    const char* What;
    Environment::Table Variables;
    std::optional<std::string> Language;
};

TEST(Locale, MessagesFollowLanguageThenLcAllThenLcMessagesThenLang) {
    // An unusable LANGUAGE passes the choice on, but the first LC_ variable that is set settles
    // it: LC_ALL=C with a German LANG gives no locale, not German. An empty value counts as unset
    // and is passed over.
    const EnvironmentCase cases[] = {
        {"nothing set", {}, std::nullopt},
        {"LANG only", {{"LANG", "de_DE.UTF-8"}}, "de"},
        {"LANGUAGE list over LANG", {{"LANGUAGE", "fr:en"}, {"LANG", "de_DE.UTF-8"}}, "fr"},
        {"LANGUAGE over LC_ALL", {{"LANGUAGE", "nl"}, {"LC_ALL", "tr_TR"}}, "nl"},
        {"unusable LANGUAGE falls through", {{"LANGUAGE", "C"}, {"LANG", "pl_PL"}}, "pl"},
        {"empty LANGUAGE is unset", {{"LANGUAGE", ""}, {"LANG", "it_IT"}}, "it"},
        {"LC_ALL over LANG", {{"LC_ALL", "tr_TR"}, {"LANG", "en_US"}}, "tr"},
        {"LC_MESSAGES over LANG", {{"LC_MESSAGES", "es_ES"}, {"LANG", "en_US"}}, "es"},
        {"LC_ALL over LC_MESSAGES", {{"LC_ALL", "fr_FR"}, {"LC_MESSAGES", "es_ES"}}, "fr"},
        {"LC_NUMERIC says nothing of texts", {{"LC_NUMERIC", "de_DE"}}, std::nullopt},
        {"a C locale decides", {{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}, std::nullopt},
        {"POSIX LANG", {{"LANG", "POSIX"}}, std::nullopt},
        {"empty LC_ALL is unset", {{"LC_ALL", ""}, {"LANG", "de_DE"}}, "de"},
    };
    for (const EnvironmentCase& c : cases) {
        SCOPED_TRACE(c.What);
        const std::optional<Locale> locale = Locale::ForMessages(Environment::Fixed(c.Variables));
        ASSERT_EQ(locale.has_value(), c.Language.has_value());
        if (locale) {
            EXPECT_EQ(locale->Language(), *c.Language);
        }
    }
}

TEST(Locale, NumbersFollowLcAllThenLcNumericThenLang) {
    // The same order as for messages, with LC_NUMERIC in the place of LC_MESSAGES and without
    // LANGUAGE. Here too a variable set to C ends the search, so the German LANG behind it isn't
    // used.
    const EnvironmentCase cases[] = {
        {"nothing set", {}, std::nullopt},
        {"LANG only", {{"LANG", "tr_TR"}}, "tr"},
        {"LC_NUMERIC over LANG", {{"LC_NUMERIC", "de_DE.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "de"},
        {"LC_ALL over LC_NUMERIC", {{"LC_ALL", "en_US"}, {"LC_NUMERIC", "de_DE"}, {"LANG", "fr_FR"}}, "en"},
        {"LANGUAGE says nothing of numbers", {{"LANGUAGE", "de"}}, std::nullopt},
        {"LC_MESSAGES says nothing of numbers", {{"LC_MESSAGES", "de_DE"}}, std::nullopt},
        {"a C LC_NUMERIC decides", {{"LC_NUMERIC", "C"}, {"LANG", "de_DE"}}, std::nullopt},
        {"empty LC_NUMERIC is unset", {{"LC_NUMERIC", ""}, {"LANG", "de_DE"}}, "de"},
    };
    for (const EnvironmentCase& c : cases) {
        SCOPED_TRACE(c.What);
        const std::optional<Locale> locale = Locale::ForNumbers(Environment::Fixed(c.Variables));
        ASSERT_EQ(locale.has_value(), c.Language.has_value());
        if (locale) {
            EXPECT_EQ(locale->Language(), *c.Language);
        }
    }
}

TEST(Locale, DecimalSeparatorComesFromLanguageAndTerritory) {
    // The territory can overrule the language in both directions: "de" takes a comma but "de_CH" a
    // point, while "en_US" takes a point but "en_DK" a comma. A language without a rule of its
    // own, like "xx", gets a point.
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE", ","},
        {"tr_TR", ","},
        {"fr_FR", ","},
        {"es_ES", ","},
        {"it_IT", ","},
        {"nl_NL", ","},
        {"pl_PL", ","},
        {"pt_BR", ","},
        {"ru_RU", ","},
        {"de", ","},
        {"en_US", "."},
        {"en_GB", "."},
        {"ja_JP", "."},
        {"zh_CN", "."},
        {"ko_KR", "."},
        {"he_IL", "."},
        {"xx", "."},
        // Territories that write numbers unlike the rest of their language.
        {"de_CH", "."},
        {"de_AT", ","},
        {"it_CH", "."},
        {"es_MX", "."},
        {"es_AR", ","},
        {"en_DK", ","},
    };
    for (const auto& [name, separator] : cases) {
        SCOPED_TRACE(name);
        const std::optional<Locale> locale = Locale::Parse(name);
        // Parse accepts any well-formed pair of letters, so even "xx" gives a locale here, though
        // LanguageNames::IsLanguageCode refuses it.
        ASSERT_TRUE(locale);
        EXPECT_EQ(locale->DecimalSeparator(), separator);
    }
}

TEST(Environment, FixedTableTreatsEmptyValuesAsUnset) {
    const Environment environment = Environment::Fixed({{"HOME", "/home/ada"}, {"LANG", ""}});
    EXPECT_EQ(environment.Get("HOME"), "/home/ada");
    // LANG is in the table with an empty value and LC_ALL isn't there at all; callers can't tell
    // the two apart.
    EXPECT_EQ(environment.Get("LANG"), std::nullopt);
    EXPECT_EQ(environment.Get("LC_ALL"), std::nullopt);
}

} // namespace
} // namespace Platform
