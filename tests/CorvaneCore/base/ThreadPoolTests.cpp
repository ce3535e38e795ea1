/*
 * Checks the thread pool and the signal type. The pool tests cover parallel loops, also nested
 * ones, and the idle state; the signal tests cover how long a connection keeps its slot attached.
 * Promises and atomics order the pool's jobs, while the signal tests run on one thread.
 */
#include "CorvaneCore/base/Signal.h"
#include "CorvaneCore/base/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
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
    // Eight outer calls of 50 inner ones make 400. The outer bodies can occupy all the workers, so
    // a nested loop that merely waited for a free worker would never finish.
    pool.parallelFor(8, [&](int) { pool.parallelFor(50, [&](int) { total.fetch_add(1); }); });
    EXPECT_EQ(total.load(), 400);
}

TEST(ThreadPool, IsIdleOnlyWithNoJobQueuedOrRunning)
{
    ThreadPool pool(1);
    EXPECT_TRUE(pool.isIdle());
    std::promise<void> release;
    std::promise<void> started;
    // share() makes the captured future copyable, so the job itself can be copied.
    pool.submit([&, held = release.get_future().share()] {
        started.set_value();
        held.wait();
    });
    std::atomic<bool> secondRan{false};
    pool.submit([&] { secondRan = true; });
    // Once the first job reports its start, it holds the only worker until released, so the second
    // must still be queued and the check below can't race.
    started.get_future().wait();
    EXPECT_FALSE(pool.isIdle()) << "one running, one queued";
    release.set_value();
    // A hang guard only: the jobs end as soon as they are released.
    for (int look = 0; look < 100000 && !pool.isIdle(); ++look)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    EXPECT_TRUE(pool.isIdle());
    EXPECT_TRUE(secondRan);
}

TEST(Signal, CallsConnectedSlotsUntilDisconnected)
{
    Signal<int> signal;
    int sum = 0;
    auto a = signal.connect([&](int v) { sum += v; });
    const auto b = signal.connect([&](int v) { sum += 10 * v; });
    signal(1);
    EXPECT_EQ(sum, 11);
    a.disconnect();
    EXPECT_FALSE(a.isConnected());
    signal(2);
    // Only the second slot is left, so the sum grows by 10 * 2, from 11 to 31.
    EXPECT_EQ(sum, 31);
}

TEST(Signal, ConnectionsDisconnectWhenDestroyed)
{
    Signal<int> signal;
    int calls = 0;
    {
        const auto scoped = signal.connect([&](int) { ++calls; });
        signal(1);
    }
    signal(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(signal.hasConnections());

    // Moving hands the slot over; the moved-from connection disconnects nothing.
    auto first = signal.connect([&](int) { ++calls; });
    Signal<int>::Connection kept = std::move(first);
    // If the moved-from connection still held the slot, this assignment would detach it and the
    // call below would not raise the count to 2.
    first = {};
    signal(3);
    EXPECT_EQ(calls, 2);
}

TEST(Signal, ConnectionMayOutliveItsSignal)
{
    Signal<int>::Connection connection;
    {
        Signal<int> signal;
        connection = signal.connect([](int) {});
        EXPECT_TRUE(connection.isConnected());
    }
    EXPECT_FALSE(connection.isConnected());
    // The connection must know that its signal is gone, since the signal was destroyed at the end
    // of the block above.
    connection.disconnect(); // touches nothing of the destroyed signal
}

TEST(Signal, SlotMayDisconnectItselfWhileCalled)
{
    Signal<> signal;
    int calls = 0;
    // Declared before connecting so that the slot can capture it by reference; it is assigned
    // before the first call.
    Signal<>::Connection self;
    self = signal.connect([&] {
        ++calls;
        self.disconnect();
    });
    // The slot is removed while the signal is still calling it, so the call must tolerate its
    // slots changing underway. The second call then finds nothing to run.
    signal();
    signal();
    EXPECT_EQ(calls, 1);
}
