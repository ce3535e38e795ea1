#pragma once

#include "CorvaneCore/base/Error.h"

#include <string>
#include <utility>

namespace corvane {

// JSON that does not decode into the expected record: what went wrong and where, as a
// dotted path of keys and [indexes] from the top-level value ("" for the value itself).
class DecodingError : public DataCorrupted {
public:
    enum class Kind { dataCorrupted, keyNotFound, valueNotFound, typeMismatch };

    DecodingError(Kind kind, std::string path, const std::string& message)
        : DataCorrupted(message), mKind(kind), mPath(std::move(path)) {}

    Kind kind() const { return mKind; }
    const std::string& path() const { return mPath; }

private:
    Kind mKind;
    std::string mPath;
};

} // namespace corvane
