#pragma once

#include "Platform/Storage/SqliteStatement.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;

namespace Platform {

// One SQLite connection, closed with the object. Failures raise SqliteError.
class SqliteDatabase {
public:
    // Opens the file for reading and writing, creating it when missing; ":memory:" for a database
    // that lives only in memory.
    static SqliteDatabase Open(const std::string& file);

    ~SqliteDatabase();
    SqliteDatabase(SqliteDatabase&& other) noexcept;
    SqliteDatabase& operator=(SqliteDatabase&& other) noexcept;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Runs fixed SQL of our own (never text from outside: that goes through Prepare and Bind).
    void Execute(const char* sql);
    SqliteStatement Prepare(std::string_view sql);

    // The first column of the first row of fixed SQL of our own.
    std::int64_t QueryInt(const char* sql);
    std::string QueryText(const char* sql);

    // How long a statement waits for another connection's lock before it fails with SQLITE_BUSY.
    void SetBusyTimeout(std::chrono::milliseconds timeout);
    // While on, closing the connection leaves the write-ahead log and its index in place instead of
    // deleting them.
    void SetKeepLogOnClose(bool keep);
    bool ReadOnly() const;
    // True once the file at the path the database was opened from is another one or none (removed,
    // renamed, its folder gone): SQLite goes on writing to the file it holds, which nobody reopens.
    bool FileHasMoved() const;
    // True between BEGIN and COMMIT or ROLLBACK, also after a failure left a transaction open.
    bool InTransaction() const;
    std::string ErrorMessage() const;

private:
    explicit SqliteDatabase(sqlite3* handle) : _handle(handle) {}

    sqlite3* _handle;
};

} // namespace Platform
