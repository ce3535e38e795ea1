#pragma once

#include "CorvaneCore/base/Error.h"

namespace corvane {

// A value that cannot be written as JSON, such as a number that is not finite.
class EncodingError : public Error {
public:
    using Error::Error;
};

} // namespace corvane
