#include "CorvanePersistence/startup/FileSystem.h"

#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <system_error>
#include <unistd.h>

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

// Closes a descriptor as it goes out of scope.
struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Copies a file by the cheapest means the file system offers: a reflink, which shares the
// blocks until either file changes, else a copy inside the kernel into blocks taken at once,
// else reads and writes. Nothing is flushed to the disk here.
// The target is made anew and never replaces a file; a failed copy takes it away again.
std::optional<SystemError> copyFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    const Descriptor in{::open(from.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat status {};
    if (in.fd < 0 || ::fstat(in.fd, &status) != 0)
        return SystemError::posix(errno);
    const Descriptor out{::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, status.st_mode & 0777)};
    if (out.fd < 0)
        return SystemError::posix(errno);
    const auto failed = [&](int error) {
        ::unlink(to.c_str());
        return SystemError::posix(error);
    };
    if (::ioctl(out.fd, FICLONE, in.fd) == 0)
        return std::nullopt;
    // Taking the blocks at once spares the file system placing them page by page, and finds a
    // full disk before anything is copied; the size still grows only with what is copied.
    if (status.st_size > 0 && ::fallocate(out.fd, FALLOC_FL_KEEP_SIZE, 0, status.st_size) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS && errno != EINTR)
        return failed(errno);
    bool inKernel = true;
    for (;;) {
        ssize_t copied = -1;
        if (inKernel) {
            copied = ::copy_file_range(in.fd, nullptr, out.fd, nullptr, std::size_t(1) << 30, 0);
            // File systems and kernels without it, or across devices, take the plain way.
            if (copied < 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) {
                inKernel = false;
                continue;
            }
        } else {
            char buffer[1 << 16];
            copied = ::read(in.fd, buffer, sizeof buffer);
            for (ssize_t written = 0; copied > 0 && written < copied;) {
                const ssize_t n = ::write(out.fd, buffer + written, std::size_t(copied - written));
                if (n < 0 && errno != EINTR)
                    return failed(errno);
                written += std::max<ssize_t>(n, 0);
            }
        }
        if (copied == 0)
            return std::nullopt;
        if (copied < 0 && errno != EINTR)
            return failed(errno);
    }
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

    std::optional<SystemError> copy(const Path& from, const Path& to) override { return copyFile(from, to); }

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
