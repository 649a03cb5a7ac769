// The translation table as the game reads it: a text asset (UTF-8), then its lines into the eight
// languages' dictionaries.
#include "Fuzz/Support/FuzzCheck.h"
#include "Fuzz/Support/QuietLog.h"
#include "Platform/Assets/AssetError.h"
#include "Platform/Assets/TextReader.h"
#include "Source/Locals/Translator.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

constexpr std::array<const char*, Translator::LanguageCount> Languages{"en", "tr", "de", "fr",
                                                                       "es", "it", "nl", "pl"};

// Every language has every key, and every text is still UTF-8 after its fields were trimmed.
void CheckDictionaries() {
    const Translator::Dict& english = Translator::DictForLanguage("en");
    for (const char* language : Languages) {
        const Translator::Dict& dict = Translator::DictForLanguage(language);
        Fuzz::Check(dict.size() == english.size(), "the languages do not have the same keys");
        for (const auto& [key, text] : dict) {
            Fuzz::Check(english.contains(key), "a key that English lacks");
            Fuzz::Check(Platform::TextReader::FindInvalidUtf8(key) == std::string::npos &&
                            Platform::TextReader::FindInvalidUtf8(text) == std::string::npos,
                        "a field that is no longer UTF-8");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::shared_ptr<Platform::TextAsset> table;
    try {
        table = Platform::TextReader::Read(std::string(reinterpret_cast<const char*>(data), size),
                                           "Translations/TransDict.txt", "Translations/TransDict");
    } catch (const Platform::AssetError&) {
        return 0;
    }
    Translator::ResetForTests();
    Translator::PopulateDicts(table->Text());
    CheckDictionaries();
    Translator::ResetForTests();
    return 0;
}
