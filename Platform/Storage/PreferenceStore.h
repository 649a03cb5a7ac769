#pragma once

#include "Platform/Storage/PreferenceEntry.h"
#include "Platform/Storage/PreferencePersistence.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Environment;

// The player's preferences: text and integer values by key, kept by a PreferencePersistence (on the
// desktop the SQLite file prefs.sqlite3 of the data folder, see SqlitePreferencePersistence; in a
// build without SQLite the JSON file prefs.json, see FilePreferencePersistence).
//
// Writes and deletes are held in memory and seen by reads at once; Flush makes all of them durable
// together in one write of the persistence, so a killed process or a power cut leaves either the
// previous or the new set, never a mix. What was not flushed is gone when the store closes.
//
// A data folder or file that cannot be created, opened or written raises GameError naming the path:
// the game cannot keep progress there and must say so rather than play on and lose it.
class PreferenceStore {
public:
#ifdef GROVE_STORE_SQLITE
    static constexpr const char* FileName = "prefs.sqlite3";
#else
    static constexpr const char* FileName = "prefs.json";
#endif
    // Another process holding the file (a second game, a sqlite3 shell) is waited for this long (SQLite
    // only: the file store is written by the one game that holds the data folder's lock).
    static constexpr std::chrono::milliseconds DefaultBusyTimeout{1000};

    // Raises GameError when the folder or the file cannot be made, opened or written.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& dataDir,
                                                 std::chrono::milliseconds busyTimeout = DefaultBusyTimeout);
    // Values that live as long as the store, for tests and tools.
    static std::unique_ptr<PreferenceStore> OpenInMemory();
    // The values `persistence` holds, and every flush written to it.
    static std::unique_ptr<PreferenceStore> OpenWith(std::unique_ptr<PreferencePersistence> persistence);

    // $XDG_DATA_HOME/grove, else ~/.local/share/grove. Raises GameError when neither is known.
    static std::filesystem::path DefaultDataDir();
    static std::filesystem::path DefaultDataDir(const Environment& environment);

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool Has(std::string_view key) const;
    // The fallback also when the key holds the other kind of value.
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    int GetInt(std::string_view key, int fallback = 0) const;
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void Delete(std::string_view key);

    // Writes every change since the last flush in one batch. On failure the error is logged, the
    // persistence keeps the previous set, the changes stay held in memory (reads see them, a later
    // flush writes them), and the result is false.
    [[nodiscard]] bool Flush();
    bool HasUnflushedChanges() const {
        return !_unflushed.empty();
    }
    // Why the last flush failed (the persistence's own words: "database or disk is full"); nothing
    // once a flush has written everything, and before any flush failed.
    const std::optional<std::string>& FlushFailure() const {
        return _flushFailure;
    }
    // True while no flush could reach where the values are kept (the data folder is gone), so that
    // trying again at once is no use.
    bool Unreachable() const {
        return _persistence->Unreachable();
    }

    // Every key with its value as reads see them (flushed or not), in byte order of the keys.
    std::vector<PreferenceEntry> Entries() const;
    // Where the values are kept, for messages: "the file …", "the browser's storage (key …)".
    std::string Where() const {
        return _persistence->Where();
    }
    // The database file; empty for a store in memory.
    const std::filesystem::path& File() const {
        return _file;
    }

private:
    PreferenceStore(std::unique_ptr<PreferencePersistence> persistence, std::filesystem::path file);

    const PreferenceValue* Find(std::string_view key) const;
    void Set(std::string_view key, PreferenceValue value);
    void NoteUnflushed(std::string_view key);
    void NoteEverythingUnflushed();
    void CollectUnflushed();

    std::unique_ptr<PreferencePersistence> _persistence;
    std::filesystem::path _file;
    PreferenceMap _values;
    // Keys written or deleted since the last successful flush.
    std::set<std::string, std::less<>> _unflushed;
    // The batch of the flush in progress; kept so that its memory serves every flush.
    std::vector<PreferenceChange> _batch;
    std::optional<std::string> _flushFailure;
};

} // namespace Platform
