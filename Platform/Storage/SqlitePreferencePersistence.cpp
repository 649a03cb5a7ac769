#include "Platform/Storage/SqlitePreferencePersistence.h"

#include "Platform/Core/GameError.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Text.h"
#include "Platform/Device/PrivateFolder.h"
#include "Platform/Storage/RenameWithoutReplacing.h"
#include "Platform/Storage/SqliteError.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sqlite3.h>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <variant>

namespace Platform {

namespace {

// Marks the file as ours in its header ("Grov"), beside the version of the table's layout.
constexpr std::int64_t GroveApplicationId = 0x47726f76;
constexpr std::int64_t SchemaVersion = 1;
// STRICT keeps every value exactly as bound (no type conversions); the check admits only the two
// kinds the store writes. The text is compared when opening, so any change needs a new version.
constexpr const char* CreateTableSql =
    "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL CHECK "
    "(typeof(value) IN ('text', 'integer'))) STRICT, WITHOUT ROWID";
constexpr const char* LogSuffix = "-wal";
constexpr const char* IndexSuffix = "-shm";
constexpr const char* JournalSuffix = "-journal";

// The file holds something the store did not write, or SQLite found it broken.
struct Damage {
    std::string Reason;
};

bool IsDamage(const SqliteError& error) {
    return error.PrimaryCode() == SQLITE_CORRUPT || error.PrimaryCode() == SQLITE_NOTADB;
}

// While the file is only read: the statements are fixed and valid, so a generic error comes from what
// the file holds (a header of a schema format SQLite does not know: "unsupported file format"), and
// so does a value too large to read.
bool IsDamageWhileReading(const SqliteError& error) {
    return IsDamage(error) || error.PrimaryCode() == SQLITE_ERROR || error.PrimaryCode() == SQLITE_TOOBIG;
}

enum class Content { Empty, GroveStore };

// Looks at the file without writing to it, so that a database of another program stays as it was.
Content Inspect(SqliteDatabase& database) {
    const std::int64_t applicationId = database.QueryInt("PRAGMA application_id");
    const std::int64_t version = database.QueryInt("PRAGMA user_version");
    std::string names;
    std::size_t objects = 0;
    std::string tableSql;
    SqliteStatement schema = database.Prepare("SELECT type, name, sql FROM sqlite_schema");
    while (schema.Step()) {
        ++objects;
        names += (names.empty() ? "" : ", ") + std::string(schema.ColumnText(1));
        if (schema.ColumnText(0) == "table" && schema.ColumnText(1) == "preferences") {
            tableSql = schema.ColumnText(2);
        }
    }
    const bool empty = applicationId == 0 && version == 0 && objects == 0;
    if (!empty && (applicationId != GroveApplicationId || version != SchemaVersion || objects != 1 ||
                   tableSql != CreateTableSql)) {
        throw Damage{"not a Grove preference store: application id " + ToText(applicationId) + ", version " +
                     ToText(version) + ", tables " + (names.empty() ? "none" : names)};
    }
    // Also when it holds no table yet: a header that names pages the file lacks would take the
    // store's writes and fail this check at the next start, with that session's saves in it.
    std::string check = database.QueryText("PRAGMA quick_check");
    if (check != "ok") {
        std::replace(check.begin(), check.end(), '\n', ' ');
        throw Damage{"integrity check: " + check};
    }
    return empty ? Content::Empty : Content::GroveStore;
}

// A write-ahead log with a sync at every commit: a commit is atomic against a killed process and,
// once Flush returns, survives a power cut. Where the file system cannot keep a log beside the file
// a rollback journal with EXTRA (which also syncs the folder) gives the same guarantees.
void UseDurableJournal(SqliteDatabase& database, const std::string& name) {
    const std::string mode = database.QueryText("PRAGMA journal_mode = WAL");
    if (mode == "wal") {
        database.Execute("PRAGMA synchronous = FULL");
        return;
    }
    Log::Warning("The preference store " + name + " cannot keep a write-ahead log (journal mode " + mode +
                 "); it uses a rollback journal instead");
    database.Execute("PRAGMA journal_mode = DELETE");
    database.Execute("PRAGMA synchronous = EXTRA");
}

void RollBackQuietly(SqliteDatabase& database) {
    if (!database.InTransaction()) {
        return;
    }
    try {
        database.Execute("ROLLBACK");
    } catch (const SqliteError&) {
        // The first error is the one worth reporting; a failed rollback ends with the connection.
    }
}

void CreateSchema(SqliteDatabase& database) {
    database.Execute("BEGIN IMMEDIATE");
    try {
        // Another copy of the game starting at the same moment may have made it meanwhile.
        if (Inspect(database) == Content::Empty) {
            database.Execute(CreateTableSql);
            database.Execute(("PRAGMA application_id = " + std::to_string(GroveApplicationId)).c_str());
            database.Execute(("PRAGMA user_version = " + std::to_string(SchemaVersion)).c_str());
        }
        database.Execute("COMMIT");
    } catch (...) {
        RollBackQuietly(database);
        throw;
    }
}

PreferenceValue ReadValue(const SqliteStatement& row, const std::string& key) {
    switch (row.ColumnType(1)) {
    case SQLITE_TEXT:
        return std::string(row.ColumnText(1));
    case SQLITE_INTEGER: {
        const std::int64_t value = row.ColumnInt(1);
        if (value < INT_MIN || value > INT_MAX) {
            throw Damage{"key " + key + " holds " + ToText(value) + ", which is not a 32-bit integer"};
        }
        return static_cast<int>(value);
    }
    default:
        throw Damage{"key " + key + " holds neither text nor an integer"};
    }
}

PreferenceMap ReadValues(SqliteDatabase& database) {
    PreferenceMap values;
    SqliteStatement rows = database.Prepare("SELECT key, value FROM preferences");
    while (rows.Step()) {
        std::string key(rows.ColumnText(0));
        PreferenceValue value = ReadValue(rows, key);
        values.emplace(std::move(key), std::move(value));
    }
    return values;
}

struct OpenedDatabase {
    SqliteDatabase Database;
    PreferenceMap Values;
    bool Created = false;
};

// SQLite takes an empty file for a new database. But a store file gets its name only once its table
// is in it (CreateStoreFile), so an empty one is a save that was lost: truncated, or never written
// out before a power cut.
bool IsEmptyFile(const std::string& name) {
    std::error_code error;
    return std::filesystem::is_regular_file(name, error) && std::filesystem::file_size(name, error) == 0 &&
           !error;
}

// SQLite opens a file whose header gives a format version it does not know (offsets 18 and 19: 1 for a
// rollback journal, 2 for a write-ahead log) read-only, or not at all: the store could never save.
std::optional<std::string> WhyTheFormatVersionsAreUnusable(const std::string& name) {
    std::array<char, 20> header{};
    std::ifstream file(name, std::ios::binary);
    if (!file.read(header.data(), header.size()) ||
        std::string_view(header.data(), 16) != std::string_view("SQLite format 3\0", 16)) {
        return std::nullopt;
    }
    const auto known = [](char version) { return version == 1 || version == 2; };
    if (known(header[18]) && known(header[19])) {
        return std::nullopt;
    }
    return "the header gives file format versions " + std::to_string(static_cast<unsigned char>(header[18])) +
           " and " + std::to_string(static_cast<unsigned char>(header[19])) + ", which SQLite cannot write";
}

// The opened store, or the reason why the file is damaged. Anything else that stops the file from
// being used raises GameError.
std::variant<OpenedDatabase, Damage> TryOpen(const std::string& name, std::chrono::milliseconds busyTimeout) {
    if (IsEmptyFile(name)) {
        return Damage{"it is empty: 0 bytes where a store should be"};
    }
    if (std::optional<std::string> unusable = WhyTheFormatVersionsAreUnusable(name)) {
        return Damage{std::move(*unusable)};
    }
    std::optional<SqliteDatabase> database;
    try {
        database.emplace(SqliteDatabase::Open(name));
        database->SetBusyTimeout(busyTimeout);
        // SQLite deletes a log it cannot use when the connection closes; a damaged store's log is
        // kept to go aside with the store.
        database->SetKeepLogOnClose(true);
        if (database->ReadOnly()) {
            throw GameError("The preference store " + name + " cannot be written: it is read-only");
        }
        Content content = Content::Empty;
        PreferenceMap values;
        try {
            content = Inspect(*database);
            values = content == Content::Empty ? PreferenceMap{} : ReadValues(*database);
        } catch (const SqliteError& error) {
            if (IsDamageWhileReading(error)) {
                return Damage{error.what()};
            }
            throw;
        }
        database->SetKeepLogOnClose(false);
        UseDurableJournal(*database, name);
        if (content == Content::Empty) {
            CreateSchema(*database);
        }
        return OpenedDatabase{std::move(*database), std::move(values), content == Content::Empty};
    } catch (const Damage& damage) {
        return damage;
    } catch (const SqliteError& error) {
        if (IsDamage(error)) {
            return Damage{error.what()};
        }
        throw GameError("Cannot open the preference store " + name + ": " + error.what());
    }
}

// Makes the folder with its parents; true when it did not exist before.
bool MakeDataFolder(const std::filesystem::path& folder) {
    std::error_code error;
    const bool made = MakePrivateFolder(folder, error);
    if (error) {
        throw GameError("Cannot create the data folder " + folder.string() + ": " + error.message());
    }
    return made;
}

// A new name or a rename only lasts a power cut once the folder that lists it is synced.
void SyncFolder(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

std::string LocalTimestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%S", &local);
    return std::string(text.data(), length);
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    return std::filesystem::path(file.string() + std::string(suffix));
}

bool Exists(const std::filesystem::path& file) {
    std::error_code ignored;
    return std::filesystem::symlink_status(file, ignored).type() != std::filesystem::file_type::not_found;
}

// prefs.sqlite3.corrupt-20261223T140000, with -2, -3, ... when that name is taken: an earlier
// damaged file is never replaced.
std::filesystem::path AsideName(const std::filesystem::path& file) {
    const std::string base = file.string() + ".corrupt-" + LocalTimestamp();
    std::filesystem::path aside(base);
    for (int n = 2; Exists(aside) || Exists(WithSuffix(aside, LogSuffix)); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    return aside;
}

void Rename(const std::filesystem::path& from, const std::filesystem::path& to, const Damage& damage) {
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (error) {
        throw GameError("The preference store " + from.string() + " is damaged (" + damage.Reason +
                        ") and cannot be moved aside to " + to.string() + ": " + error.message());
    }
}

// Renames the file and the write-ahead log or rollback journal beside it together: one left behind
// would be replayed into the new store. The log's index holds nothing that cannot be rebuilt from
// the log, so it goes.
std::filesystem::path MoveAside(const std::filesystem::path& file, const Damage& damage) {
    const std::filesystem::path aside = AsideName(file);
    Rename(file, aside, damage);
    for (const char* suffix : {LogSuffix, JournalSuffix}) {
        const std::filesystem::path companion = WithSuffix(file, suffix);
        std::error_code error;
        if (std::filesystem::file_size(companion, error) > 0 && !error) {
            Rename(companion, WithSuffix(aside, suffix), damage);
        } else {
            std::filesystem::remove(companion, error);
        }
    }
    std::error_code ignored;
    std::filesystem::remove(WithSuffix(file, IndexSuffix), ignored);
    return aside;
}

[[noreturn]] void FailToCreate(const std::filesystem::path& file, const std::string& reason) {
    throw GameError("Cannot create the preference store " + file.string() + ": " + reason);
}

void RemoveQuietly(const std::string& file) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    std::filesystem::remove(file + JournalSuffix, ignored);
}

// link() gives the store its name without replacing one that another copy of the game made
// meanwhile (that one is used); a file system without hard links gets a rename that refuses to
// replace either.
void PutInPlace(const std::string& temporary, const std::filesystem::path& file) {
    if (::link(temporary.c_str(), file.c_str()) == 0 || errno == EEXIST) {
        ::unlink(temporary.c_str());
        return;
    }
    if (errno == EPERM || errno == EOPNOTSUPP) {
        if (RenameWithoutReplacing(temporary, file)) {
            return;
        }
        if (errno == EEXIST) {
            RemoveQuietly(temporary);
            return;
        }
    }
    const int error = errno;
    RemoveQuietly(temporary);
    FailToCreate(file, std::generic_category().message(error));
}

// A new store is written under a temporary name, table and all, and only then given its name, so
// that a killed process never leaves an empty file under that name. Whatever SQLite left beside a
// store that is gone would be replayed into the new one, so it goes first.
void CreateStoreFile(const std::filesystem::path& file) {
    std::error_code ignored;
    for (const char* suffix : {LogSuffix, IndexSuffix, JournalSuffix}) {
        std::filesystem::remove(WithSuffix(file, suffix), ignored);
    }
    std::string temporary = file.string() + ".new-XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) {
        FailToCreate(file, std::generic_category().message(errno));
    }
    ::close(descriptor);
    try {
        SqliteDatabase database = SqliteDatabase::Open(temporary);
        // The rollback journal of a new file syncs it at the commit; the store switches to its
        // write-ahead log once it is opened under its name.
        database.Execute("PRAGMA synchronous = FULL");
        CreateSchema(database);
    } catch (const SqliteError& error) {
        RemoveQuietly(temporary);
        FailToCreate(file, error.what());
    } catch (...) {
        RemoveQuietly(temporary);
        throw;
    }
    PutInPlace(temporary, file);
}

bool IsFolder(const std::filesystem::path& folder) {
    std::error_code ignored;
    return std::filesystem::is_directory(folder, ignored);
}

// The store of the folder, made when missing, with a damaged one moved aside. Raises GameError.
OpenedDatabase OpenStoreIn(const std::filesystem::path& dataDir, std::chrono::milliseconds busyTimeout) {
    const bool folderIsNew = MakeDataFolder(dataDir);
    const std::filesystem::path file = dataDir / SqlitePreferencePersistence::FileName;
    bool created = false;
    if (!Exists(file)) {
        CreateStoreFile(file);
        created = true;
    }
    std::variant<OpenedDatabase, Damage> opened = TryOpen(file.string(), busyTimeout);
    if (const Damage* damage = std::get_if<Damage>(&opened)) {
        const std::filesystem::path aside = MoveAside(file, *damage);
        Log::Error("The preference store " + file.string() + " is damaged or not Grove's (" + damage->Reason +
                   "); moved it to " + aside.string() + " and started with an empty store");
        CreateStoreFile(file);
        created = true;
        opened = TryOpen(file.string(), busyTimeout);
        if (const Damage* again = std::get_if<Damage>(&opened)) {
            throw GameError("The preference store " + file.string() +
                            " cannot be made anew after moving the damaged one aside: " + again->Reason);
        }
    }
    OpenedDatabase& database = std::get<OpenedDatabase>(opened);
    if (created || database.Created) {
        SyncFolder(dataDir);
        if (folderIsNew) {
            SyncFolder(dataDir.parent_path().empty() ? "." : dataDir.parent_path());
        }
    }
    return std::move(database);
}

} // namespace

