#pragma once

#include "CorvaneCore/base/Executor.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <utility>

namespace corvane {

class ThreadPool;

// "The newest request wins" for an object used on the main thread: every start stops the
// run before it through its stop token, and a run's result reaches its publish function only
// when, back on the main thread, it is still the latest run, was not cancelled and its owner
// still lives. start, cancel and the destructor run on the main thread too, so those checks
// need no lock. Members of the owner, so the owner's lifetime bounds every publication.
class LatestRun {
public:
    explicit LatestRun(Executor& executor) : mExecutor(executor) {}
    // Stops the running work; nothing it computes is published any more.
    ~LatestRun() { cancel(); }

    LatestRun(const LatestRun&) = delete;
    LatestRun& operator=(const LatestRun&) = delete;

    // Runs work(stopToken) in the background and then publish(result) on the main thread,
    // unless a newer start, cancel() or the destructor comes first. A run stopped before it
    // begins computes nothing.
    template<typename Work, typename Publish>
    void start(Work work, Publish publish);

    // Stops the running work; nothing publishes until the next start.
    void cancel()
    {
        if (mStop)
            mStop->request_stop();
        mStop.reset();
        ++*mLatest;
    }

    // The pool background work runs on, for work that spreads itself; none when inline.
    ThreadPool* pool() const { return mExecutor.pool(); }

private:
    Executor& mExecutor;
    std::optional<std::stop_source> mStop;
    // The number of the latest run; runs hold it weakly, so they see the owner's end too.
    std::shared_ptr<std::uint64_t> mLatest = std::make_shared<std::uint64_t>(0);
};

template<typename Work, typename Publish>
void LatestRun::start(Work work, Publish publish)
{
    using Result = std::invoke_result_t<Work&, std::stop_token>;
    if (mStop)
        mStop->request_stop();
    std::stop_source stop;
    mStop = stop;
    const std::uint64_t run = ++*mLatest;
    std::weak_ptr<std::uint64_t> latest = mLatest;
    // The executor outlives the jobs it runs (PoolExecutor waits for them), so the job may
    // post through it.
    Executor& executor = mExecutor;
    executor.runInBackground([&executor, work = std::move(work), publish = std::move(publish), token = stop.get_token(),
                              latest = std::move(latest), run]() mutable {
        if (token.stop_requested())
            return;
        Result result = work(token);
        if (token.stop_requested())
            return;
        executor.postToMain([result = std::move(result), publish = std::move(publish), token,
                             latest = std::move(latest), run]() mutable {
            const auto current = latest.lock();
            if (!current || *current != run || token.stop_requested())
                return;
            publish(std::move(result));
        });
    });
}

} // namespace corvane
