#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace corvane {

// One prepared statement. Values are only ever bound, never spliced into the text.
// Indices of bind calls count from 1, those of column reads from 0, as in SQLite.
class SqliteStatement {
public:
    // A column's value as the file holds it, of whichever type, to be bound again as it was.
    using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

    SqliteStatement(sqlite3* database, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void bindNull(int index);
    void bindInt64(int index, std::int64_t value);
    void bindDouble(int index, double value);
    void bindText(int index, std::string_view text);
    void bindValue(int index, const Value& value);

    // Runs to the next row: true when a row is ready, false when the statement is done.
    // Throws StoreError on failure, after resetting the statement.
    bool step();
    // Runs a statement that gives no rows.
    void run();
    // Makes the statement ready to run again, with no values bound.
    void reset();
    // True between a step that gave a row and the end of the run or the next reset.
    bool isRunning() const;

    bool isNull(int column) const;
    std::int64_t columnInt64(int column) const;
    double columnDouble(int column) const;
    // Valid until the next step or reset.
    std::string_view columnText(int column) const;
    // A blob is kept as its bytes and binds again as text, as a text read of it would see it.
    Value columnValue(int column) const;

private:
    sqlite3* mDatabase;
    sqlite3_stmt* mStatement = nullptr;
};

} // namespace corvane
