/*
 * Checks the SQLite wrapper on real files and in memory: errors that carry SQLite's code and the
 * system's errno, connection settings, value binding and the reuse of prepared statements. The two
 * disk tests share a pattern: commit one small row, make a large commit fail for lack of room,
 * then confirm that only the small row remains. One reaches the failure through a file size limit,
 * the other through a tiny file system mounted in a child process. The remaining tests work on one
 * connection at a time and look at what it accepts, refuses or hands out.
 */
#include "CorvanePersistence/store/SqliteDatabase.h"
#include "CorvanePersistence/store/StoreError.h"
#include "tests/CorvanePersistence/support/FileSizeLimit.h"
#include "tests/CorvanePersistence/support/StoreTestFiles.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sched.h>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <vector>

using namespace corvane;
using namespace storetest;

namespace {

int setting(sqlite3* db, int option)
{
    // A new value of -1 asks sqlite3_db_config to leave the option alone and only report it.
    // Starting from -1 means a failed call matches neither the 0 nor the 1 that the tests expect.
    int value = -1;
    sqlite3_db_config(db, option, -1, &value);
    return value;
}

// A library in WAL mode with one committed row, "kept", still in its log.
SqliteDatabase libraryWithOneRow(const std::filesystem::path& file)
{
    SqliteDatabase database = SqliteDatabase::openFile(file, SqliteDatabase::Access::readWrite);
    database.execute("CREATE TABLE ZNOTE (ZTEXT TEXT)");
    database.execute("INSERT INTO ZNOTE VALUES ('kept')");
    // Handed back open, since closing the last connection would normally move the log into the
    // main file and delete it.
    return database;
}

// Commits one more large row; gives the failure, if any.
std::optional<StoreError> commitLargeRow(SqliteDatabase& database)
{
    try {
        database.execute("BEGIN IMMEDIATE");
        // 200000 random bytes become 400000 hex characters, which is more than the 256 KiB file
        // system of the later test can hold.
        database.execute("INSERT INTO ZNOTE VALUES (hex(randomblob(200000)))");
        database.execute("COMMIT");
        return std::nullopt;
    } catch (const StoreError& error) {
        // SQLite may already have rolled back by itself after a full disk or an I/O error, and
        // ROLLBACK then fails too. That second error is dropped so that the caller gets the first
        // one.
        try {
            database.execute("ROLLBACK");
        } catch (const StoreError&) {
        }
        return error;
    }
}

} // namespace

TEST(StoreSqlite, AWritePastTheFileSizeLimitCarriesTheSystemsErrno)
{
    TemporaryFolder folder;
    const auto file = folder.path("limited.store");
    std::optional<StoreError> failure;
    {
        SqliteDatabase database = libraryWithOneRow(file);
        // The committed row is still in the log, so the limit is set to exactly the present size:
        // what is there stays readable, and anything appended goes past it.
        const auto logSize = std::filesystem::file_size(file.string() + "-wal");
        ASSERT_GT(logSize, 0u);
        {
            // The next frames go after the log's end, so they are past the limit.
            const storetest::FileSizeLimit limit(logSize);
            ASSERT_TRUE(limit.isSet());
            failure = commitLargeRow(database);
        }
    }
    ASSERT_TRUE(failure);
    // The low byte is the primary code and the higher bits hold the detail. SQLITE_IOERR_WRITE,
    // for example, is 778, and 778 & 0xFF is 10, SQLITE_IOERR.
    EXPECT_EQ(failure->code() & 0xFF, SQLITE_IOERR) << failure->what();
    EXPECT_EQ(failure->systemErrno(), EFBIG) << failure->what();
    EXPECT_EQ(query(file, "SELECT ZTEXT FROM ZNOTE"), (std::vector<std::vector<std::string>>{{"kept"}}));
}

