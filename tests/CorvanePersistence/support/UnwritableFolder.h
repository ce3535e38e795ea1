#pragma once

#include <linux/fs.h>
#include <sys/ioctl.h>

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace storetest {

// Makes a folder refuse this process's writes for the scope, and gives it back afterwards.
// Mode bits stop every user but root; for root the folder is marked immutable instead, which
// stops root too. isHeld() is false where neither took (a file system without the flag).
class UnwritableFolder {
public:
    explicit UnwritableFolder(std::filesystem::path folder) : mFolder(std::move(folder))
    {
        if (::geteuid() != 0) {
            std::error_code error;
            std::filesystem::permissions(
                mFolder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec, error);
            mHeld = !error;
            return;
        }
        mHeld = setImmutable(true);
    }
    ~UnwritableFolder() { release(); }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    bool isHeld() const { return mHeld; }

    // Lets writes in again before the scope ends.
    void release()
    {
        if (!mHeld)
            return;
        mHeld = false;
        if (::geteuid() != 0) {
            std::error_code ignored;
            std::filesystem::permissions(mFolder, std::filesystem::perms::owner_all, ignored);
            return;
        }
        setImmutable(false);
    }

private:
    bool setImmutable(bool on) const
    {
        const int descriptor = ::open(mFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(descriptor);
        return done;
    }

    std::filesystem::path mFolder;
    bool mHeld = false;
};

} // namespace storetest
