#pragma once

#include "CorvanePersistence/store/SqliteStatement.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace corvane {

class StoreError;

// One SQLite connection. Every connection is hardened for files that may come from
// elsewhere: defensive mode, an untrusted schema, no extension loading and no
// double-quoted text literals.
class SqliteDatabase {
public:
    enum class Access { readOnly, readWrite };

    // Opens the file at path; read-write creates it when missing and keeps it in WAL
    // journal mode. Throws StoreError with SQLite's description when the file does not
    // open as a database.
    static SqliteDatabase openFile(const std::filesystem::path& path, Access access);
    static SqliteDatabase openInMemory();

    SqliteDatabase(SqliteDatabase&&) noexcept = default;
    SqliteDatabase& operator=(SqliteDatabase&&) noexcept = default;
    ~SqliteDatabase();

    // Runs SQL that binds no values (schema statements built from schema names only).
    void execute(std::string_view sql);
    // A prepared statement for sql, kept for reuse, reset and with no values bound. While
    // one is still running (a step loop over its rows), asking for the same sql gives
    // another, so that a nested use never cuts the outer loop short.
    SqliteStatement& statement(const std::string& sql);

    sqlite3* handle() const { return mHandle.get(); }

    // The StoreError of a failed call that answered result, with SQLite's message and the
    // system's errno behind it. Call it right after the failed call, before any other call
    // on the connection, and with errno cleared before the failed call.
    static StoreError failure(sqlite3* database, int result);
    // Throws failure(database, result).
    [[noreturn]] static void fail(sqlite3* database, int result);

private:
    struct Closer {
        void operator()(sqlite3* database) const;
    };

    explicit SqliteDatabase(sqlite3* handle);
    static SqliteDatabase open(const std::string& name, int flags);

    // Declared first so that it is closed after the statements below are finalised.
    std::unique_ptr<sqlite3, Closer> mHandle;
    std::unordered_map<std::string, std::vector<std::unique_ptr<SqliteStatement>>> mStatements;
};

} // namespace corvane
