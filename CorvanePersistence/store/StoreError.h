#pragma once

#include "CorvaneCore/base/Error.h"

#include <string>

namespace corvane {

// A failure of the library store: SQLite's result code and its own description, and the
// system's error number when a failed system call caused it.
class StoreError : public Error {
public:
    StoreError(int code, const std::string& description, int systemErrno = 0)
        : Error(description), mCode(code), mSystemErrno(systemErrno)
    {
    }

    // SQLite's extended result code (SQLITE_READONLY, SQLITE_CONSTRAINT_TRIGGER, ...).
    int code() const { return mCode; }
    // The errno behind the failure (ENOSPC, EFBIG, EIO, ...), 0 when there is none.
    int systemErrno() const { return mSystemErrno; }

private:
    int mCode;
    int mSystemErrno;
};

// A file that is not a store of ours: another program's (by the id in its header), or one
// with our tables in a layout this build cannot read. The file is left as it was.
class ForeignStoreError : public StoreError {
public:
    using StoreError::StoreError;
};

} // namespace corvane
