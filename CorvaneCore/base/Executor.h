#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

namespace corvane {

class ThreadPool;

// How observable engine objects run work off the caller's thread and bring results
// back. The application posts to the Qt GUI thread; tests run everything inline.
class Executor {
public:
    using Job = std::function<void()>;

    virtual ~Executor() = default;

    virtual void runInBackground(Job job) = 0;
    virtual void postToMain(Job job) = 0;

    // The pool background jobs run on, for work that spreads itself over it; none when jobs
    // run on the calling thread.
    virtual ThreadPool* pool() { return nullptr; }
};

// Runs both kinds of job at once on the calling thread.
class InlineExecutor final : public Executor {
public:
    void runInBackground(Job job) override { job(); }
    void postToMain(Job job) override { job(); }
};

// Runs background jobs on a pool its owner keeps alive and hands results to the given
// poster. Its destructor waits for the jobs it started, so a job may post through it to the
// end; the pool must outlive it.
class PoolExecutor final : public Executor {
public:
    PoolExecutor(ThreadPool& pool, std::function<void(Job)> postToMain)
        : mPool(pool), mPostToMain(std::move(postToMain))
    {
    }
    ~PoolExecutor() override;

    PoolExecutor(const PoolExecutor&) = delete;
    PoolExecutor& operator=(const PoolExecutor&) = delete;

    void runInBackground(Job job) override;
    void postToMain(Job job) override { mPostToMain(std::move(job)); }
    ThreadPool* pool() override { return &mPool; }

private:
    ThreadPool& mPool;
    std::function<void(Job)> mPostToMain;
    std::mutex mMutex;
    std::condition_variable mIdle;
    int mRunning = 0;
};

} // namespace corvane
