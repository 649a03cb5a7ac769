/*
 * Checks the game's translation table in three stages: as raw bytes, as split lines and fields,
 * and as the translator loads it. Each test reads the file afresh through ShippedTable. The last
 * two share RequiredKeys as the list of entries that must exist. Only the last test touches the
 * Translator's static state, and it resets that state before and after.
 */
#include "Source/Locals/Translator.h"

#include "Platform/Core/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// The table the game ships, read straight from the asset folder: its format is checked here line
// by line, not through the translator, which would quietly skip a broken line.
namespace {

constexpr std::array<std::string_view, 8> Languages = {"en", "tr", "de", "fr", "es", "it", "nl", "pl"};

// Binary mode keeps carriage returns visible to the checks on every platform. If the file can't be
// opened, the result is empty, which the first test reports by name.
std::string ShippedTable() {
    std::ifstream file(std::string(GROVE_ASSETS) + "/Translations/TransDict.txt", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::string piece;
    std::istringstream stream(text);
    while (std::getline(stream, piece, separator)) {
        pieces.push_back(piece);
    }
    // getline gives no piece after a final separator, so it is added here: "a|b|" gives "a", "b"
    // and "", and an empty last field still counts. An empty text gives no pieces.
    if (!text.empty() && text.back() == separator) {
        pieces.emplace_back();
    }
    return pieces;
}

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates.
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the length: 0xC5 >> 5 is 6, so two bytes. A continuation
        // byte in this place, such as 0x9F, matches no case and gives 0.
        std::size_t length = byte < 0x80           ? 1
                             : (byte >> 5) == 0x6  ? 2
                             : (byte >> 4) == 0xE  ? 3
                             : (byte >> 3) == 0x1E ? 4
                                                   : 0;
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        // Keeps the lead byte's payload bits; for two bytes the mask is 0x7F >> 2 = 0x1F. With C5
        // 9F, 0xC5 leaves 5 and the loop makes (5 << 6) | 0x1F = 0x15F.
        char32_t code = length == 1 ? byte : byte & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by length. A code below its entry would have fitted a shorter sequence: C0 80
        // decodes to 0, below 0x80, and is refused.
        constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

std::vector<std::string> RequiredKeys() {
    std::vector<std::string> keys = {"welcome",       "you_earned",      "watch_ad_double",
                                     "watch_ad_earn", "ad_is_not_ready", "ad_failed",
                                     "ad_skipped",    "reward_added",    "save_failed"};
    // Levels are padded to two digits and both ends count: tree_00 to tree_25, 26 keys.
    for (int level = 0; level <= 25; ++level) {
        keys.push_back((level < 10 ? "tree_0" : "tree_") + std::to_string(level));
    }
    return keys;
}

TEST(ShippedTranslationTable, IsWellFormedUtf8WithoutCarriageReturns) {
    const std::string table = ShippedTable();
    ASSERT_FALSE(table.empty()) << "Assets/Translations/TransDict.txt is missing or empty";
    EXPECT_TRUE(IsUtf8(table));
    EXPECT_FALSE(table.starts_with("\xEF\xBB\xBF")) << "no byte-order mark";
    // SplitAt cuts only at the newline and the trim checks below look only for spaces and tabs, so
    // there a carriage return would pass as part of the last field.
    EXPECT_EQ(table.find('\r'), std::string::npos);
    EXPECT_EQ(table.back(), '\n');
}

TEST(ShippedTranslationTable, EveryLineIsAKeyAndEightTexts) {
    std::set<std::string> keys;
    const std::vector<std::string> lines = SplitAt(ShippedTable(), '\n');
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) {
            // The table's final newline makes SplitAt return one empty last piece; an empty line
            // anywhere else fails.
            EXPECT_EQ(i, lines.size() - 1) << "blank line " << i + 1;
            continue;
        }
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + lines[i]);
        const std::vector<std::string> fields = SplitAt(lines[i], '|');
        // Skipping the line also keeps its key out of the set, so a required key on it is reported
        // as missing too.
        if (fields.size() != Translator::FieldsPerEntry) {
            ADD_FAILURE() << fields.size() << " fields instead of " << Translator::FieldsPerEntry;
            continue;
        }
        for (const std::string& field : fields) {
            EXPECT_FALSE(field.empty());
            EXPECT_EQ(field.find_first_not_of(" \t"), 0u) << "untrimmed: \"" << field << "\"";
            EXPECT_EQ(field.find_last_not_of(" \t"), field.size() - 1) << "untrimmed: \"" << field << "\"";
        }
        const std::string& key = fields[0];
        EXPECT_EQ(key.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_"), std::string::npos)
            << "keys are snake_case: " << key;
        EXPECT_TRUE(keys.insert(key).second) << "key twice: " << key;
    }
    for (const std::string& key : RequiredKeys()) {
        EXPECT_TRUE(keys.contains(key)) << "missing key " << key;
    }
}

TEST(ShippedTranslationTable, TranslatorReadsEveryKeyInEveryLanguage) {
    Translator::ResetForTests();
    Platform::LogCapture log;
    Translator::PopulateDicts(ShippedTable());
    // gtest evaluates the message only when the check fails, and then there is an entry for
    // front() to return.
    EXPECT_EQ(log.Entries().size(), 0u) << log.Entries().front().Text;
    for (std::string_view language : Languages) {
        SCOPED_TRACE(std::string(language));
        const Translator::Dict& dict = Translator::DictForLanguage(language);
        for (const std::string& key : RequiredKeys()) {
            const auto found = dict.find(key);
            EXPECT_TRUE(found != dict.end() && !found->second.empty()) << "no text for " << key;
        }
        // Every level has a name of its own.
        std::set<std::string> names;
        for (int level = 0; level <= 25; ++level) {
            const std::string key = (level < 10 ? "tree_0" : "tree_") + std::to_string(level);
            const auto found = dict.find(key);
            // A missing key has already failed in the loop above.
            if (found != dict.end()) {
                EXPECT_TRUE(names.insert(found->second).second) << key << " repeats " << found->second;
            }
        }
    }
    Translator::ResetForTests();
}

} // namespace
