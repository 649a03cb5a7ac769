/*
 * Feeds tables built in memory to the translator and checks which entries reach which dictionary
 * and what is logged. Rows are built so that a text names its own column, and small readers turn
 * the dictionaries back into values that are easy to compare. The dictionaries are static, so the
 * fixture clears them around each test, and tests that load several tables clear them again inside
 * their loops. No scene, device or file is needed, since the table is passed in as a string.
 */
#include "Source/Locals/Translator.h"

#include "Platform/Core/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Platform::LogCapture;
using Platform::LogLevel;

// The order is that of the columns: the language at index i belongs to field i + 1, because field
// 0 is the key.
constexpr std::array<std::string_view, 8> Languages = {"en", "tr", "de", "fr", "es", "it", "nl", "pl"};

// "key|en:key|tr:key|...|pl:key": each column names its language, so a text in the wrong
// dictionary shows which column it came from.
std::string Row(std::string_view key, std::string_view separator = "|") {
    // The separator goes before each text, so the row ends without a bar: Row("a") starts with
    // "a|en:a" and has nine fields.
    std::string row(key);
    for (std::string_view language : Languages) {
        row += separator;
        row += std::string(language) + ":" + std::string(key);
    }
    return row;
}

std::string Text(std::string_view language, std::string_view key) {
    const Translator::Dict& dict = Translator::DictForLanguage(language);
    const auto found = dict.find(std::string(key));
    // "<missing>" keeps an absent key apart from a key whose text is empty.
    return found == dict.end() ? "<missing>" : found->second;
}

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (const auto& [key, text] : Translator::DictForLanguage("en")) {
        keys.push_back(key);
    }
    // Sorted so that comparisons don't depend on the order in which the dictionary is walked.
    std::sort(keys.begin(), keys.end());
    return keys;
}

class TranslatorTable : public ::testing::Test {
protected:
    void SetUp() override { Translator::ResetForTests(); }
    void TearDown() override { Translator::ResetForTests(); }
};

TEST_F(TranslatorTable, EachColumnGoesIntoItsLanguage) {
    Translator::PopulateDicts(Row("welcome") + "\n" + Row("tree_07") + "\n");
    for (std::string_view language : Languages) {
        SCOPED_TRACE(std::string(language));
        EXPECT_EQ(Text(language, "welcome"), std::string(language) + ":welcome");
        EXPECT_EQ(Text(language, "tree_07"), std::string(language) + ":tree_07");
        EXPECT_EQ(Translator::DictForLanguage(language).size(), 2u);
    }
}

