#pragma once

#include "CorvaneCore/base/Error.h"

#include <cstdint>

namespace corvane {

// A range file whose format version is newer than this program reads. Refused rather
// than read in part, so that saving it again cannot drop what the newer format added.
class CrangeVersionTooNew : public Error {
public:
    explicit CrangeVersionTooNew(std::int64_t version);

    std::int64_t version() const { return mVersion; }

private:
    std::int64_t mVersion;
};

} // namespace corvane
