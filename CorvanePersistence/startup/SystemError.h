#pragma once

#include <optional>
#include <string>

namespace corvane {

// A failure as the system reported it, kept as a value so storage texts can quote it.
struct SystemError {
    enum class Domain { posix, fileSystem, sqlite, other };

    Domain domain = Domain::other;
    int code = 0;
    // The default text of the failure (for the log).
    std::string description;
    // A user-readable text that wins over the domain rules when present and not empty.
    std::optional<std::string> localizedDescription;

    // A POSIX failure with errno's text.
    static SystemError posix(int errnoValue);
    // A failure of the library store: SQLite's code and message, told to the user by the
    // system's description of systemErrno when a failed system call caused it, else by
    // SQLite's message.
    static SystemError sqlite(int code, const std::string& message, int systemErrno);
};

} // namespace corvane
