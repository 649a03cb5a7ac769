/*
 * Loads the translation table on the first lookup and answers later lookups from one chosen
 * dictionary. Translate calls Init, which fills the static dictionaries by way of PopulateDicts
 * and AddEntry and then lets DictForLanguage pick one by the device's language code. The column
 * order ties TableLanguages, Dicts and the field index in AddEntry together, so a change to one
 * needs the same change in the others.
 */
#include "Source/Locals/Translator.h"

#include "Platform/Assets/AssetLoader.h"
#include "Platform/Assets/TextAsset.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Device/Device.h"
#include "Platform/Device/LanguageNames.h"

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// Includes '\r' because the table is split at '\n' alone: lines ending in "\r\n" would otherwise
// keep it in their last field.
constexpr std::string_view WhiteSpace = " \t\r\n\v\f";

// The result is a view into the caller's characters, valid only as long as they are.
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(WhiteSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(WhiteSpace);
    return text.substr(first, last - first + 1);
}

// Every field of the line, trimmed; a line without '|' is one field.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = line.find('|', start);
        // A length of npos takes the rest of the line. After a trailing '|' start equals the
        // line's length, which substr allows, and an empty last field is added.
        fields.push_back(Trimmed(line.substr(start, bar == std::string_view::npos ? bar : bar - start)));
        if (bar == std::string_view::npos) {
            return fields;
        }
        start = bar + 1;
    }
}

struct TableLanguage {
    std::string_view Code;
    std::string_view Name;
};

// The languages of the table, in the order of its columns.
constexpr auto TableLanguages = std::to_array<TableLanguage>({
    {"en", "English"},
    {"tr", "Turkish"},
    {"de", "German"},
    {"fr", "French"},
    {"es", "Spanish"},
    {"it", "Italian"},
    {"nl", "Dutch"},
    {"pl", "Polish"},
});

// Checks the number of languages only; their order has to be kept in step with Dicts by hand.
static_assert(TableLanguages.size() == Translator::LanguageCount);

} // namespace

std::string Translator::Translate(const std::string& textId) {
    if (_langDict == nullptr) {
        // The pointer also marks that loading was tried. It is set even after a failed load, so
        // the table is not read again on each lookup. It stays valid because the dictionaries are
        // static objects.
        _langDict = &Init();
    }
    if (const auto found = _langDict->find(textId); found != _langDict->end()) {
        return found->second;
    }
    // Without a table every lookup fails; the failed load has said so once already.
    if (!_tableMissing) {
        Platform::Log::Error("Can't find: " + textId);
    }
    return std::string(NotFoundText);
}

const Translator::Dict& Translator::Init() {
    PopulateDicts();
    const std::string language = ReadSystemLanguage();
    Platform::Log::Warning(LanguageName(language));
    return DictForLanguage(language);
}

void Translator::PopulateDicts() {
    LoadTableAsset();
}

void Translator::PopulateDicts(std::string_view table) {
    // Trimmed does not remove the mark, so it would become part of the first line's key and that
    // key would never be found.
    if (table.starts_with(ByteOrderMark)) {
        table.remove_prefix(ByteOrderMark.size());
    }
    std::size_t lineNumber = 1;
    std::size_t start = 0;
    // Start may equal the size when the text is empty or ends in a newline; the empty line this
    // yields is ignored by AddEntry, and find then returns npos and ends the loop.
    while (start <= table.size()) {
        const std::size_t end = table.find('\n', start);
        AddEntry(table.substr(start, end == std::string_view::npos ? end : end - start), lineNumber);
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
        ++lineNumber;
    }
}

const Translator::Dict& Translator::DictForLanguage(std::string_view languageCode) {
    const auto dicts = Dicts();
    for (std::size_t i = 0; i < TableLanguages.size(); ++i) {
        if (TableLanguages[i].Code == languageCode) {
            return *dicts[i];
        }
    }
    return EnDict;
}

void Translator::ResetForTests() {
    _langDict = nullptr;
    _tableMissing = false;
    // AddEntry keeps the first entry of a key, so leftovers from an earlier table would win over
    // the next one.
    for (Dict* dict : Dicts()) {
        dict->clear();
    }
}

std::array<Translator::Dict*, Translator::LanguageCount> Translator::Dicts() {
    // The index is the column: DictForLanguage returns the entry at the position where
    // TableLanguages has the matching code.
    return {&EnDict, &TrDict, &DeDict, &FrDict, &EsDict, &ItDict, &NlDict, &PlDict};
}

void Translator::AddEntry(std::string_view line, std::size_t lineNumber) {
    const std::vector<std::string_view> fields = SplitFields(line);
    if (fields.size() < 2) {
        return;
    }
    const std::string where = "Translation line " + std::to_string(lineNumber);
    if (fields.size() < FieldsPerEntry) {
        Platform::Log::Warning(where + " has " + std::to_string(fields.size()) + " fields instead of " +
                               std::to_string(FieldsPerEntry) + ", skipped: " + std::string(fields[0]));
        return;
    }
    const std::string key(fields[0]);
    if (key.empty()) {
        Platform::Log::Warning(where + " has no key, skipped");
        return;
    }
    // Looking in English is enough, since a key is added to all the dictionaries together. The
    // check also refuses keys left by an earlier PopulateDicts call.
    if (EnDict.contains(key)) {
        Platform::Log::Warning(where + " repeats the key " + key + ", skipped: the first line is kept");
        return;
    }
    const auto dicts = Dicts();
    for (std::size_t i = 0; i < dicts.size(); ++i) {
        // Field 0 is the key, so column i is field i + 1: Polish, i = 7, is field 8, which the
        // field count check above guarantees to exist. An empty field is stored as it is, so that
        // language shows empty text, not "?".
        dicts[i]->emplace(key, std::string(fields[i + 1]));
    }
}

void Translator::LoadTableAsset() {
    Platform::Scene* scene = Platform::Scene::Active();
    std::shared_ptr<Platform::TextAsset> table;
    std::string reason;
    if (scene == nullptr) {
        reason = "there is no scene";
    } else if (!scene->HasAssets()) {
        reason = "the scene has no asset loader";
    } else if (table = scene->Assets().Load<Platform::TextAsset>(TablePath); table == nullptr) {
        const std::string& lastError = scene->Assets().LastError();
        reason = lastError.empty() ? "there is no such text asset" : lastError;
    }
    if (table == nullptr) {
        // Set before returning so that Translate does not log one more error for each key.
        _tableMissing = true;
        Platform::Log::Error("Can't load the translation table " + std::string(TablePath) + ": " + reason);
        return;
    }
    // AddEntry copies keys and texts into strings, so the dictionaries do not depend on the asset
    // after this call.
    PopulateDicts(table->Text());
}

std::string Translator::ReadSystemLanguage() {
    Platform::Scene* scene = Platform::Scene::Active();
    if (scene == nullptr || !scene->HasDevice()) {
        Platform::Log::Error(std::string("Can't read the system language, English is shown: ") +
                             (scene == nullptr ? "there is no scene" : "the scene has no device"));
        return std::string(Platform::Device::DefaultLanguage);
    }
    return scene->Device().SystemLanguage();
}

std::string Translator::LanguageName(std::string_view languageCode) {
    for (const auto& language : TableLanguages) {
        if (language.Code == languageCode) {
            return std::string(language.Name);
        }
    }
    // A language outside the table gets its log entry here, although DictForLanguage then falls
    // back to English.
    return Platform::LanguageNames::NameOrCode(languageCode);
}