std::unique_ptr<SqlitePreferencePersistence>
SqlitePreferencePersistence::Open(const std::filesystem::path& dataDir,
                                  std::chrono::milliseconds busyTimeout) {
    OpenedDatabase database = OpenStoreIn(dataDir, busyTimeout);
    const std::filesystem::path file = dataDir / FileName;
    try {
        return std::unique_ptr<SqlitePreferencePersistence>(new SqlitePreferencePersistence(
            std::move(database.Database), file, busyTimeout, std::move(database.Values)));
    } catch (const SqliteError& error) {
        throw GameError("Cannot prepare the preference store " + file.string() + ": " + error.what());
    }
}

SqlitePreferencePersistence::Connection::Connection(SqliteDatabase database)
    : Database(std::move(database)), Begin(Database.Prepare("BEGIN IMMEDIATE")),
      Commit(Database.Prepare("COMMIT")),
      Upsert(Database.Prepare("INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                              "ON CONFLICT (key) DO UPDATE SET value = excluded.value")),
      Delete(Database.Prepare("DELETE FROM preferences WHERE key = ?1")) {}

SqlitePreferencePersistence::SqlitePreferencePersistence(SqliteDatabase database, std::filesystem::path file,
                                                         std::chrono::milliseconds busyTimeout,
                                                         PreferenceMap opened)
    : _connection(std::in_place, std::move(database)), _file(std::move(file)), _busyTimeout(busyTimeout),
      _opened(std::move(opened)) {}

PreferenceMap SqlitePreferencePersistence::Load() {
    if (_opened) {
        PreferenceMap values = std::move(*_opened);
        _opened.reset();
        return values;
    }
    try {
        return ReadValues(_connection->Database);
    } catch (const Damage& damage) {
        throw GameError("The preference store " + _file.string() + " is damaged: " + damage.Reason);
    } catch (const SqliteError& error) {
        throw GameError("Cannot read the preference store " + _file.string() + ": " + error.what());
    }
}

std::optional<std::string> SqlitePreferencePersistence::Write(std::span<const PreferenceChange> changes) {
    if (_lost) {
        if (std::optional<std::string> failure = StartAfresh()) {
            return failure;
        }
    } else {
        // Found gone, this write fails: the store gives the next one every value to start afresh with.
        _lost = WhyNotInPlace();
        if (_lost) {
            return _lost;
        }
    }
    try {
        _connection->Begin.Run();
        WriteChanges(changes);
        _connection->Commit.Run();
    } catch (const SqliteError& error) {
        RollBackQuietly(_connection->Database);
        return error.what();
    }
    // Removed while it was written.
    _lost = WhyNotInPlace();
    return _lost;
}

bool SqlitePreferencePersistence::Unreachable() const {
    return _lost && !IsFolder(_file.parent_path());
}

std::optional<std::string> SqlitePreferencePersistence::WhyNotInPlace() const {
    if (!_connection || !_connection->Database.FileHasMoved()) {
        return std::nullopt;
    }
    const std::filesystem::path folder = _file.parent_path();
    if (!IsFolder(folder)) {
        return "its folder " + folder.string() + " is gone";
    }
    return Exists(_file) ? "another file took its place" : "the file was removed";
}

std::optional<std::string> SqlitePreferencePersistence::StartAfresh() {
    const std::filesystem::path folder = _file.parent_path();
    if (!IsFolder(folder)) {
        // Not made again here: a player who removed the folder may have meant to start over.
        _lost = "its folder " + folder.string() + " is gone";
        return _lost;
    }
    // SQLite leaves the log of a file that has moved where it is, and the file now at the path
    // would replay it: it goes with the connection.
    _connection.reset();
    std::error_code ignored;
    for (const char* suffix : {LogSuffix, IndexSuffix}) {
        std::filesystem::remove(WithSuffix(_file, suffix), ignored);
    }
    try {
        OpenedDatabase database = OpenStoreIn(folder, _busyTimeout);
        _connection.emplace(std::move(database.Database));
    } catch (const std::exception& error) {
        _connection.reset();
        return std::string(error.what());
    }
    Log::Warning("The preference store " + _file.string() + " was no longer there (" + *_lost +
                 "); it is written anew with every value");
    _lost.reset();
    return std::nullopt;
}

void SqlitePreferencePersistence::WriteChanges(std::span<const PreferenceChange> changes) {
    for (const PreferenceChange& change : changes) {
        if (change.Value == nullptr) {
            _connection->Delete.BindText(1, change.Key);
            _connection->Delete.Run();
            continue;
        }
        _connection->Upsert.BindText(1, change.Key);
        if (const std::string* text = std::get_if<std::string>(change.Value)) {
            _connection->Upsert.BindText(2, *text);
        } else {
            _connection->Upsert.BindInt(2, std::get<int>(*change.Value));
        }
        _connection->Upsert.Run();
    }
}

} // namespace Platform
