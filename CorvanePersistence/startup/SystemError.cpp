#include "CorvanePersistence/startup/SystemError.h"

#include <cstring>

namespace corvane {

SystemError SystemError::posix(int errnoValue)
{
    char buffer[256];
    // The GNU strerror_r may return a static text instead of filling the buffer.
    const char* text = strerror_r(errnoValue, buffer, sizeof buffer);
    return SystemError{Domain::posix, errnoValue, text ? text : "Unknown error", std::nullopt};
}

} // namespace corvane
