#include "CorvaneCore/base/LatestRun.h"
#include "CorvaneCore/base/ThreadPool.h"
#include "CorvaneCore/board/BlankFill.h"
#include "CorvaneCore/board/BoardAnalyzer.h"
#include "CorvaneCore/equity/EquityCalculator.h"
#include "CorvaneCore/ranges/HandRange.h"
#include "tests/CorvaneCore/support/CardText.h"
#include "tests/CorvaneCore/support/StatsTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace corvane;
using corvane::test::expectSameStats;
using corvane::test::gridOf;

namespace {

// Background jobs on a real pool; the test thread plays the main thread, running what the
// jobs post when it drains the queue. Counts the background jobs that have ended.
class PoolWithMainQueue final : public Executor {
public:
    explicit PoolWithMainQueue(unsigned threads)
        : mThreads(threads), mPool(mThreads, [this](Job job) {
              std::lock_guard lock(mMutex);
              mMain.push_back(std::move(job));
          })
    {
    }

    void runInBackground(Job job) override
    {
        ++mStarted;
        mPool.runInBackground([this, job = std::move(job)] {
            job();
            ++mFinished;
        });
    }
    void postToMain(Job job) override { mPool.postToMain(std::move(job)); }
    ThreadPool* pool() override { return mPool.pool(); }

    // Runs the posted jobs, oldest first; returns how many ran.
    int drainMain()
    {
        std::deque<Job> jobs;
        {
            std::lock_guard lock(mMutex);
            jobs.swap(mMain);
        }
        for (auto& job : jobs)
            job();
        return int(jobs.size());
    }

    // Waits until every background job started so far has ended.
    bool waitForBackground()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (mFinished < mStarted && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return mFinished == mStarted;
    }

private:
    // Declared first, so they outlive the jobs the pool executor waits for.
    std::mutex mMutex;
    std::deque<Job> mMain;
    std::atomic<int> mStarted{0};
    std::atomic<int> mFinished{0};
    ThreadPool mThreads;
    PoolExecutor mPool;
};

using Board = BoardAnalyzer::Board;
using Combos = std::vector<std::pair<HandCombo, double>>;

// The i-th request: mostly quick ones, now and then an averaging over two Unknown cards of
// a full range, which a newer request stops part-way.
Board requestBoard(int i)
{
    if (i % 50 == 7)
        return {Card::from("Kh"), Card::from("9h"), Card::from("5c"), std::nullopt, std::nullopt};
    if (i % 3 == 0)
        return {Card::from("Kh"), Card::from("9h"), Card::from("5c"), Card::from("2d"), std::nullopt};
    return {Card::from("Kh"), Card::from("9h"), Card::from("5c"), Card::from("2d")};
}

HandRange requestRange(int i)
{
    if (i % 50 == 7) {
        HandRange full;
        full.selectAll();
        return full;
    }
    static const char* const labels[] = {"AA", "KK", "AKs", "T9s", "76s", "QJo", "22"};
    return gridOf({{labels[i % 7], 1.0}, {labels[(i + 3) % 7], 0.5}});
}

Combos requestVillains(int i)
{
    return {{test::combo("QsQd"), 1.0}, {test::combo(i % 2 ? "JhTh" : "8c8d"), 0.25 + (i % 4) * 0.25}};
}

const std::vector<Card> requestRiver = test::cards("Qh 7c 3d 5h 9s");

} // namespace

