#include "CorvanePersistence/store/SqliteDatabase.h"

#include "CorvanePersistence/store/StoreError.h"

#include <cerrno>
#include <sqlite3.h>

namespace corvane {

namespace {

// How long a connection waits for another connection's write lock before it fails.
constexpr int BUSY_TIMEOUT_MS = 2000;

// The errno behind a failed call. SQLite keeps one for failed opens and I/O
// (sqlite3_system_errno), though this SQLite leaves it 0 for failed writes, and its unix
// layer answers a full disk with SQLITE_FULL, "not a system error". errno as the failed call
// left it tells the cause then; for SQLITE_FULL only the numbers that mean a full disk or a
// size limit count, so a number left by an earlier probe of the call never shows.
int systemErrno(sqlite3* database, int result, int callErrno)
{
    // A file shorter than SQLite expected: no call failed.
    if (result == SQLITE_IOERR_SHORT_READ)
        return 0;
    switch (result & 0xFF) {
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        if (database)
            if (const int kept = sqlite3_system_errno(database))
                return kept;
        return callErrno;
    case SQLITE_FULL: return callErrno == ENOSPC || callErrno == EDQUOT || callErrno == EFBIG ? callErrno : 0;
    default: return 0;
    }
}

void configure(sqlite3* database, int option, int value)
{
    const int result = sqlite3_db_config(database, option, value, nullptr);
    if (result != SQLITE_OK)
        SqliteDatabase::fail(database, result);
}

} // namespace

void SqliteDatabase::Closer::operator()(sqlite3* database) const
{
    sqlite3_close_v2(database);
}

SqliteDatabase::SqliteDatabase(sqlite3* handle) : mHandle(handle) {}

SqliteDatabase::~SqliteDatabase()
{
    mStatements.clear();
}

StoreError SqliteDatabase::failure(sqlite3* database, int result)
{
    const int callErrno = errno;
    const int system = systemErrno(database, result, callErrno);
    const char* description = database ? sqlite3_errmsg(database) : sqlite3_errstr(result);
    return StoreError(result, description ? description : sqlite3_errstr(result), system);
}

void SqliteDatabase::fail(sqlite3* database, int result)
{
    throw failure(database, result);
}

SqliteDatabase SqliteDatabase::open(const std::string& name, int flags)
{
    sqlite3* raw = nullptr;
    errno = 0;
    const int result = sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_EXRESCODE, nullptr);
    SqliteDatabase database(raw);
    if (result != SQLITE_OK)
        fail(raw, result);
    configure(raw, SQLITE_DBCONFIG_DEFENSIVE, 1);
    configure(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0);
    configure(raw, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0);
    // Without this a quoted name of a missing column reads as a text literal.
    configure(raw, SQLITE_DBCONFIG_DQS_DML, 0);
    configure(raw, SQLITE_DBCONFIG_DQS_DDL, 0);
    sqlite3_busy_timeout(raw, BUSY_TIMEOUT_MS);
    // Reading the schema is what tells a database from any other file.
    database.execute("SELECT count(*) FROM sqlite_schema");
    return database;
}

SqliteDatabase SqliteDatabase::openFile(const std::filesystem::path& path, Access access)
{
    // An absolute path never reads as a "file:" URI, whatever the name holds.
    const std::string name = std::filesystem::absolute(path).string();
    if (access == Access::readOnly)
        return open(name, SQLITE_OPEN_READONLY);
    SqliteDatabase database = open(name, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    auto& mode = database.statement("PRAGMA journal_mode=WAL");
    if (!mode.step() || mode.columnText(0) != "wal")
        throw StoreError(SQLITE_ERROR, "The store could not be switched to write-ahead logging.");
    mode.reset();
    // With write-ahead logging this never corrupts the file; only a power cut or a crash of
    // the system (not of the program) can lose the last saves.
    database.execute("PRAGMA synchronous=NORMAL");
    return database;
}

SqliteDatabase SqliteDatabase::openInMemory()
{
    return open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

void SqliteDatabase::execute(std::string_view sql)
{
    SqliteStatement(handle(), sql).run();
}

SqliteStatement& SqliteDatabase::statement(const std::string& sql)
{
    auto& statements = mStatements[sql];
    for (const auto& statement : statements) {
        if (!statement->isRunning()) {
            statement->reset();
            return *statement;
        }
    }
    return *statements.emplace_back(std::make_unique<SqliteStatement>(handle(), sql));
}

} // namespace corvane
