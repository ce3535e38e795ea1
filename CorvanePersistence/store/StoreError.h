#pragma once

#include "CorvaneCore/base/Error.h"

#include <string>

namespace corvane {

// A failure of the library store: SQLite's result code and its own description.
class StoreError : public Error {
public:
    StoreError(int code, const std::string& description) : Error(description), mCode(code) {}

    // SQLite's extended result code (SQLITE_READONLY, SQLITE_CONSTRAINT_TRIGGER, ...).
    int code() const { return mCode; }

private:
    int mCode;
};

// A file that is not a store of ours: another program's (by the id in its header), or one
// with our tables in a layout this build cannot read. The file is left as it was.
class ForeignStoreError : public StoreError {
public:
    using StoreError::StoreError;
};

} // namespace corvane
