/*
 * Keeps preferences in a map in memory and passes changes on to a persistence in batches. Opening
 * loads the whole map once; reads then use only the map, while sets and deletes change it and note
 * the key in a set of unflushed keys. A flush turns that set into a batch by looking each key up
 * in the map, so several changes to one key go out as its latest state. The set is emptied only
 * after a successful write, which is how a failed flush can be repeated.
 */
#include "Platform/Storage/PreferenceStore.h"

#include "Platform/Core/GameError.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Text.h"
#include "Platform/Device/Environment.h"
#include "Platform/Storage/MemoryPreferencePersistence.h"
#ifdef GROVE_STORE_SQLITE
#include "Platform/Storage/SqlitePreferencePersistence.h"
#else
#include "Platform/Storage/FilePreferencePersistence.h"
#endif

#include <string_view>
#include <utility>
#include <variant>

namespace Platform {

#ifdef GROVE_STORE_SQLITE
using DefaultPersistence = SqlitePreferencePersistence;
#else
using DefaultPersistence = FilePreferencePersistence;
#endif
// The header spells the name out a second time without including the persistence; a build where
// the two differ stops here.
static_assert(std::string_view(PreferenceStore::FileName) == DefaultPersistence::FileName);

std::unique_ptr<PreferenceStore>
PreferenceStore::Open(const std::filesystem::path& dataDir,
                      [[maybe_unused]] std::chrono::milliseconds busyTimeout) {
#ifdef GROVE_STORE_SQLITE
    std::unique_ptr<DefaultPersistence> persistence = DefaultPersistence::Open(dataDir, busyTimeout);
#else
    std::unique_ptr<DefaultPersistence> persistence = DefaultPersistence::Open(dataDir);
#endif
    // Copied out first: in one call with the move, the pointer could be emptied before File() is
    // read.
    std::filesystem::path file = persistence->File();
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(persistence), std::move(file)));
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
    return OpenWith(std::make_unique<MemoryPreferencePersistence>());
}

std::unique_ptr<PreferenceStore>
PreferenceStore::OpenWith(std::unique_ptr<PreferencePersistence> persistence) {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(persistence), {}));
}

std::filesystem::path PreferenceStore::DefaultDataDir() {
    return DefaultDataDir(Environment::Process());
}

// An absolute XDG_DATA_HOME of /srv/data gives /srv/data/grove; a relative or empty one falls
// through to HOME.
std::filesystem::path PreferenceStore::DefaultDataDir(const Environment& environment) {
    // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
    if (std::optional<std::string> data = environment.Get("XDG_DATA_HOME")) {
        const std::filesystem::path folder(*data);
        if (folder.is_absolute()) {
            return folder / "grove";
        }
    }
    if (std::optional<std::string> home = environment.Get("HOME")) {
        return std::filesystem::path(*home) / ".local" / "share" / "grove";
    }
    throw GameError("Cannot find the player's data folder: neither XDG_DATA_HOME nor HOME is set");
}

// _values loads through the member, as the parameter is already moved from; _persistence must
// therefore stay declared before _values.
PreferenceStore::PreferenceStore(std::unique_ptr<PreferencePersistence> persistence,
                                 std::filesystem::path file)
    : _persistence(std::move(persistence)), _file(std::move(file)), _values(_persistence->Load()) {}

PreferenceStore::~PreferenceStore() = default;

const PreferenceValue* PreferenceStore::Find(std::string_view key) const {
    const auto found = _values.find(key);
    return found == _values.end() ? nullptr : &found->second;
}

bool PreferenceStore::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    const PreferenceValue* value = Find(key);
    // get_if gives null for the other kind where std::get would throw: after SetInt("a", 5),
    // GetString("a", "x") returns "x".
    const std::string* text = value != nullptr ? std::get_if<std::string>(value) : nullptr;
    return text != nullptr ? *text : std::string(fallback);
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    const PreferenceValue* value = Find(key);
    const int* number = value != nullptr ? std::get_if<int>(value) : nullptr;
    return number != nullptr ? *number : fallback;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}

// Assigning replaces the kind along with the value. The key is noted even when the value stays the
// same.
void PreferenceStore::Set(std::string_view key, PreferenceValue value) {
    const auto found = _values.find(key);
    if (found != _values.end()) {
        found->second = std::move(value);
    } else {
        _values.emplace(std::string(key), std::move(value));
    }
    NoteUnflushed(key);
}

// A key that is not held leaves nothing to flush. One set and deleted between two flushes still
// goes out as a deletion, so a persistence must accept deletions of keys it never had.
void PreferenceStore::Delete(std::string_view key) {
    const auto found = _values.find(key);
    if (found == _values.end()) {
        return;
    }
    _values.erase(found);
    NoteUnflushed(key);
}

void PreferenceStore::NoteUnflushed(std::string_view key) {
    // Looked up first: the set makes a string of the key only for one it does not hold yet.
    if (!_unflushed.contains(key)) {
        _unflushed.emplace(key);
    }
}

bool PreferenceStore::Flush() {
    if (_unflushed.empty()) {
        _flushFailure.reset();
        return true;
    }
    CollectUnflushed();
    const std::optional<std::string> failure = _persistence->Write(_batch);
    // Its entries point into _unflushed and _values, so they are dropped before either can change.
    _batch.clear();
    if (failure) {
        // No later flush is promised: at quit there is none.
        const std::string where = _persistence->Where();
        const bool lost = _persistence->LostEarlierWrites();
        Log::Error("Could not save " + ToText(static_cast<std::int64_t>(_unflushed.size())) +
                   " preference changes to " + where + ": " + *failure + "; " +
                   (lost ? "the earlier saves are gone with it, and every value is"
                         : where + " still holds the previous save, and the changes are") +
                   " held in memory only, not saved");
        // With 3 keys held and 1 of them changed, the next flush writes all 3; unflushed deletions
        // stay noted too.
        if (lost) {
            NoteEverythingUnflushed();
        }
        _flushFailure = failure;
        return false;
    }
    _unflushed.clear();
    _flushFailure.reset();
    return true;
}

// What is to start afresh must be written whole.
void PreferenceStore::NoteEverythingUnflushed() {
    for (const auto& entry : _values) {
        NoteUnflushed(entry.first);
    }
}

void PreferenceStore::CollectUnflushed() {
    // Also drops entries left behind when a write threw before Flush could clear them.
    _batch.clear();
    for (const std::string& key : _unflushed) {
        // Find returns null for a deleted key, which is how the batch marks a deletion.
        _batch.push_back({key, Find(key)});
    }
}

std::vector<PreferenceEntry> PreferenceStore::Entries() const {
    std::vector<PreferenceEntry> entries;
    entries.reserve(_values.size());
    for (const auto& [key, value] : _values) {
        entries.push_back({key, value});
    }
    return entries;
}

} // namespace Platform
