#include "CorvanePersistence/startup/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <system_error>

namespace corvane {

namespace {

std::optional<SystemError> failure(const std::error_code& ec)
{
    if (!ec)
        return std::nullopt;
    if (ec.category() == std::generic_category() || ec.category() == std::system_category())
        return SystemError::posix(ec.value());
    return SystemError{SystemError::Domain::other, ec.value(), ec.message(), std::nullopt};
}

class StandardFileSystem final : public FileSystem {
public:
    bool exists(const Path& path) const override
    {
        std::error_code ec;
        return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    }

    std::optional<SystemError> createDirectories(const Path& path) override
    {
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        return failure(ec);
    }

    std::optional<std::vector<std::string>> list(const Path& folder) const override
    {
        std::error_code ec;
        std::filesystem::directory_iterator it(folder, ec);
        if (ec)
            return std::nullopt;
        std::vector<std::string> names;
        for (const auto end = std::filesystem::directory_iterator(); it != end; it.increment(ec)) {
            if (ec)
                return std::nullopt;
            names.push_back(it->path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::optional<SystemError> move(const Path& from, const Path& to) override
    {
        // Plain rename(2) would silently replace an existing target.
        if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
            return SystemError::posix(errno);
        return std::nullopt;
    }

    std::optional<SystemError> copy(const Path& from, const Path& to) override
    {
        std::error_code ec;
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::none, ec);
        return failure(ec);
    }

    std::optional<SystemError> remove(const Path& path) override
    {
        std::error_code ec;
        if (!std::filesystem::remove(path, ec) && !ec)
            return SystemError::posix(ENOENT);
        return failure(ec);
    }
};

} // namespace

FileSystem& FileSystem::standard()
{
    static StandardFileSystem fileSystem;
    return fileSystem;
}

} // namespace corvane