// A thousand analyses and a thousand equity runs, each superseding the one before, on a real
// pool: only the last of each publishes, with the figures of a run of its own. Built with
// CORVANE_SANITIZE, AddressSanitizer watches the runs that end after being superseded.
TEST(LatestRun, OnlyTheLastOfAThousandSupersededRunsPublishes)
{
    constexpr int RUNS = 1000;
    PoolWithMainQueue executor(4);
    BoardAnalyzer analyzer(false, nullptr, executor);
    EquityCalculator calculator(executor);
    int stats = 0, results = 0;
    const auto statsConnection = analyzer.statsChanged.connect([&] { ++stats; });
    const auto resultConnection = calculator.resultChanged.connect([&] { results += calculator.result() ? 1 : 0; });

    for (int i = 0; i < RUNS; ++i) {
        analyzer.setBoard(requestBoard(i));
        analyzer.analyze(requestRange(i));
        calculator.calculate(test::combo("AsKs"), requestVillains(i), requestRiver, {});
    }
    ASSERT_TRUE(executor.waitForBackground());
    executor.drainMain();

    EXPECT_EQ(stats, 1);
    EXPECT_EQ(results, 1);
    EXPECT_FALSE(calculator.isCalculating());
    const int last = RUNS - 1;
    const auto live = requestRange(last).allWeightedCombos();
    expectSameStats(analyzer.stats(), BlankFill::stats(requestBoard(last), live, 0));
    ASSERT_TRUE(calculator.result());
    EXPECT_EQ(*calculator.result(),
              EquityCalculator::equity(test::combo("AsKs"), requestVillains(last), requestRiver, {}));
}

// The main thread drains while it starts new runs, so runs finish, are superseded and
// publish in every order; whatever published on the way, the last request's figures stand.
TEST(LatestRun, InterleavedRunsEndWithTheLatestFigures)
{
    constexpr int RUNS = 1000;
    PoolWithMainQueue executor(4);
    BoardAnalyzer analyzer(false, nullptr, executor);
    EquityCalculator calculator(executor);
    for (int i = 0; i < RUNS; ++i) {
        analyzer.setBoard(requestBoard(i));
        analyzer.analyze(requestRange(i));
        calculator.calculate(test::combo("AsKs"), requestVillains(i), requestRiver, {});
        if (i % 5 == 0)
            executor.drainMain();
    }
    ASSERT_TRUE(executor.waitForBackground());
    executor.drainMain();
    const int last = RUNS - 1;
    expectSameStats(analyzer.stats(), BlankFill::stats(requestBoard(last), requestRange(last).allWeightedCombos(), 0));
    ASSERT_TRUE(calculator.result());
    EXPECT_EQ(*calculator.result(),
              EquityCalculator::equity(test::combo("AsKs"), requestVillains(last), requestRiver, {}));
}

// Owners that go while their runs are in flight: the runs end, and what they post finds
// no owner to publish to.
TEST(LatestRun, RunsOutlivingTheirOwnersPublishNothing)
{
    PoolWithMainQueue executor(4);
    for (int i = 0; i < 200; ++i) {
        auto analyzer = std::make_unique<BoardAnalyzer>(false, nullptr, executor);
        auto calculator = std::make_unique<EquityCalculator>(executor);
        analyzer->setBoard(requestBoard(i));
        analyzer->analyze(requestRange(i));
        calculator->calculate(test::combo("AsKs"), requestVillains(i), requestRiver, {});
        if (i % 2)
            std::this_thread::yield();
        analyzer.reset();
        calculator.reset();
        executor.drainMain();
    }
    ASSERT_TRUE(executor.waitForBackground());
    executor.drainMain();
}

TEST(LatestRun, CancelledAndSupersededRunsNeverPublish)
{
    InlineExecutor inlineExecutor;
    LatestRun run(inlineExecutor);
    std::vector<int> published;
    run.start([](std::stop_token) { return 1; }, [&](int v) { published.push_back(v); });
    EXPECT_EQ(published, std::vector<int>{1});

    // With a queue between the background and the main thread.
    PoolWithMainQueue executor(2);
    LatestRun queued(executor);
    queued.start([](std::stop_token) { return 2; }, [&](int v) { published.push_back(v); });
    queued.start([](std::stop_token) { return 3; }, [&](int v) { published.push_back(v); });
    ASSERT_TRUE(executor.waitForBackground());
    executor.drainMain();
    queued.start([](std::stop_token) { return 4; }, [&](int v) { published.push_back(v); });
    ASSERT_TRUE(executor.waitForBackground());
    queued.cancel();
    executor.drainMain();
    EXPECT_EQ(published, (std::vector<int>{1, 3}));
}
