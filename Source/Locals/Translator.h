#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

// Every text the player reads, looked up by key in a table of eight languages side by side
// ("Translations/TransDict"). The table is read on the first Translate and the language is chosen
// then, from the device's system language; both stay for the rest of the process.
//
// Table format: one entry a line, fields separated by '|' and trimmed of surrounding white space:
// key | English | Turkish | German | French | Spanish | Italian | Dutch | Polish. Fields past the
// ninth are ignored; lines with fewer than two fields (blank lines, lines without '|') are ignored.
// A line of two to eight fields, a line without a key and a second line for a key are skipped with
// a warning: the first line of a key wins.
class Translator {
public:
    using Dict = std::unordered_map<std::string, std::string>;

    Translator() = delete;

    static constexpr std::string_view TablePath = "Translations/TransDict";
    static constexpr std::string_view NotFoundText = "?";
    static constexpr std::size_t LanguageCount = 8;
    static constexpr std::size_t FieldsPerEntry = 1 + LanguageCount;

    // The text of `textId` in the chosen language; "?" (and the error "Can't find: " + key) when
    // the table has no such key. The key is compared exactly, untrimmed. Without a table every key
    // gives "?" and only the failed load is logged.
    static std::string Translate(const std::string& textId);

    // Fills the table and picks the language; the chosen dictionary. Called by Translate.
    static const Dict& Init();

    // Reads the table asset of the active scene into the eight dictionaries. Called by Init.
    static void PopulateDicts();
    // Reads `table` (the asset's whole text) into the eight dictionaries, on top of what they hold.
    static void PopulateDicts(std::string_view table);

    // The dictionary of a lower-case ISO 639-1 code; English for every language the table does
    // not carry.
    static const Dict& DictForLanguage(std::string_view languageCode);

    // Back to "nothing read, no language chosen", so that tests stay independent.
    static void ResetForTests();

private:
    // The eight dictionaries in the order of the table's columns.
    static std::array<Dict*, LanguageCount> Dicts();
    static void AddEntry(std::string_view line, std::size_t lineNumber);
    static void LoadTableAsset();
    static std::string ReadSystemLanguage();
    static std::string LanguageName(std::string_view languageCode);

    static inline const Dict* _langDict = nullptr;
    static inline bool _tableMissing = false;
    static inline Dict EnDict;
    static inline Dict TrDict;
    static inline Dict DeDict;
    static inline Dict FrDict;
    static inline Dict EsDict;
    static inline Dict ItDict;
    static inline Dict NlDict;
    static inline Dict PlDict;
};
