#include "CorvaneCore/base/ThreadPool.h"

#include "CorvaneCore/base/Executor.h"

namespace corvane {

ThreadPool::ThreadPool(unsigned threads)
{
    mWorkers.reserve(threads);
    for (unsigned i = 0; i < threads; ++i)
        mWorkers.emplace_back([this](std::stop_token stop) { work(stop); });
}

ThreadPool::~ThreadPool()
{
    for (auto& worker : mWorkers)
        worker.request_stop();
    mWake.notify_all();
}

void ThreadPool::submit(Job job)
{
    {
        std::lock_guard lock(mMutex);
        mJobs.push_back(std::move(job));
    }
    mWake.notify_one();
}

void ThreadPool::work(std::stop_token stop)
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mMutex);
            if (!mWake.wait(lock, stop, [this] { return !mJobs.empty(); }))
                return;
            job = std::move(mJobs.front());
            mJobs.pop_front();
            ++mRunning;
        }
        job();
        // The job's captures go before it counts as done.
        job = nullptr;
        std::lock_guard lock(mMutex);
        --mRunning;
    }
}

bool ThreadPool::isIdle()
{
    std::lock_guard lock(mMutex);
    return mJobs.empty() && mRunning == 0;
}

PoolExecutor::~PoolExecutor()
{
    std::unique_lock lock(mMutex);
    mIdle.wait(lock, [this] { return mRunning == 0; });
}

void PoolExecutor::runInBackground(Job job)
{
    {
        std::lock_guard lock(mMutex);
        ++mRunning;
    }
    mPool.submit([this, job = std::move(job)] {
        job();
        // The count falls only once the job is done with this executor (its posts included),
        // so the destructor's wait keeps every job from outliving it.
        std::lock_guard lock(mMutex);
        if (--mRunning == 0)
            mIdle.notify_all();
    });
}

} // namespace corvane
