#pragma once

#include "CorvaneCore/base/Error.h"

namespace corvane {

// A file whose contents cannot be taken: missing, not a regular file, or not readable.
class FileReadCorruptFile : public Error {
public:
    using Error::Error;
};

} // namespace corvane
