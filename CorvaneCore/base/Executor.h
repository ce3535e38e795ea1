#pragma once

#include <functional>

namespace corvane {

// How observable engine objects run work off the caller's thread and bring results
// back. The application posts to the Qt GUI thread; tests run everything inline.
class Executor {
public:
    using Job = std::function<void()>;

    virtual ~Executor() = default;

    virtual void runInBackground(Job job) = 0;
    virtual void postToMain(Job job) = 0;
};

// Runs both kinds of job at once on the calling thread.
class InlineExecutor final : public Executor {
public:
    void runInBackground(Job job) override { job(); }
    void postToMain(Job job) override { job(); }
};

// Runs background jobs on the shared thread pool and hands results to the given poster.
class PoolExecutor final : public Executor {
public:
    explicit PoolExecutor(std::function<void(Job)> postToMain) : mPostToMain(std::move(postToMain)) {}

    void runInBackground(Job job) override;
    void postToMain(Job job) override { mPostToMain(std::move(job)); }

private:
    std::function<void(Job)> mPostToMain;
};

} // namespace corvane
