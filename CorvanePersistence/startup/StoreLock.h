#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <variant>

namespace corvane {

// The single-instance lock: an exclusive advisory lock on "<library>.lock", held for as
// long as the object lives. The lock file itself is never written or deleted.
class StoreLock {
public:
    using Path = std::filesystem::path;

    struct Busy {};
    struct Unavailable {
        std::string reason;
    };
    // acquired (the lock), unavailable (a one-line technical reason) or busy (another holder).
    using Outcome = std::variant<std::unique_ptr<StoreLock>, Unavailable, Busy>;

    static Path lockURL(const Path& store);
    static Outcome claim(const Path& store);

    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    const Path& url() const { return mUrl; }
    bool isHeld() const { return mFd >= 0; }
    void release();

private:
    StoreLock(Path url, int fd) : mUrl(std::move(url)), mFd(fd) {}

    Path mUrl;
    int mFd;
};

} // namespace corvane
