#include "tests/CorvanePersistence/support/StoreTestFiles.h"

#include "CorvanePersistence/store/SqliteDatabase.h"
#include "CorvanePersistence/store/StoreError.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <vector>

using namespace corvane;
using namespace storetest;

namespace {

int setting(sqlite3* db, int option)
{
    int value = -1;
    sqlite3_db_config(db, option, -1, &value);
    return value;
}

} // namespace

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
    const std::string hostile = "x'); DROP TABLE T; --";
    auto& insert = database.statement("INSERT INTO T VALUES (?1, ?2, ?3)");
    insert.bindText(1, hostile);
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
    EXPECT_THROW(database.execute("SELECT 1; SELECT 2"), StoreError);
    EXPECT_THROW(database.execute(""), StoreError);
    try {
        database.execute("SELECT * FROM missing");
        FAIL() << "the statement should have failed";
    } catch (const StoreError& error) {
        EXPECT_EQ(error.code(), SQLITE_ERROR);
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
        auto& nested = database.statement(sql);
        EXPECT_NE(&nested, &rows);
        while (nested.step())
            ++innerRows;
    }
    EXPECT_EQ(outer, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(innerRows, 9);
    // Once the outer loop is done, its statement is handed out again.
    EXPECT_EQ(&database.statement(sql), &rows);
}

TEST(StoreSqlite, AQuotedNameOfAMissingColumnIsAnErrorNotAText)
{
    SqliteDatabase database = SqliteDatabase::openInMemory();
    database.execute("CREATE TABLE T (A INTEGER)");
    database.execute("INSERT INTO T VALUES (1), (2)");
    EXPECT_THROW(database.statement("SELECT \"Z_PK\" FROM T"), StoreError);
    EXPECT_THROW(database.execute("CREATE INDEX I ON T (\"MISSING\")"), StoreError);
}
