#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace corvane {

// A fixed set of worker threads for background work. Owned by whoever creates it (the
// application for its whole run, a test for its own): destroying it runs the jobs still
// queued and joins the workers.
class ThreadPool {
public:
    using Job = std::function<void()>;

    explicit ThreadPool(unsigned threads);
    ~ThreadPool();

    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // One worker per hardware thread.
    static unsigned defaultSize() { return std::max(1u, std::thread::hardware_concurrency()); }

    void submit(Job job);
    unsigned size() const { return static_cast<unsigned>(mWorkers.size()); }
    // No job queued and none running.
    bool isIdle();

    // Calls fn(i) for every i in [0, count), spread over the workers and the calling
    // thread, and returns when all calls are done. Safe to call from a worker.
    template<typename Fn>
    void parallelFor(int count, Fn&& fn);

private:
    void work(std::stop_token stop);

    std::mutex mMutex;
    std::condition_variable_any mWake;
    std::deque<Job> mJobs;
    int mRunning = 0;
    std::vector<std::jthread> mWorkers;
};

template<typename Fn>
void ThreadPool::parallelFor(int count, Fn&& fn)
{
    if (count <= 0)
        return;
    struct Shared {
        std::atomic<int> next{0};
        std::atomic<int> done{0};
        std::mutex mutex;
        std::condition_variable finished;
    };
    auto shared = std::make_shared<Shared>();
    auto* body = &fn;
    // The helpers may start after the loop is over; they then find no index and only
    // touch the shared counters, which they keep alive.
    auto drain = [shared, body, count] {
        int i;
        while ((i = shared->next.fetch_add(1)) < count) {
            (*body)(i);
            if (shared->done.fetch_add(1) + 1 == count) {
                std::lock_guard lock(shared->mutex);
                shared->finished.notify_all();
            }
        }
    };
    const int helpers = std::min<int>(static_cast<int>(size()), count - 1);
    for (int h = 0; h < helpers; ++h)
        submit([shared, count, drain]() {
            if (shared->next.load() < count)
                drain();
        });
    drain();
    std::unique_lock lock(shared->mutex);
    shared->finished.wait(lock, [&] { return shared->done.load() == count; });
}

} // namespace corvane
