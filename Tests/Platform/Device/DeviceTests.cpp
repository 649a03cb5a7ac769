/*
 * Checks the facts a Device reports about its machine: model name, language, decimal separator and
 * desktop folder. Each test builds a Device from made-up sources, a fixed table of variables, a
 * list of preferred locales or files in a temporary folder, so the results don't hang on the
 * machine that runs them. The last tests replace values through the setters and check that a
 * refused value leaves the earlier one in place.
 */
#include "Platform/Device/Device.h"
#include "Tests/Platform/TempFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Platform {
namespace {

// The list is moved into the lambda, which owns it and returns a fresh copy at each call, so it
// outlives this function. The product name file is left for the test to set.
DeviceSources Sources(Environment::Table variables, std::vector<std::string> preferred = {}) {
    DeviceSources sources;
    sources.Variables = Environment::Fixed(std::move(variables));
    sources.PreferredLocales = [preferred = std::move(preferred)] { return preferred; };
    return sources;
}

TEST(Device, ModelNameIsTheProductNameElseDesktop) {
    const TempFolder temp;
    struct Case {
        const char* What;
        std::filesystem::path File;
        std::string Model;
    };
    // The name is the first line with the blanks around it cut off: "  iPad Pro \\r\\n" gives
    // "iPad Pro". Whatever leaves no usable name, a missing file included, gives "Desktop".
    const Case cases[] = {
        {"a product name", temp.Write("plain", "ThinkPad X1 Carbon\n"), "ThinkPad X1 Carbon"},
        {"blanks around it", temp.Write("blanks", "  iPad Pro \r\n"), "iPad Pro"},
        {"only the first line", temp.Write("lines", "Model A\nModel B\n"), "Model A"},
        {"an empty file", temp.Write("empty", ""), "Desktop"},
        {"blanks only", temp.Write("blank", " \n"), "Desktop"},
        {"too long for a name", temp.Write("long", std::string(300, 'x')), "Desktop"},
        {"no such file", temp.Path() / "missing", "Desktop"},
        {"no file given", {}, "Desktop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        DeviceSources sources = Sources({});
        sources.ProductNameFile = c.File;
        EXPECT_EQ(Device(sources).ModelName(), c.Model);
    }
}

TEST(Device, SystemLanguagePrefersTheSystemsListThenTheEnvironment) {
    struct Case {
        const char* What;
        std::vector<std::string> Preferred;
        Environment::Table Variables;
        std::string Language;
    };
    // The system's list is searched to its first usable entry before any variable counts: {"C",
    // "", "nl"} gives "nl" although LANG says German. With nothing usable in either place the
    // answer is "en".
    const Case cases[] = {
        {"the system's first language", {"tr_TR", "en_US"}, {{"LANG", "de_DE.UTF-8"}}, "tr"},
        {"unusable entries skipped", {"C", "", "nl"}, {{"LANG", "de_DE.UTF-8"}}, "nl"},
        {"a language outside the game's eight", {"pt_BR"}, {}, "pt"},
        {"an empty list falls to LANGUAGE", {}, {{"LANGUAGE", "fr:en"}, {"LANG", "de_DE"}}, "fr"},
        {"an unusable list falls to LANG", {"POSIX"}, {{"LANG", "pl_PL.UTF-8"}}, "pl"},
        {"nothing anywhere", {}, {}, "en"},
        {"only the C locale", {}, {{"LANG", "C.UTF-8"}}, "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(Device(Sources(c.Variables, c.Preferred)).SystemLanguage(), c.Language);
    }
}

TEST(Device, WithoutASystemListTheEnvironmentDecides) {
    // Built by hand rather than with Sources, so that PreferredLocales stays unset instead of
    // returning an empty list.
    DeviceSources sources;
    sources.Variables = Environment::Fixed({{"LC_ALL", "es_ES.UTF-8"}});
    EXPECT_EQ(Device(sources).SystemLanguage(), "es");
}

TEST(Device, DecimalSeparatorFollowsTheNumberLocale) {
    struct Case {
        Environment::Table Variables;
        std::string Separator;
    };
    // LC_ALL goes before LC_NUMERIC, and that before LANG: with en_US, fr_FR and de_DE in that
    // order the answer is a point. LANGUAGE has no say in numbers, so "de" there still gives a
    // point.
    const Case cases[] = {
        {{}, "."},
        {{{"LANG", "de_DE.UTF-8"}}, ","},
        {{{"LANG", "tr_TR"}}, ","},
        {{{"LANG", "en_US"}}, "."},
        {{{"LANG", "C"}}, "."},
        {{{"LC_NUMERIC", "fr_FR"}, {"LANG", "en_US"}}, ","},
        {{{"LC_ALL", "en_US"}, {"LC_NUMERIC", "fr_FR"}, {"LANG", "de_DE"}}, "."},
        {{{"LANGUAGE", "de"}}, "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Separator);
        EXPECT_EQ(Device(Sources(c.Variables)).DecimalSeparator(), c.Separator);
    }
}

TEST(Device, DesktopFolderComesFromTheUserDirs) {
    const TempFolder temp;
    // The file is looked for in .config below HOME, and $HOME inside its value stands for the same
    // folder. The second HOME has no such file, so the answer falls back to Desktop below it.
    temp.Write(".config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Escritorio\"\n");
    EXPECT_EQ(Device(Sources({{"HOME", temp.Path().string()}})).DesktopFolder(), temp.Path() / "Escritorio");
    EXPECT_EQ(Device(Sources({{"HOME", "/home/nobody-here"}})).DesktopFolder(),
              std::filesystem::path("/home/nobody-here/Desktop"));
}

TEST(Device, LanguageOverrideKeepsOnlyTheLanguage) {
    // Starts as English, which no accepted code stands for, so an override that was ignored would
    // show.
    Device device(Sources({{"LANG", "en_US.UTF-8"}}));
    const std::pair<const char*, const char*> accepted[] = {
        {"de", "de"}, {"TR", "tr"}, {"fr_CA.UTF-8", "fr"}, {"pt-BR", "pt"}, {"ja", "ja"},
    };
    for (const auto& [code, language] : accepted) {
        SCOPED_TRACE(code);
        // All codes go to the same device, so each call also has to replace the override before
        // it. Territory and encoding are dropped: "fr_CA.UTF-8" becomes "fr".
        device.SetSystemLanguage(code);
        EXPECT_EQ(device.SystemLanguage(), language);
    }
}

TEST(Device, LanguageOverrideRefusesTextThatNamesNoLanguage) {
    Device device(Sources({{"LANG", "it_IT"}}));
    for (const char* code : {"", "C", "POSIX", "german", "1", "d e"}) {
        SCOPED_TRACE(code);
        EXPECT_THROW(device.SetSystemLanguage(code), std::invalid_argument);
        // Still the language from LANG: a refused code must not be stored, nor clear what was
        // there.
        EXPECT_EQ(device.SystemLanguage(), "it");
    }
}

TEST(Device, EveryValueCanBeSet) {
    Device device(Sources({}));
    device.SetModelName("iPad13,4");
    device.SetDecimalSeparator(",");
    device.SetDesktopFolder("/tmp/desk");
    EXPECT_EQ(device.ModelName(), "iPad13,4");
    EXPECT_EQ(device.DecimalSeparator(), ",");
    EXPECT_EQ(device.DesktopFolder(), std::filesystem::path("/tmp/desk"));

    // Empty text is refused for both, and the values set above must survive the attempt.
    EXPECT_THROW(device.SetModelName(""), std::invalid_argument);
    EXPECT_THROW(device.SetDecimalSeparator(""), std::invalid_argument);
    EXPECT_EQ(device.ModelName(), "iPad13,4");
    EXPECT_EQ(device.DecimalSeparator(), ",");
}

} // namespace
} // namespace Platform
