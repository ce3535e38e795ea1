#pragma once

#include <sys/resource.h>

#include <csignal>

namespace storetest {

// Holds the process's file-size limit at bytes, with SIGXFSZ ignored so that a write past it
// fails with EFBIG; both are put back at the end of the scope.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &mBefore);
        mHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, mBefore.rlim_max};
        mSet = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &mBefore);
        std::signal(SIGXFSZ, mHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool isSet() const { return mSet; }

private:
    rlimit mBefore{};
    void (*mHandler)(int) = nullptr;
    bool mSet = false;
};

} // namespace storetest