TEST_F(TranslatorTable, LinesThatReadTheSame) {
    // Each table must give exactly the entries a and b, as Row() writes them, without a warning.
    struct Case {
        const char* What;
        std::string Table;
    };
    // A line without a bar is dropped silently, even the bare "b", which would be a valid key.
    // Fields after the ninth are ignored, so a bar at the end of a full row changes nothing.
    const Case cases[] = {
        {"line feeds", Row("a") + "\n" + Row("b")},
        {"carriage return and line feed", Row("a") + "\r\n" + Row("b") + "\r\n"},
        {"spaces and tabs around the bars", " \t" + Row("a", " \t| ") + " \t\n" + Row("b", "|\t")},
        {"blank lines before, between and after", "\n\n" + Row("a") + "\n   \n\r\n" + Row("b") + "\n\n"},
        {"lines without a bar", "a comment line\n" + Row("a") + "\nb\n" + Row("b")},
        {"fields past the ninth", Row("a") + "|extra|more\n" + Row("b") + "|"},
        {"a byte-order mark", "\xEF\xBB\xBF" + Row("a") + "\n" + Row("b")},
        {"no line end at the end", Row("a") + "\n" + Row("b")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Entries left from the previous case would hide a table that loads nothing.
        Translator::ResetForTests();
        LogCapture log;
        Translator::PopulateDicts(c.Table);
        EXPECT_EQ(Keys(), (std::vector<std::string>{"a", "b"}));
        for (std::string_view language : Languages) {
            EXPECT_EQ(Text(language, "a"), std::string(language) + ":a");
            EXPECT_EQ(Text(language, "b"), std::string(language) + ":b");
        }
        EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    }
}

TEST_F(TranslatorTable, InnerSpacesStayAndEmptyCellsGiveEmptyTexts) {
    // The five bars after the German text leave French, Spanish, Italian and Dutch empty and open
    // the Polish field, so the line still has nine fields. Trimming touches the ends alone: both
    // spaces inside "Reward  added!" stay.
    Translator::PopulateDicts("reward_added | Reward  added! |  | Belohnung erhalten! ||||| Nagroda dodana!");
    EXPECT_EQ(Text("en", "reward_added"), "Reward  added!");
    EXPECT_EQ(Text("tr", "reward_added"), "");
    EXPECT_EQ(Text("de", "reward_added"), "Belohnung erhalten!");
    EXPECT_EQ(Text("nl", "reward_added"), "");
    EXPECT_EQ(Text("pl", "reward_added"), "Nagroda dodana!");
}

TEST_F(TranslatorTable, FirstLineIsAnEntryNotAHeader) {
    // A row of titles has nine fields like the others, so it becomes an entry under the key "key".
    Translator::PopulateDicts("key|English|Turkish|German|French|Spanish|Italian|Dutch|Polish\n" + Row("a"));
    EXPECT_EQ(Text("de", "key"), "German");
    EXPECT_EQ(Keys(), (std::vector<std::string>{"a", "key"}));
}

TEST_F(TranslatorTable, ShortLinesAreSkippedWithAWarning) {
    // Starts at 2 because a line with one field has no bar and is ignored without a warning. With
    // 3 fields the line is "broken|text|text"; the inner loop starts at 1 since the key counts as
    // a field.
    for (std::size_t fields = 2; fields < Translator::FieldsPerEntry; ++fields) {
        SCOPED_TRACE(fields);
        Translator::ResetForTests();
        std::string shortLine = "broken";
        for (std::size_t i = 1; i < fields; ++i) {
            shortLine += "|text";
        }
        LogCapture log;
        // The broken line stands between two good ones: this shows that lines are counted from 1
        // and that reading goes on after a skip.
        Translator::PopulateDicts(Row("a") + "\n" + shortLine + "\n" + Row("b"));

        EXPECT_EQ(Keys(), (std::vector<std::string>{"a", "b"}));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Translation line 2 has " + std::to_string(fields) +
                                                        " fields instead of 9, skipped: broken"));
        EXPECT_EQ(log.Entries().size(), 1u);
    }
}

TEST_F(TranslatorTable, SecondLineOfAKeyIsSkippedAndTheFirstKept) {
    LogCapture log;
    // The repeated line carries different texts, so an overwrite would show in the first or the
    // last column checked below.
    Translator::PopulateDicts(Row("a") + "\n" + Row("b") + "\na|1|2|3|4|5|6|7|8\n");
    EXPECT_EQ(Text("en", "a"), "en:a");
    EXPECT_EQ(Text("pl", "a"), "pl:a");
    EXPECT_EQ(Keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Translation line 3 repeats the key a, skipped: the first line is kept"));
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST_F(TranslatorTable, KeysAreCaseSensitive) {
    Translator::PopulateDicts(Row("Gold") + "\n" + Row("gold"));
    // Upper case sorts first, because strings compare by byte value: 'G' is 71 and 'g' is 103.
    EXPECT_EQ(Keys(), (std::vector<std::string>{"Gold", "gold"}));
}

TEST_F(TranslatorTable, LineWithoutAKeyIsSkippedWithAWarning) {
    LogCapture log;
    // Row("") begins with a bar, so the line has its nine fields and an empty first one. The field
    // count alone would let it through.
    Translator::PopulateDicts(Row("") + "\n" + Row("a"));
    EXPECT_EQ(Keys(), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Translation line 1 has no key, skipped"));
}

TEST_F(TranslatorTable, LanguagesTheTableDoesNotCarryGetEnglish) {
    Translator::PopulateDicts(Row("a"));
    // Codes must match exactly: "TR" and "tr_TR" don't reach the Turkish column, and an empty code
    // gets English as well.
    for (std::string_view other : {"pt", "ja", "", "TR", "tr_TR"}) {
        SCOPED_TRACE(std::string(other));
        EXPECT_EQ(Text(other, "a"), "en:a");
    }
}

} // namespace
