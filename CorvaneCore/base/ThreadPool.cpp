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

ThreadPool& ThreadPool::shared()
{
    static ThreadPool pool(std::max(1u, std::thread::hardware_concurrency()));
    return pool;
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
        }
        job();
    }
}

void PoolExecutor::runInBackground(Job job)
{
    ThreadPool::shared().submit(std::move(job));
}

} // namespace corvane
