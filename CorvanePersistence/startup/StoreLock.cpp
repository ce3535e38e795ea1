/*
 * Claims the lock without waiting: the lock file is opened or created, flock is tried once, and
 * the descriptor passes to a StoreLock that unlocks and closes it.
 */
#include "CorvanePersistence/startup/StoreLock.h"

#include "CorvanePersistence/startup/SystemError.h"

#include <sys/file.h>

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace corvane {

StoreLock::Path StoreLock::lockURL(const Path& store)
{
    return Path(store.string() + ".lock");
}

StoreLock::Outcome StoreLock::claim(const Path& store)
{
    const Path url = lockURL(store);
    std::error_code ignored;
    // A failure here needs no report of its own, since the open below then fails with a reason.
    std::filesystem::create_directories(url.parent_path(), ignored);

    // No symlink is followed, so the lock can never create or hold a file elsewhere.
    const int fd = ::open(url.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return Unavailable{"could not open " + url.string() + " \u2014 " + SystemError::posix(errno).description};

    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return std::unique_ptr<StoreLock>(new StoreLock(url, fd));

    // Saved first, because close may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK)
        return Busy{};
    return Unavailable{"flock failed on " + url.string() + " \u2014 " + SystemError::posix(error).description};
}

StoreLock::~StoreLock()
{
    release();
}

void StoreLock::release()
{
    if (mFd < 0)
        return;
    ::flock(mFd, LOCK_UN);
    ::close(mFd);
    // Makes a second release, such as the destructor's after an explicit call, do nothing.
    mFd = -1;
}

} // namespace corvane