TEST(StoreSqlite, AWriteOntoAFullFileSystemCarriesTheSystemsErrno)
{
    // A small tmpfs of a mount namespace of its own, in a child process, which writes what it
    // saw to a pipe: the code, the errno, then whether the stored row stayed.
    TemporaryFolder folder;
    const auto mountPoint = folder.path("small");
    std::filesystem::create_directory(mountPoint);
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(channel[0]);
        int report[3] = {-1, 0, 0};
        // A mount namespace alone needs privileges, so a user namespace is tried along with it if
        // that fails. Making the whole tree private before mounting keeps the tmpfs from spreading
        // to the parent's namespace. The chain stops at the first step that fails.
        const bool mounted = (::unshare(CLONE_NEWNS) == 0 || ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) &&
                             ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                             ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=256k") == 0;
        if (mounted) {
            const auto file = mountPoint / "full.store";
            try {
                SqliteDatabase database = libraryWithOneRow(file);
                if (const auto failure = commitLargeRow(database)) {
                    report[0] = failure->code();
                    report[1] = failure->systemErrno();
                }
                auto& select = database.statement("SELECT group_concat(ZTEXT) FROM ZNOTE");
                // group_concat joins all rows with commas, so equality with "kept" shows both that
                // the first row survived and that nothing of the large one did.
                report[2] = select.step() && select.columnText(0) == "kept";
            } catch (const StoreError&) {
                // Marks a StoreError from the setup or the final select, as commitLargeRow returns
                // its own. The parent's comparison with SQLITE_FULL then fails.
                report[0] = -2;
            }
        }
        (void)!::write(channel[1], report, sizeof report);
        ::_exit(0);
    }
    ::close(channel[1]);
    int report[3] = {};
    // The parent has closed its own write end, so if the child dies early this returns 0 and does
    // not block. The child is waited for before any assertion can leave the test.
    const ssize_t got = ::read(channel[0], report, sizeof report);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(got, ssize_t(sizeof report));
    if (report[0] == -1)
        GTEST_SKIP() << "no small file system can be mounted here";
    EXPECT_EQ(report[0], SQLITE_FULL);
    EXPECT_EQ(report[1], ENOSPC);
    EXPECT_EQ(report[2], 1) << "the committed row stays";
}

TEST(StoreSqlite, ConnectionsAreHardenedForForeignFiles)
{
    TemporaryFolder folder;
    const auto file = folder.path("foreign.store");
    execute(file, "CREATE TABLE ZTHING (Z_PK INTEGER PRIMARY KEY)");
    for (const auto access : {SqliteDatabase::Access::readWrite, SqliteDatabase::Access::readOnly}) {
        SCOPED_TRACE(access == SqliteDatabase::Access::readOnly ? "read-only" : "read-write");
        SqliteDatabase database = SqliteDatabase::openFile(file, access);
        EXPECT_EQ(setting(database.handle(), SQLITE_DBCONFIG_DEFENSIVE), 1);
        EXPECT_EQ(setting(database.handle(), SQLITE_DBCONFIG_TRUSTED_SCHEMA), 0);
        EXPECT_EQ(setting(database.handle(), SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION), 0);
        EXPECT_EQ(setting(database.handle(), SQLITE_DBCONFIG_DQS_DML), 0);
        EXPECT_EQ(setting(database.handle(), SQLITE_DBCONFIG_DQS_DDL), 0);
        // The access mode is checked through SQLite itself, which answers 1 for read-only, 0 for
        // writable and -1 for an unknown database name.
        EXPECT_EQ(sqlite3_db_readonly(database.handle(), "main"), access == SqliteDatabase::Access::readOnly ? 1 : 0);
        // Defensive mode refuses to write the schema table directly.
        database.execute("PRAGMA writable_schema=ON");
        EXPECT_THROW(database.execute("DELETE FROM sqlite_schema"), StoreError);
        EXPECT_EQ(query(file, "SELECT name FROM sqlite_schema"), (std::vector<std::vector<std::string>>{{"ZTHING"}}));
    }
}

