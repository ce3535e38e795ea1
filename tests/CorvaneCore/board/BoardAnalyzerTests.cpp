/*
 * Checks the object that holds a board, stores it, and publishes statistics for a range. Setting
 * or loading a board normalises it. analyzeSync computes at once on the known cards, while analyze
 * computes in a background job, averages over Unknown cards and posts the result to the main
 * thread. Executors that run inline, queue jobs or use a real pool let the tests choose the order
 * of these steps. The rules under test are that only the newest background run publishes, and that
 * none reaches an analyzer already destroyed.
 */
#include "CorvaneCore/base/Executor.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvaneCore/base/ThreadPool.h"
#include "CorvaneCore/board/BlankFill.h"
#include "CorvaneCore/board/BoardAnalyzer.h"
#include "CorvaneCore/board/BoardCategorizer.h"
#include "CorvaneCore/ranges/HandRange.h"
#include "tests/CorvaneCore/support/CardText.h"
#include "tests/CorvaneCore/support/CountingStore.h"
#include "tests/CorvaneCore/support/RangeTestSupport.h"
#include "tests/CorvaneCore/support/StatsTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace corvane;
using corvane::test::CountingStore;
using corvane::test::expectSameStats;
using corvane::test::gridOf;

namespace {

using Board = BoardAnalyzer::Board;

std::optional<Card> boardCard(std::string_view text)
{
    return Card::from(text);
}

// Holds both kinds of job until the test runs them, in any order it likes.
class AnyOrderExecutor final : public Executor {
public:
    // Nothing runs when it is handed over; a test decides when each queue is emptied, so it can
    // hold a job back past a later call or past the analyzer's lifetime.
    void runInBackground(Job job) override { background.push_back(std::move(job)); }
    void postToMain(Job job) override { main.push_back(std::move(job)); }

    static void runAll(std::deque<Job>& jobs)
    {
        while (!jobs.empty()) {
            // The job leaves the queue before it runs, so it may add further jobs to the same
            // queue; the loop then runs those too.
            Job job = std::move(jobs.front());
            jobs.pop_front();
            job();
        }
    }

