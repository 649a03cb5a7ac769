#pragma once

#include <cstdint>
#include <string_view>

struct sqlite3_stmt;

namespace Platform {

// One prepared statement. Values only ever reach SQL as bound parameters, so no text a player or
// a file supplies can change a statement. Failures raise SqliteError.
class SqliteStatement {
public:
    explicit SqliteStatement(sqlite3_stmt* statement) : _statement(statement) {}
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters count from 1, as in the SQL text (?1, ?2).
    void BindText(int index, std::string_view text);
    void BindInt(int index, std::int64_t value);

    // True while there is a row to read, false when the statement is done.
    bool Step();
    // Runs a statement that yields no rows, then makes it ready for the next use.
    void Run();
    // Ready to run again with new parameters.
    void Reset();

    // SQLITE_INTEGER, SQLITE_TEXT, ... of the current row's column (from 0).
    int ColumnType(int column) const;
    // Valid until the next Step or Reset.
    std::string_view ColumnText(int column) const;
    std::int64_t ColumnInt(int column) const;

private:
    [[noreturn]] void Fail(int code);

    sqlite3_stmt* _statement;
};

} // namespace Platform
