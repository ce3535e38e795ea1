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

SystemError SystemError::sqlite(int code, const std::string& message, int systemErrno)
{
    if (systemErrno == 0)
        return SystemError{Domain::sqlite, code, message, std::nullopt};
    const std::string system = posix(systemErrno).description;
    return SystemError{Domain::sqlite, code, message + " (" + system + ")", system};
}

} // namespace corvane
