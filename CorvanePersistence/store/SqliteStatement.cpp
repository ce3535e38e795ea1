/*
 * Wraps a prepared SQLite statement from compilation to finalizing, turning SQLite's result codes
 * into errors on the way. The expected cycle is bind, step until it returns false while reading
 * columns after each true, then reset before binding again, since SQLite refuses a bind on a
 * statement that is still mid-run. The database handle is kept only to describe failures; the
 * statement handle is owned here.
 */
#include "CorvanePersistence/store/SqliteStatement.h"

#include "CorvanePersistence/store/SqliteDatabase.h"
#include "CorvanePersistence/store/StoreError.h"

#include <cerrno>
#include <sqlite3.h>
#include <type_traits>

namespace corvane {

SqliteStatement::SqliteStatement(sqlite3* database, std::string_view sql) : mDatabase(database)
{
    const char* tail = nullptr;
    errno = 0;
    // The length goes along because a string_view need not end in a zero byte. SQLite sets tail to
    // just past the first statement it compiled.
    const int result = sqlite3_prepare_v3(database, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                          &mStatement, &tail);
    if (result != SQLITE_OK)
        SqliteDatabase::fail(database, result);
    // SQLite would quietly ignore a second statement; refuse it instead.
    const std::string_view rest(tail, static_cast<std::size_t>(sql.data() + sql.size() - tail));
    // Text of only spaces or comments compiles without error to a null statement, so that is
    // tested too. With "SELECT 1; SELECT 2" the rest is " SELECT 2" and is refused; after "SELECT
    // 1;\n" only a newline is left, which passes.
    if (!mStatement || rest.find_first_not_of(" \t\n;") != std::string_view::npos) {
        // The destructor does not run for an object whose constructor throws, so the handle is
        // released here.
        sqlite3_finalize(mStatement);
        throw StoreError(SQLITE_MISUSE, "A statement must hold exactly one SQL statement.");
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(mStatement);
}

namespace {

void check(sqlite3* database, int result)
{
    if (result != SQLITE_OK)
        SqliteDatabase::fail(database, result);
}

} // namespace

void SqliteStatement::bindNull(int index)
{
    check(mDatabase, sqlite3_bind_null(mStatement, index));
}

void SqliteStatement::bindInt64(int index, std::int64_t value)
{
    check(mDatabase, sqlite3_bind_int64(mStatement, index, value));
}

void SqliteStatement::bindDouble(int index, double value)
{
    check(mDatabase, sqlite3_bind_double(mStatement, index, value));
}

void SqliteStatement::bindText(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes before the call returns, so the caller's text
    // may go away at once. A view with a null data pointer binds as NULL.
    check(mDatabase, sqlite3_bind_text64(mStatement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

void SqliteStatement::bindValue(int index, const Value& value)
{
    std::visit(
        [this, index](const auto& held) {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, std::monostate>)
                bindNull(index);
            else if constexpr (std::is_same_v<Held, std::int64_t>)
                bindInt64(index, held);
            else if constexpr (std::is_same_v<Held, double>)
                bindDouble(index, held);
            else
                bindText(index, held);
        },
        value);
}

SqliteStatement::Value SqliteStatement::columnValue(int column) const
{
    // The type is asked before any read, because a converting read leaves the reported type
    // undefined.
    switch (sqlite3_column_type(mStatement, column)) {
    case SQLITE_NULL: return std::monostate{};
    case SQLITE_INTEGER: return columnInt64(column);
    case SQLITE_FLOAT: return columnDouble(column);
    // Text and blobs both land here; the copy outlives the next step, unlike the view.
    default: return std::string(columnText(column));
    }
}

bool SqliteStatement::step()
{
    // Cleared so that the errno a failure reports is one this step left.
    errno = 0;
    const int result = sqlite3_step(mStatement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    // Taken before the reset, which may run system calls of its own.
    const StoreError error = SqliteDatabase::failure(mDatabase, result);
    // Only the run is ended: the bound values stay until reset() clears them.
    sqlite3_reset(mStatement);
    throw error;
}

void SqliteStatement::run()
{
    while (step()) {
    }
}

bool SqliteStatement::isRunning() const
{
    return sqlite3_stmt_busy(mStatement) != 0;
}

void SqliteStatement::reset()
{
    // The code returned here only repeats the failure of the last step, which step() has already
    // thrown.
    sqlite3_reset(mStatement);
    sqlite3_clear_bindings(mStatement);
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(mStatement, column) == SQLITE_NULL;
}

// NULL reads as 0, so isNull is needed to tell the two apart.
std::int64_t SqliteStatement::columnInt64(int column) const
{
    return sqlite3_column_int64(mStatement, column);
}

double SqliteStatement::columnDouble(int column) const
{
    return sqlite3_column_double(mStatement, column);
}

std::string_view SqliteStatement::columnText(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(mStatement, column));
    if (!text)
        return {};
    // The byte count is asked after the text, since the conversion can change it: the integer 42
    // becomes "42", two bytes.
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(mStatement, column))};
}

} // namespace corvane
