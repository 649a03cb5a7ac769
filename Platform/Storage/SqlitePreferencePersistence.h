#pragma once

#include "Platform/Storage/PreferencePersistence.h"
#include "Platform/Storage/SqliteDatabase.h"
#include "Platform/Storage/SqliteStatement.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

namespace Platform {

// The preferences in the SQLite file prefs.sqlite3 of the data folder, one row a key, each batch of
// changes in one transaction. A write-ahead log with a sync at every commit makes a commit atomic
// against a killed process and durable against a power cut once it returns.
//
// A file that is damaged or not a Grove store is renamed (prefs.sqlite3.corrupt-YYYYMMDDTHHMMSS),
// an error line names both paths, and the store starts empty. An empty file is one of those: a new
// store gets its name only with its table in it, so an empty file is a save that was lost. A data folder or
// file that cannot be created, opened or written raises GameError naming the path.
class SqlitePreferencePersistence final : public PreferencePersistence {
public:
    static constexpr const char* FileName = "prefs.sqlite3";

    // Another process holding the file is waited for `busyTimeout`. Raises GameError.
    static std::unique_ptr<SqlitePreferencePersistence> Open(const std::filesystem::path& dataDir,
                                                             std::chrono::milliseconds busyTimeout);

    PreferenceMap Load() override;
    // A file that is no longer at its path (removed, its folder gone) fails the write: SQLite would
    // write into it all the same. The next write makes a store anew at the path, when its folder is
    // there (again), and writes every value into it.
    [[nodiscard]] std::optional<std::string> Write(std::span<const PreferenceChange> changes) override;
    std::string Where() const override { return "the file " + _file.string(); }
    bool LostEarlierWrites() const override { return _lost.has_value(); }
    bool Unreachable() const override;

    const std::filesystem::path& File() const { return _file; }

private:
    // The open database with the statements that every write runs.
    struct Connection {
        explicit Connection(SqliteDatabase database);

        SqliteDatabase Database;
        SqliteStatement Begin;
        SqliteStatement Commit;
        SqliteStatement Upsert;
        SqliteStatement Delete;
    };

    SqlitePreferencePersistence(SqliteDatabase database, std::filesystem::path file,
                                std::chrono::milliseconds busyTimeout, PreferenceMap opened);

    std::optional<std::string> WhyNotInPlace() const;
    std::optional<std::string> StartAfresh();
    void WriteChanges(std::span<const PreferenceChange> changes);

    std::optional<Connection> _connection;
    std::filesystem::path _file;
    std::chrono::milliseconds _busyTimeout;
    // The values read, and checked, while the file was opened; handed out by the first Load.
    std::optional<PreferenceMap> _opened;
    // Why the file that earlier writes went to is no longer at its path, until a write starts afresh.
    std::optional<std::string> _lost;
};

} // namespace Platform
