#include "Platform/Storage/SqliteStatement.h"

#include "Platform/Storage/SqliteError.h"

#include <sqlite3.h>
#include <utility>

namespace Platform {

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(_statement);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : _statement(std::exchange(other._statement, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(_statement);
        _statement = std::exchange(other._statement, nullptr);
    }
    return *this;
}

void SqliteStatement::BindText(int index, std::string_view text) {
    // SQLITE_TRANSIENT: SQLite copies the bytes, so the caller's buffer may go away before Step.
    const int code =
        sqlite3_bind_text64(_statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (code != SQLITE_OK) {
        Fail(code);
    }
}

void SqliteStatement::BindInt(int index, std::int64_t value) {
    const int code = sqlite3_bind_int64(_statement, index, value);
    if (code != SQLITE_OK) {
        Fail(code);
    }
}

bool SqliteStatement::Step() {
    const int code = sqlite3_step(_statement);
    if (code == SQLITE_ROW) {
        return true;
    }
    if (code == SQLITE_DONE) {
        return false;
    }
    Fail(code);
}

void SqliteStatement::Run() {
    while (Step()) {
    }
    Reset();
}

void SqliteStatement::Reset() {
    // The result of reset repeats the last step's error, which Step has already raised.
    sqlite3_reset(_statement);
    sqlite3_clear_bindings(_statement);
}

int SqliteStatement::ColumnType(int column) const {
    return sqlite3_column_type(_statement, column);
}

std::string_view SqliteStatement::ColumnText(int column) const {
    // Ask for the text before its length: the length is that of the form just produced.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
    const int bytes = sqlite3_column_bytes(_statement, column);
    return text == nullptr ? std::string_view{} : std::string_view(text, static_cast<std::size_t>(bytes));
}

std::int64_t SqliteStatement::ColumnInt(int column) const {
    return sqlite3_column_int64(_statement, column);
}

void SqliteStatement::Fail(int code) {
    sqlite3* database = sqlite3_db_handle(_statement);
    const std::string message = sqlite3_errmsg(database);
    const int extended = sqlite3_extended_errcode(database);
    Reset();
    throw SqliteError(extended != SQLITE_OK ? extended : code, message);
}

} // namespace Platform
