#pragma once

#include <stdexcept>
#include <string>

namespace corvane {

// The one error type of the project: it carries a message for the user or the log.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Stored or transmitted data that does not decode into the expected value.
class DataCorrupted : public Error {
public:
    using Error::Error;
};

} // namespace corvane
