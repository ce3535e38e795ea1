#include "CorvaneCore/base/Signal.h"
#include "CorvaneCore/base/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using namespace corvane;

TEST(ThreadPool, ParallelForCallsEveryIndexOnce)
{
    ThreadPool pool(4);
    std::vector<std::atomic<int>> hits(1000);
    pool.parallelFor(1000, [&](int i) { hits[i].fetch_add(1); });
    for (const auto& h : hits)
        EXPECT_EQ(h.load(), 1);
}

TEST(ThreadPool, NestedParallelForFinishesOnABusyPool)
{
    ThreadPool pool(2);
    std::atomic<int> total{0};
    pool.parallelFor(8, [&](int) { pool.parallelFor(50, [&](int) { total.fetch_add(1); }); });
    EXPECT_EQ(total.load(), 400);
}

TEST(Signal, CallsConnectedSlotsUntilDisconnected)
{
    Signal<int> signal;
    int sum = 0;
    const auto a = signal.connect([&](int v) { sum += v; });
    signal.connect([&](int v) { sum += 10 * v; });
    signal(1);
    EXPECT_EQ(sum, 11);
    signal.disconnect(a);
    signal(2);
    EXPECT_EQ(sum, 31);
}
