#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace corvane::test {

// Ends the test program with a message when the thread that made it has not destroyed it within
// the limit: a loop on the GUI thread cannot be caught from that thread. The limit is a guard
// against a hang, set far above what the guarded work takes.
class HangGuard {
public:
    explicit HangGuard(std::string what, std::chrono::seconds limit = std::chrono::seconds(20))
        : mWhat(std::move(what)), mWatch([this, limit] { watch(limit); })
    {
    }
    ~HangGuard()
    {
        {
            const std::lock_guard lock(mMutex);
            mDone = true;
        }
        mWake.notify_one();
        mWatch.join();
    }

    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    void watch(std::chrono::seconds limit)
    {
        std::unique_lock lock(mMutex);
        if (mWake.wait_for(lock, limit, [this] { return mDone; }))
            return;
        std::fprintf(stderr, "Hung: %s did not end within %lld s\n", mWhat.c_str(),
                     static_cast<long long>(limit.count()));
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }

    std::string mWhat;
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mDone = false;
    std::thread mWatch;
};

} // namespace corvane::test
