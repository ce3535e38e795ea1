#pragma once

#include "CorvaneCore/base/Error.h"

#include <string>
#include <utility>

// The errors of reading and writing range files.
namespace corvane {

// JSON that does not decode into the expected record: what went wrong and where, as a
// dotted path of keys and [indexes] from the top-level value ("" for the value itself).
class DecodingError : public DataCorrupted {
public:
    enum class Kind { dataCorrupted, keyNotFound, valueNotFound, typeMismatch };

    DecodingError(Kind kind, std::string path, const std::string& message)
        : DataCorrupted(message), mKind(kind), mPath(std::move(path))
    {
    }

    Kind kind() const { return mKind; }
    const std::string& path() const { return mPath; }

private:
    Kind mKind;
    std::string mPath;
};

// A value that cannot be written as JSON, such as a number that is not finite.
class EncodingError : public Error {
public:
    using Error::Error;
};

// A file whose contents cannot be taken: missing, not a regular file, or not readable.
class FileReadCorruptFile : public Error {
public:
    FileReadCorruptFile(const std::string& message, int systemCode) : Error(message), mSystemCode(systemCode) {}

    // The errno of the failed call, 0 when no call failed (a path that is no regular file).
    int systemCode() const { return mSystemCode; }

private:
    int mSystemCode;
};

// A range file above the import's size limit (CrangeImport::limitBytes); it is not decoded.
class CrangeFileTooLarge : public Error {
public:
    CrangeFileTooLarge();
};

} // namespace corvane