TEST(StoreSqlite, StatementsBindTheirValues)
{
    SqliteDatabase database = SqliteDatabase::openInMemory();
    database.execute("CREATE TABLE T (A TEXT, B INTEGER, C REAL)");
    // Pasted into the SQL, this would close the literal and start a second statement. Bound as a
    // value, it has to come back character for character.
    const std::string hostile = "x'); DROP TABLE T; --";
    auto& insert = database.statement("INSERT INTO T VALUES (?1, ?2, ?3)");
    // Parameters count from 1 but result columns count from 0, so parameter 1 is read back below
    // as column 0.
    insert.bindText(1, hostile);
    // The magnitude is 2^53 + 1, which would change if the value passed through a double.
    insert.bindInt64(2, -9'007'199'254'740'993);
    insert.bindDouble(3, 0.1);
    insert.run();
    auto& select = database.statement("SELECT A, B, C FROM T");
    ASSERT_TRUE(select.step());
    EXPECT_EQ(select.columnText(0), hostile);
    EXPECT_EQ(select.columnInt64(1), -9'007'199'254'740'993);
    EXPECT_EQ(select.columnDouble(2), 0.1);
    EXPECT_FALSE(select.step());
}

TEST(StoreSqlite, FailuresCarrySqlitesCodeAndDescription)
{
    SqliteDatabase database = SqliteDatabase::openInMemory();
    // execute takes exactly one statement: two in one text are refused, and so is a text with
    // none.
    EXPECT_THROW(database.execute("SELECT 1; SELECT 2"), StoreError);
    EXPECT_THROW(database.execute(""), StoreError);
    try {
        database.execute("SELECT * FROM missing");
        FAIL() << "the statement should have failed";
    } catch (const StoreError& error) {
        EXPECT_EQ(error.code(), SQLITE_ERROR);
        // The message is SQLite's own text with nothing added, so a prefix or the SQL put into
        // what() would break this.
        EXPECT_STREQ(error.what(), "no such table: missing");
    }
}

TEST(StoreSqlite, ANestedUseOfAStatementLeavesTheOuterLoopRunning)
{
    SqliteDatabase database = SqliteDatabase::openInMemory();
    database.execute("CREATE TABLE T (A INTEGER)");
    database.execute("INSERT INTO T VALUES (1), (2), (3)");
    const std::string sql = "SELECT A FROM T ORDER BY A";
    std::vector<std::int64_t> outer;
    int innerRows = 0;
    auto& rows = database.statement(sql);
    // Bounded, so that a restarted outer loop fails instead of running forever.
    while (outer.size() < 10 && rows.step()) {
        outer.push_back(rows.columnInt64(0));
        // The outer loop is still in the middle of its rows, so the same SQL must give a second
        // statement. Resetting the first would send the outer loop back to row 1.
        auto& nested = database.statement(sql);
        EXPECT_NE(&nested, &rows);
        while (nested.step())
            ++innerRows;
    }
    EXPECT_EQ(outer, (std::vector<std::int64_t>{1, 2, 3}));
    // Each of the 3 outer rows runs a full inner loop of 3 rows, which makes 9.
    EXPECT_EQ(innerRows, 9);
    // Once the outer loop is done, its statement is handed out again.
    EXPECT_EQ(&database.statement(sql), &rows);
}

TEST(StoreSqlite, AQuotedNameOfAMissingColumnIsAnErrorNotAText)
{
    SqliteDatabase database = SqliteDatabase::openInMemory();
    database.execute("CREATE TABLE T (A INTEGER)");
    database.execute("INSERT INTO T VALUES (1), (2)");
    // By default SQLite may read an unknown name in double quotes as a text, and this would then
    // return "Z_PK" once per row. With that turned off the error comes when the statement is
    // prepared, before any step.
    EXPECT_THROW(database.statement("SELECT \"Z_PK\" FROM T"), StoreError);
    // The same rule for schema statements, which SQLite controls by a separate option; otherwise
    // the index would be built on a constant text.
    EXPECT_THROW(database.execute("CREATE INDEX I ON T (\"MISSING\")"), StoreError);
}