    std::deque<Job> background;
    std::deque<Job> main;
};

HandStats categorized(std::string_view board, const HandRange& range,
                      std::span<const BoardAnalyzer::WeightedCombo> villain = {})
{
    // The reference for analyses without averaging: one direct call of the categoriser, with the
    // villain's combinations passed as blockers.
    return BoardCategorizer::categorize(test::cards(board), villain, range.allWeightedCombos(), false).stats;
}

TEST(BoardAnalyzerTest, LoadsAndNormalisesTheStoredBoard)
{
    struct Case {
        const char* stored;
        Board board;
        const char* written;
    };
    // Reading ignores case, and an entry that is no card, such as "10h" or "Xs", becomes Unknown
    // but keeps its place. In the third row the second Ah and second Kd turn into blanks, and 2s
    // and 3s fall beyond the fifth entry.
    const std::vector<Case> cases = {
        {R"(["Ah","kd","?","10h","Xs"])", {boardCard("Ah"), boardCard("Kd"), {}, {}, {}}, R"(["Ah","Kd","?","?","?"])"},
        {R"(["ah","KD","7C"])", {boardCard("Ah"), boardCard("Kd"), boardCard("7c")}, R"(["Ah","Kd","7c"])"},
        // A repeated card reads as Unknown, and entries past the river are dropped.
        {R"(["Ah","Kd","ah","7c","Kd","2s","3s"])",
         {boardCard("Ah"), boardCard("Kd"), {}, boardCard("7c"), {}},
         R"(["Ah","Kd","?","7c","?"])"},
        {R"([])", {}, R"([])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        MemoryKeyValueStore store;
        store.setData(BoardAnalyzer::boardKey, c.stored);
        InlineExecutor executor;
        // The constructor itself loads the board and writes the normalised text back, so the store
        // is already updated when it is read below.
        const BoardAnalyzer analyzer(true, &store, executor);
        EXPECT_EQ(analyzer.board(), c.board);
        // The key is spelled out here, so a change of boardKey, which would lose boards already
        // stored, fails the test.
        EXPECT_EQ(store.data("board_v1"), std::string(c.written));
    }
}

TEST(BoardAnalyzerTest, UnreadableStoredBoardsLeaveTheBoard)
{
    // One bad entry spoils the whole text: the list with a 7 does not keep its Ah. Valid JSON of
    // the wrong shape is treated like text that is no JSON.
    for (const char* stored : {"not json", R"({"board":["Ah"]})", R"(["Ah",7])", R"("Ah")", R"([null])"}) {
        SCOPED_TRACE(stored);
        CountingStore store;
        store.setData(BoardAnalyzer::boardKey, stored);
        InlineExecutor executor;
        BoardAnalyzer analyzer(true, &store, executor);
        EXPECT_TRUE(analyzer.board().empty());
        // The one write is the test's own, so an unreadable text is left in the store as it was.
        EXPECT_EQ(store.writes, 1);

        analyzer.setBoard({boardCard("Qs"), boardCard("Jd")});
        // setBoard has just replaced the stored text, so the unreadable one must be put back
        // before loading. A failed load then keeps Qs and Jd instead of clearing the board.
        store.setData(BoardAnalyzer::boardKey, stored);
        analyzer.loadBoard();
        EXPECT_EQ(analyzer.board(), (Board{boardCard("Qs"), boardCard("Jd")}));
    }
}

TEST(BoardAnalyzerTest, PersistsOnlyWhenAsked)
{
    InlineExecutor executor;
    {
        CountingStore store;
        BoardAnalyzer analyzer(true, &store, executor);
        EXPECT_TRUE(analyzer.board().empty());
        // Starting with an empty store must not create an entry.
        EXPECT_EQ(store.writes, 0);
        EXPECT_FALSE(store.data(BoardAnalyzer::boardKey));

        const Board board{boardCard("Ah"), boardCard("Kd"), boardCard("7c"), {}};
        analyzer.setBoard(board);
        EXPECT_EQ(store.data(BoardAnalyzer::boardKey), std::string(R"(["Ah","Kd","7c","?"])"));
        analyzer.setBoard(board);
        // Assigning an equal board writes again; the count shows that writes are not skipped when
        // nothing changed.
        EXPECT_EQ(store.writes, 2);
    }
    {
        CountingStore store;
        store.setData(BoardAnalyzer::boardKey, R"(["Ah","Kd","7c"])");
        BoardAnalyzer analyzer(false, &store, executor);
        EXPECT_TRUE(analyzer.board().empty());
        analyzer.setBoard({boardCard("2s"), boardCard("3s"), boardCard("4s")});
        // With persistence off the store is neither read nor written, although one was given: the
        // single write is the test's setup.
        EXPECT_EQ(store.writes, 1);
        EXPECT_EQ(store.data(BoardAnalyzer::boardKey), std::string(R"(["Ah","Kd","7c"])"));
    }
}

TEST(BoardAnalyzerTest, AssignmentKeepsFiveDistinctCards)
{
    InlineExecutor executor;
    BoardAnalyzer analyzer(false, nullptr, executor);
    int changes = 0;
    const auto connection = analyzer.boardChanged.connect([&] { ++changes; });
    // The second Ah becomes Unknown instead of being removed, so 7c and 2d keep their places, and
    // 3d is the sixth entry and drops out. The signal fires once for the whole assignment.
    analyzer.setBoard({boardCard("Ah"), {}, boardCard("Ah"), boardCard("7c"), boardCard("2d"), boardCard("3d")});
    EXPECT_EQ(analyzer.board(), (Board{boardCard("Ah"), {}, {}, boardCard("7c"), boardCard("2d")}));
    EXPECT_EQ(analyzer.concreteBoard(), test::cards("Ah 7c 2d"));
    EXPECT_EQ(changes, 1);
}

TEST(BoardAnalyzerTest, SelectCategoryTogglesTheHighlight)
{
    InlineExecutor executor;
    BoardAnalyzer analyzer(false, nullptr, executor);
    analyzer.setBoard({boardCard("Ks"), boardCard("7d"), boardCard("2c")});
    analyzer.analyzeSync(gridOf({{"AKo", 1.0}, {"QQ", 1.0}}));

    analyzer.selectCategory("topPair");
    EXPECT_EQ(analyzer.highlightedKey(), std::string("topPair"));
    ASSERT_TRUE(analyzer.highlightedCombos());
    // Ace-king offsuit has 12 combinations; the Ks on the board blocks the 3 that use it, which
    // leaves 9. The queens lie below the king and add none.
    EXPECT_EQ(analyzer.highlightedCombos()->size(), 9);
    EXPECT_TRUE(analyzer.highlightedCombos()->contains(test::combo("AhKd")));

    // Selecting the same category again clears both the key and its combinations.
    analyzer.selectCategory("topPair");
    EXPECT_FALSE(analyzer.highlightedKey());
    EXPECT_FALSE(analyzer.highlightedCombos());

    analyzer.selectCategory("flush");
    EXPECT_EQ(analyzer.highlightedKey(), std::string("flush"));
    // A category without members can still be selected: the key is set, but there is no set of
    // combinations, so callers must check for it.
    EXPECT_FALSE(analyzer.highlightedCombos());

    // A new analysis refreshes the highlighted combinations.
    analyzer.selectCategory("pocketPair");
    EXPECT_EQ(analyzer.highlightedCombos()->size(), 6);
    // The selection is not repeated, so the set has to follow the new range: 6 queens, then 6
    // queens and 6 jacks.
    analyzer.analyzeSync(gridOf({{"QQ", 1.0}, {"JJ", 1.0}}));
    EXPECT_EQ(analyzer.highlightedCombos()->size(), 12);
}

TEST(BoardAnalyzerTest, AnalyzeSyncUsesTheKnownCardsAndTheVillain)
{
    InlineExecutor executor;
    BoardAnalyzer analyzer(false, nullptr, executor);
    const HandRange range = gridOf({{"AKs", 1.0}, {"T9s", 0.5}, {"88", 1.0}, {"A5o", 0.25}});
    // The first villain holding has weight 0 and still blocks its cards; the loop at the end of
    // this test relies on that.
    const std::vector<BoardAnalyzer::WeightedCombo> villain = {{test::combo("AhKh"), 0.0}, {test::combo("8s8d"), 1.0}};
    analyzer.setVillainWeightedCombos(villain);
    int published = 0;
    const auto connection = analyzer.statsChanged.connect([&] { ++published; });

    analyzer.setBoard({boardCard("Ts"), {}, boardCard("8h"), boardCard("2c")});
    analyzer.analyzeSync(range);
    // The blank between Ts and 8h is skipped, not averaged, so the expected value is that of a
    // plain three-card board.
    expectSameStats(analyzer.stats(), categorized("Ts 8h 2c", range, villain));
    EXPECT_EQ(published, 1);

    const FilterContext context = analyzer.filterContext(range);
    const FilterContext expected =
        BoardAnalyzer::filterContext(test::cards("Ts 8h 2c"), range.allWeightedCombos(), villain);
    EXPECT_EQ(context.validCombos, expected.validCombos);
    EXPECT_EQ(context.categoryMembers, expected.categoryMembers);
    // Asking for the filter context must not publish: the count is still that of the one analysis.
    EXPECT_EQ(published, 1);
    for (const auto& [combo, weight] : context.validCombos)
        EXPECT_FALSE(combo.mask() & (test::combo("AhKh").mask() | test::combo("8s8d").mask())) << combo.description();
}

TEST(BoardAnalyzerTest, StaticMembersAgree)
{
    const auto board = test::cards("Qh Jh 4c 4d");
    const auto combos = gridOf({{"AA", 1.0}, {"KQs", 0.5}, {"98s", 1.0}}).allWeightedCombos();
    const std::vector<BoardAnalyzer::WeightedCombo> villain = {{test::combo("AsAh"), 1.0}};
    const BoardAnalysis analysis = BoardAnalyzer::analysis(board, combos, villain);
    const auto categorization = BoardCategorizer::categorize(board, villain, combos, true);
    expectSameStats(analysis.stats, categorization.stats);
    EXPECT_EQ(analysis.context.validCombos, categorization.validCombos);
    EXPECT_EQ(analysis.context.categoryMembers.size(), categorization.members.keys().size());
    // The call to at throws when the key is missing, so the category has to be present. 9h8h
    // supplies it, making four hearts with Qh and Jh.
    EXPECT_EQ(analysis.context.categoryMembers.at("flushDraw"), *categorization.members.find("flushDraw"));
    expectSameStats(BoardAnalyzer::stats(board, combos), BoardCategorizer::categorize(board, {}, combos, false).stats);
}

TEST(BoardAnalyzerTest, BackgroundAnalysisAveragesUnknownCards)
{
    InlineExecutor executor;
    BoardAnalyzer analyzer(false, nullptr, executor);
    const HandRange range = gridOf({{"AKs", 1.0}, {"T9s", 0.5}, {"88", 1.0}, {"A5o", 0.25}});
    const std::vector<BoardAnalyzer::WeightedCombo> villain = {{test::combo("AhKh"), 1.0}};
    analyzer.setVillainWeightedCombos(villain);
    analyzer.setBoard({boardCard("Ts"), boardCard("8h"), boardCard("2c"), {}});
    // Run first so that the highlight has combinations, which the averaged run must then take
    // away.
    analyzer.analyzeSync(range);
    analyzer.selectCategory("set");
    ASSERT_TRUE(analyzer.highlightedCombos());

    analyzer.analyze(range);
    // BlankFill::stats keeps dead cards out of the deal but does not drop the combinations that
    // hold them, so the reference removes those by hand.
    std::vector<BoardAnalyzer::WeightedCombo> live;
    for (const auto& entry : range.allWeightedCombos())
        if (!(entry.first.mask() & test::combo("AhKh").mask()))
            live.push_back(entry);
    expectSameStats(analyzer.stats(), BlankFill::stats(analyzer.board(), live, test::combo("AhKh").mask()));
    EXPECT_EQ(analyzer.highlightedKey(), std::string("set"));
    // An average over many boards has no single list of members. The chosen key survives, so a
    // later analysis of a complete board can fill the set again.
    EXPECT_FALSE(analyzer.highlightedCombos());

    // The villain's ace-king of hearts is dead: it never comes on the turn and leaves three
    // suited ace-kings, each blocked by 2 of the 47 turn cards.
    analyzer.analyze(gridOf({{"AKs", 1.0}}));
    EXPECT_DOUBLE_EQ(analyzer.stats().totalCombos, 3 * 45.0 / 47);

    // On a complete board the background analysis categorises and records members.
    analyzer.setBoard({boardCard("Ts"), boardCard("8h"), boardCard("2c"), boardCard("3d")});
    analyzer.analyze(range);
    expectSameStats(analyzer.stats(), categorized("Ts 8h 2c 3d", range, villain));
    ASSERT_TRUE(analyzer.highlightedCombos());
    // The key chosen earlier is still active. With 8h on the board, three eights are left and form
    // 3 pairs.
    EXPECT_EQ(analyzer.highlightedCombos()->size(), 3);
}

TEST(BoardAnalyzerTest, OnlyTheLatestAnalyzePublishes)
{
    const HandRange first = gridOf({{"AA", 1.0}});
    const HandRange second = gridOf({{"KK", 1.0}, {"QJs", 1.0}});
    const Board board{boardCard("Ks"), boardCard("7d"), boardCard("2c")};
    const HandStats expected = categorized("Ks 7d 2c", second);

    struct Case {
        const char* name;
        bool reverse;
        bool startFirstEarly;
    };
    // The first row runs the first job before the second analysis is asked for. The other two run
    // it after the second job has finished, and the last one also checks that a job already
    // superseded when it starts posts nothing.
    for (const Case& c : {Case{"in order", false, true}, Case{"second finishes first", true, true},
                          Case{"first never started", false, false}}) {
        SCOPED_TRACE(c.name);
        AnyOrderExecutor executor;
        BoardAnalyzer analyzer(false, nullptr, executor);
        analyzer.setBoard(board);
        int published = 0;
        const auto connection = analyzer.statsChanged.connect([&] { ++published; });

        analyzer.analyze(first);
        // Taken out of the queue so that runAll can't run it and the test picks its moment.
        std::function<void()> firstJob = std::move(executor.background.front());
        executor.background.pop_front();
        if (c.startFirstEarly && !c.reverse)
            firstJob();
        analyzer.analyze(second);
        AnyOrderExecutor::runAll(executor.background);
        if (c.startFirstEarly && c.reverse)
            firstJob();
        if (!c.startFirstEarly) {
            firstJob();
            // The one waiting job belongs to the second analysis.
            EXPECT_EQ(executor.main.size(), 1u);
        }
        AnyOrderExecutor::runAll(executor.main);
        // Where the first result was posted before the second call, it is still in the main queue
        // here, so staleness has to be checked again when the posted job runs.
        EXPECT_EQ(published, 1);
        expectSameStats(analyzer.stats(), expected);
    }
}

TEST(BoardAnalyzerTest, AnalyzeSyncLeavesTheBackgroundRunAlone)
{
    AnyOrderExecutor executor;
    BoardAnalyzer analyzer(false, nullptr, executor);
    analyzer.setBoard({boardCard("Ks"), boardCard("7d"), boardCard("2c")});
    const HandRange background = gridOf({{"AA", 1.0}});
    analyzer.analyze(background);
    // Publishes its own result at once but does not supersede the waiting run, whose later result
    // replaces it.
    analyzer.analyzeSync(gridOf({{"KK", 1.0}}));
    AnyOrderExecutor::runAll(executor.background);
    AnyOrderExecutor::runAll(executor.main);
    expectSameStats(analyzer.stats(), categorized("Ks 7d 2c", background));
}

TEST(BoardAnalyzerTest, ARunNeverReachesADestroyedAnalyzer)
{
    AnyOrderExecutor executor;
    {
        BoardAnalyzer analyzer(false, nullptr, executor);
        analyzer.setBoard({boardCard("Ks"), boardCard("7d"), boardCard("2c")});
        analyzer.analyze(gridOf({{"AA", 1.0}}));
        // The background job finishes while the analyzer lives, but its result stays queued. The
        // executor is declared outside the block so that the queue outlives the analyzer.
        AnyOrderExecutor::runAll(executor.background);
    }
    // Proves that a job really was left over; without it the last step would test nothing.
    ASSERT_EQ(executor.main.size(), 1u);
    AnyOrderExecutor::runAll(executor.main);
}

// The pool runs the analyses; the test thread plays the main thread.
TEST(BoardAnalyzerTest, QuickCallsOnThePoolPublishOnlyTheLast)
{
    // Guards mainQueue, which the pool's threads fill. Both are declared before the pool and so
    // are destroyed after it.
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<std::function<void()>> mainQueue;
    ThreadPool threads(4);
    PoolExecutor pool(threads, [&](std::function<void()> job) {
        std::lock_guard lock(mutex);
        mainQueue.push_back(std::move(job));
        posted.notify_one();
    });
    // Counts finished background jobs, posted or not.
    std::atomic<int> finished = 0;
    struct CountingExecutor final : Executor {
        Executor& inner;
        std::atomic<int>& finished;
        CountingExecutor(Executor& e, std::atomic<int>& f) : inner(e), finished(f) {}
        void runInBackground(Job job) override
        {
            // The count rises after the job returns, so once it reaches the number of ranges,
            // whatever those jobs posted is already in mainQueue.
            inner.runInBackground([job = std::move(job), this] {
                job();
                ++finished;
            });
        }
        void postToMain(Job job) override { inner.postToMain(std::move(job)); }
    } executor(pool, finished);

    BoardAnalyzer analyzer(false, nullptr, executor);
    // Two blanks make each run average 49 * 48 = 2352 deals, so quick calls can overlap on the
    // four threads.
    analyzer.setBoard({boardCard("Ks"), boardCard("7d"), boardCard("2c"), {}, {}});
    int published = 0;
    const auto connection = analyzer.statsChanged.connect([&] { ++published; });
    const std::vector<HandRange> ranges = {gridOf({{"AA", 1.0}}), gridOf({{"KK", 1.0}}), gridOf({{"QQ", 1.0}}),
                                           gridOf({{"JJ", 1.0}}), gridOf({{"AKs", 1.0}, {"T9s", 0.5}})};
    for (const HandRange& r : ranges)
        analyzer.analyze(r);

    // The deadline turns a job that never finishes into a failed assertion instead of a test that
    // hangs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (finished < int(ranges.size()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(finished, int(ranges.size()));
    std::deque<std::function<void()>> jobs;
    {
        std::lock_guard lock(mutex);
        // The jobs are moved out under the lock and run after it is released, so a job that posts
        // again would not block on a mutex this thread holds.
        jobs.swap(mainQueue);
    }
    AnyOrderExecutor::runAll(jobs);
    // Several runs may have posted by now, depending on timing; only the last range may publish,
    // and exactly once.
    EXPECT_EQ(published, 1);
    expectSameStats(analyzer.stats(), BlankFill::stats(analyzer.board(), ranges.back().allWeightedCombos(), 0));
}

} // namespace
