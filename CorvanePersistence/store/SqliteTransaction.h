#pragma once

#include "CorvanePersistence/store/SqliteDatabase.h"

namespace corvane {

// A write transaction that rolls back unless it is committed.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDatabase& database) : mDatabase(database) { mDatabase.execute("BEGIN IMMEDIATE"); }
    ~SqliteTransaction()
    {
        if (!mCommitted) {
            try {
                mDatabase.execute("ROLLBACK");
            } catch (...) {
                // SQLite has already rolled back when ROLLBACK itself fails.
            }
        }
    }
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    void commit()
    {
        mDatabase.execute("COMMIT");
        mCommitted = true;
    }

private:
    SqliteDatabase& mDatabase;
    bool mCommitted = false;
};

} // namespace corvane
