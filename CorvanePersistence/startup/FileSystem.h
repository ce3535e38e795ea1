#pragma once

#include "CorvanePersistence/startup/SystemError.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

// The few file operations the store's start-up steps need, behind an interface so tests
// can make any one of them fail. Operations answer the failure, or nothing on success.
class FileSystem {
public:
    using Path = std::filesystem::path;

    virtual ~FileSystem() = default;

    virtual bool exists(const Path& path) const = 0;
    virtual std::optional<SystemError> createDirectories(const Path& path) = 0;
    // The entry names of a folder; nothing when it cannot be listed (or is no folder).
    virtual std::optional<std::vector<std::string>> list(const Path& folder) const = 0;
    // Renames without ever replacing an existing target.
    virtual std::optional<SystemError> move(const Path& from, const Path& to) = 0;
    // Copies a file; fails when the target name is taken.
    virtual std::optional<SystemError> copy(const Path& from, const Path& to) = 0;
    // Removes one file or empty folder.
    virtual std::optional<SystemError> remove(const Path& path) = 0;

    // The real file system.
    static FileSystem& standard();
};

} // namespace corvane
