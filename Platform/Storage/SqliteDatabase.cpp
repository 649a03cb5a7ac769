/*
 * Wraps a SQLite connection handle so that it has one owner and errors arrive as exceptions. Open
 * creates the handle, moves pass it on, and the destructor or a move assignment closes it. Execute
 * and Prepare turn a failed call into SqliteError with the extended code and message; the two
 * query helpers are built on Prepare and read a single value.
 */
#include "Platform/Storage/SqliteDatabase.h"

#include "Platform/Storage/SqliteError.h"

#include <sqlite3.h>
#include <utility>

namespace Platform {

SqliteDatabase SqliteDatabase::Open(const std::string& file) {
    sqlite3* handle = nullptr;
    // NOMUTEX leaves out the connection's own lock, so two threads must not use it at the same
    // time.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int code = sqlite3_open_v2(file.c_str(), &handle, flags, nullptr);
    if (code != SQLITE_OK) {
        // Even a failed open hands back a handle that holds the message and must be closed.
        const std::string message = handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(code);
        const int extended = handle != nullptr ? sqlite3_extended_errcode(handle) : code;
        sqlite3_close_v2(handle);
        throw SqliteError(extended, message);
    }
    sqlite3_extended_result_codes(handle, 1);
    return SqliteDatabase(handle);
}

SqliteDatabase::~SqliteDatabase() {
    // Statements belong to their owners; _v2 closes once the last of them is finalised.
    sqlite3_close_v2(_handle);
}

// The source is left with null, which sqlite3_close_v2 ignores, so the handle is closed once.
SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept
    : _handle(std::exchange(other._handle, nullptr)) {}

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept {
    if (this != &other) {
        sqlite3_close_v2(_handle);
        _handle = std::exchange(other._handle, nullptr);
    }
    return *this;
}

void SqliteDatabase::Execute(const char* sql) {
    const int code = sqlite3_exec(_handle, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        throw SqliteError(sqlite3_extended_errcode(_handle), ErrorMessage());
    }
}

SqliteStatement SqliteDatabase::Prepare(std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    // The length is passed because a string_view need not end in a zero byte.
    const int code = sqlite3_prepare_v3(_handle, sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(statement);
        throw SqliteError(sqlite3_extended_errcode(_handle), ErrorMessage());
    }
    return SqliteStatement(statement);
}

// No row gives 0, the same as a stored 0.
std::int64_t SqliteDatabase::QueryInt(const char* sql) {
    SqliteStatement statement = Prepare(sql);
    return statement.Step() ? statement.ColumnInt(0) : 0;
}

std::string SqliteDatabase::QueryText(const char* sql) {
    SqliteStatement statement = Prepare(sql);
    // Copied while the statement lives: SQLite frees the text when it is finalised.
    return statement.Step() ? std::string(statement.ColumnText(0)) : std::string();
}

void SqliteDatabase::SetBusyTimeout(std::chrono::milliseconds timeout) {
    sqlite3_busy_timeout(_handle, static_cast<int>(timeout.count()));
}

void SqliteDatabase::SetKeepLogOnClose(bool keep) {
    // 1 turns it on and 0 off; a negative number would only ask for the setting.
    int persist = keep ? 1 : 0;
    sqlite3_file_control(_handle, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
}

bool SqliteDatabase::ReadOnly() const {
    return sqlite3_db_readonly(_handle, "main") == 1;
}

bool SqliteDatabase::FileHasMoved() const {
    int moved = 0;
    // A file that cannot even be asked about is taken to be in place, as nothing says otherwise.
    return sqlite3_file_control(_handle, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

bool SqliteDatabase::InTransaction() const {
    // Autocommit is on outside a transaction and BEGIN turns it off, so 0 means one is open.
    return sqlite3_get_autocommit(_handle) == 0;
}

std::string SqliteDatabase::ErrorMessage() const {
    return sqlite3_errmsg(_handle);
}

} // namespace Platform
