/*
 * Tests the equity calculator from typed hand to published result, along with the random draws
 * beneath it. The draw tests feed a generator with chosen values, or compare two generators from
 * the same seed, so results and the number of values taken can be worked out by hand. The
 * calculator tests run its jobs through an executor: a calculation computes in a background job,
 * which posts its outcome to the main queue, where it is published. Holding both queues by hand
 * lets a test cancel, replace or destroy between those steps.
 */
#include "CorvaneCore/base/Executor.h"
#include "CorvaneCore/base/ThreadPool.h"
#include "CorvaneCore/base/Xoshiro256.h"
#include "CorvaneCore/equity/EquityCalculator.h"
#include "CorvaneCore/equity/RunoutDeal.h"
#include "CorvaneCore/ranges/HandRange.h"
#include "tests/CorvaneCore/support/CyclingGenerator.h"
#include "tests/CorvaneCore/support/EquityReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <string>

using namespace corvane;
using namespace corvane::test;

namespace {

using Combos = std::vector<std::pair<HandCombo, double>>;

// Holds both kinds of job until the test runs them, in order.
class ManualExecutor final : public Executor {
public:
    // Only queued, so calculate returns before anything is computed and the test decides when each
    // step happens.
    void runInBackground(Job job) override { mBackground.push_back(std::move(job)); }
    void postToMain(Job job) override { mMain.push_back(std::move(job)); }

    void runBackground() { runAll(mBackground); }
    void runMain() { runAll(mMain); }
    // Lets a test tell a run that sent nothing back from one whose delivery is merely ignored.
    std::size_t pendingMain() const { return mMain.size(); }

private:
    static void runAll(std::deque<Job>& jobs)
    {
        // Rechecks the queue after each job, so jobs added by a running job are run as well. The
        // job is moved out and popped before the call, because a job that pushes to the same deque
        // would invalidate a reference into it.
        while (!jobs.empty()) {
            auto job = std::move(jobs.front());
            jobs.pop_front();
            job();
        }
    }

    std::deque<Job> mBackground;
    std::deque<Job> mMain;
};

// Counts the calculator's announcements while it lives.
struct SignalCounts {
    // The connected functions hold this, so an object of this type has to stay where it was built.
    explicit SignalCounts(EquityCalculator& calculator)
        : resultConnection(calculator.resultChanged.connect([this] { ++result; })),
          calculatingConnection(calculator.isCalculatingChanged.connect([this] { ++calculating; }))
    {
    }

    // Both counters stand before the connections: members are set up in this order, so a counter
    // is already 0 when its connection is made, and destroyed in reverse, so it outlasts the
    // connection.
    int result = 0;
    int calculating = 0;
    Signal<>::Connection resultConnection;
    Signal<>::Connection calculatingConnection;
};

const Combos turnVillains = {{combo("QsQd"), 1}, {combo("JhTh"), 0.5}};
const Combos riverVillains = {{combo("2s2d"), 1}};
// The river is not this board with one more card. riverVillains holds the 2d, which lies on the
// turn board, so the river has the 3d in its place.
const std::vector<Card> turn = cards("Qh 7c 2d 5h");
const std::vector<Card> river = cards("Qh 7c 3d 5h 9s");

} // namespace

// Separators are dropped, case is folded and the cards may come in either order, but exactly four
// letters or digits must remain and form two different cards. "10h Kd" leaves five and fails. An
// accented letter is also kept, so it spoils the hand instead of vanishing like the dash.
TEST(EquityCalculator, ParsesTypedHands)
{
    struct Case {
        const char* text;
        std::optional<HandCombo> hand;
    };
    const Case cases[] = {
        {"AhKd", combo("AhKd")},       {"Ah Kd", combo("AhKd")},     {"ah,kd", combo("AhKd")},
        {"AH-KD", combo("AhKd")},      {"  kd  ah ", combo("AhKd")}, {"Kd Ah", combo("AhKd")},
        {"2c 2s", combo("2s2c")},      {"2s2c", combo("2s2c")},      {"Ah\u2013Kd", combo("AhKd")},
        {"Ah Ah", std::nullopt},       {"AhK", std::nullopt},        {"AhKdQ", std::nullopt},
        {"10h Kd", std::nullopt},      {"", std::nullopt},           {"AxKd", std::nullopt},
        {"Ah K\u00e9d", std::nullopt}, {"Ah\u00e9Kd", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EquityCalculator::parseHero(c.text), c.hand);
    }
}

// What counts is the Unicode category, not the look. The superscript two and the Roman numeral
// eight are numbers, so they stay as a fifth character and the text fails, while an arrow
// disappears and leaves AhKd. The Cyrillic letter in the last failing case leaves four characters,
// but it is not the Latin A.
TEST(EquityCalculator, ParseHeroKeepsLettersAndNumbersByGeneralCategory)
{
    struct Case {
        const char* text;
        std::optional<HandCombo> hand;
    };
    const Case cases[] = {
        // Symbols of every block are dropped: arrows, dingbats, currency, card suits, emoji.
        {"Ah\u2192Kd", combo("AhKd")},
        {"Ah Kd \u2713", combo("AhKd")},
        {"Ah\u20acKd", combo("AhKd")},
        {"Ah\u2660Kd", combo("AhKd")},
        {"Ah\U0001F0A1Kd", combo("AhKd")},
        {"Ah\u00a0Kd\u3002", combo("AhKd")},
        {"Ah\u0301Kd", combo("AhKd")}, // a combining mark is no letter
        // Letters and numbers of any script count, and then are no card letters.
        {"Ah\u0661Kd", std::nullopt},
        {"Ah\u00b2Kd", std::nullopt},
        {"Ah\u2167Kd", std::nullopt},
        {"Ah\u4e00Kd", std::nullopt},
        {"\u0410h Kd", std::nullopt},
        // The long s upper-cases to S.
        {"AhK\u017f", combo("AhKs")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EquityCalculator::parseHero(c.text), c.hand);
    }
}

TEST(EquityCalculator, ParseHeroReadsMalformedUtf8AsNoLetter)
{
    // Over-long forms of "a" and "5": without the strict reader they read as Ac6d and Kh5h.
    EXPECT_EQ(EquityCalculator::parseHero("\xC1\xA1"
                                          "c6d"),
              std::nullopt);
    // A lenient reader would combine the low bits of 0xC0 and 0xB5 into 0x35, the digit 5. Read
    // strictly, both bytes are dropped, and the three letters left are too few for a hand.
    EXPECT_EQ(EquityCalculator::parseHero("\xC0\xB5"
                                          "HKH"),
              std::nullopt);
    // Stray bytes are dropped like any other non-letter.
    EXPECT_EQ(EquityCalculator::parseHero("Ah\xFFKd\x80"), combo("AhKd"));
    EXPECT_EQ(EquityCalculator::parseHero("Ah\xED\xA0\x80Kd"), combo("AhKd")); // a surrogate
}

TEST(EquityCalculator, VillainComboEquityAndBucket)
{
    struct Case {
        int wins, ties, runouts;
        double equity;
        int bucket;
    };
    // A tie counts half: 3 wins and 2 ties in 10 runouts are (3 + 1) / 10 = 40 percent. Buckets
    // are ten points wide and a border value belongs to the upper one, so 90 falls in bucket 9.
    // The last bucket also takes 100, which would otherwise get a bucket 10. No runouts give 0
    // rather than a division by zero.
    const Case cases[] = {
        {3, 2, 10, 40, 4}, {1, 0, 3, 100.0 / 3, 3}, {0, 1, 1, 50, 5}, {10, 0, 10, 100, 9},
        {0, 0, 7, 0, 0},   {8, 2, 10, 90, 9},       {0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.wins) + " wins, " + std::to_string(c.ties) + " ties, " +
                     std::to_string(c.runouts) + " runouts");
        const VillainComboEquity entry{combo("AhKd"), 1, c.wins, c.ties, c.runouts};
        EXPECT_DOUBLE_EQ(entry.equity(), c.equity);
        EXPECT_EQ(entry.bucket(), c.bucket);
    }
}

TEST(RandomSource, DrawsTakeTheDocumentedBits)
{
    // Bits 52 to 63 are set. Bits 53 and up are ignored, which leaves 2^52 out of 2^53, one half,
    // and half of 8 is 4.
    CyclingGenerator g{{0xFFF0000000000000ull | (std::uint64_t{1} << 52)}};
    RandomSource random(g);
    // Only the low 53 bits count.
    EXPECT_DOUBLE_EQ(random.uniformReal(8.0), 4.0);

    // The high half of x * n; for n = 3 an x of 0 falls below the threshold and is redrawn.
    CyclingGenerator indices{{0, std::uint64_t{1} << 63}};
    RandomSource indexSource(indices);
    // The product 3 * 2^63 is 2^64 + 2^63, whose high word is 1. The 0 before it was rejected,
    // hence two values taken.
    EXPECT_EQ(indexSource.uniformIndex(3), 1u);
    EXPECT_EQ(indices.taken, 2u);
    // (2^63 + 1) * 10 is 5 * 2^64 + 10. The low word 10 is above the rejection threshold 2^64 mod
    // 10 = 6, so the value is accepted at once. Without the added 1 the low word would be 0 and
    // the draw would repeat.
    CyclingGenerator half{{(std::uint64_t{1} << 63) + 1}};
    RandomSource halfSource(half);
    EXPECT_EQ(halfSource.uniformIndex(10), 5u);

    // The low word of the accepted product comes with the index: 3 x (2^63 + 5) is 2^64 + 2^63 + 15.
    CyclingGenerator again{{0, (std::uint64_t{1} << 63) + 5}};
    RandomSource lowSource(again);
    std::uint64_t low = 0;
    EXPECT_EQ(lowSource.uniformIndex(3, low), 1u);
    EXPECT_EQ(low, (std::uint64_t{1} << 63) + 15);
}

TEST(RandomSource, WeightedPickSubtractsInOrder)
{
    struct Case {
        const char* name;
        std::vector<double> weights;
        double total;
        std::uint64_t value; // r = value / 2^53 * total
        std::optional<std::size_t> pick;
    };
    const std::uint64_t half = std::uint64_t{1} << 52, quarter = std::uint64_t{1} << 51;
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // r is reduced by each weight in turn until one covers it. With weights 1, 0, 3 and r = 2, the
    // first leaves 1, the zero changes nothing and the 3 covers the rest, so index 2 is picked. An
    // r equal to a weight stays with that item. If r outlasts all the weights, as 3 does against 1
    // + 1, the last item is taken.
    const Case cases[] = {
        {"r = 2 of 4 passes weights 1 and 0", {1, 0, 3}, 4, half, 2},
        {"r = 1 of 4 lands on the first", {1, 0, 3}, 4, quarter, 0},
        {"rounding past the end picks the last", {1, 1}, 4, half + quarter, 1},
        {"bad weights count as 0", {nan, -5, inf, 2}, 2, half, 3},
        {"total 0", {1}, 0, half, std::nullopt},
        {"negative total", {1}, -1, half, std::nullopt},
        {"infinite total", {1, inf}, inf, half, std::nullopt},
        {"total not a number", {1, nan}, nan, half, std::nullopt},
        {"no items", {}, 1, half, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CyclingGenerator g{{c.value}};
        RandomSource random(g);
        std::vector<double> drawWeights;
        // Bad weights are turned into 0 here, before the pick. The total is passed as it stands,
        // so weightedPick itself has to refuse one that is infinite, not a number or not positive.
        for (double w : c.weights)
            drawWeights.push_back(RandomSource::drawWeight(w));
        EXPECT_EQ(random.weightedPick(drawWeights, c.total), c.pick);
        // A refused pick must not take a value, or it would shift every later draw from the same
        // generator.
        EXPECT_EQ(g.taken, c.pick ? 1u : 0u);
    }
}

namespace {

// Drops the order in which the positions were dealt, since a runout is a set. Equal positions
// would merge into one bit.
CardMask positionsMask(const std::vector<std::size_t>& positions)
{
    CardMask mask = 0;
    for (std::size_t p : positions)
        mask |= CardMask{1} << p;
    return mask;
}

} // namespace

// The deal reads one uniform index over the ordered deals, whichever way the processor finds the
// positions, and leaves the generator where the index leaves it.
TEST(RandomSource, DealRunoutReadsOneIndexOverTheOrderedDeals)
{
    struct Case {
        int k;
        std::uint64_t n;
    };
    // The pairs include the borders: all 64 bits of a mask in use, a single card to choose from,
    // and no card to deal at all.
    const Case cases[] = {{5, 48}, {5, 64}, {4, 45}, {3, 5}, {2, 46}, {1, 1}, {1, 44}, {0, 48}};
    // The search form is tested on every machine. The instruction form joins only when
    // depositMethod() reports it for this processor.
    std::vector<DepositMethod> methods = {DepositMethod::search};
    if (depositMethod() == DepositMethod::instruction)
        methods.push_back(DepositMethod::instruction);
    std::uint64_t seed = 40;
    for (const auto& c : cases) {
        for (DepositMethod method : methods) {
            SCOPED_TRACE(std::to_string(c.k) + " of " + std::to_string(c.n));
            // Two generators with one seed run side by side, one read by the deal and one by the
            // reference. Equal masks show equal indexes, and the equal next values after the loop
            // show that both took the same number of draws, redraws included.
            Xoshiro256 dealt(seed), rules(seed);
            ++seed;
            RandomSource dealSource(dealt), ruleSource(rules);
            for (int draw = 0; draw < 2000; ++draw) {
                // The method is a template argument, so a choice made at run time needs both calls
                // written out.
                const CardMask mask = method == DepositMethod::search
                                          ? dealRunout<DepositMethod::search>(dealSource, c.k, c.n)
                                          : dealRunout<DepositMethod::instruction>(dealSource, c.k, c.n);
                ASSERT_EQ(mask, positionsMask(dealByTheRules(ruleSource, c.k, c.n))) << draw;
                ASSERT_EQ(popCount(mask), c.k);
            }
            EXPECT_EQ(dealt.next(), rules.next());
        }
    }

    // A value whose product with the 205,476,480 deals of five of 48 leaves a low word of 0 is
    // redrawn, as a uniform index redraws it; (2^63 + 1) * deals gives index deals / 2 and a low
    // word of 2^63 + deals.
    CyclingGenerator g{{0, (std::uint64_t{1} << 63) + 1}};
    RandomSource random(g);
    CyclingGenerator h{{0, (std::uint64_t{1} << 63) + 1}};
    RandomSource index(h);
    EXPECT_EQ(dealRunout(random, 5, 48), positionsMask(dealByTheRules(index, 5, 48)));
    EXPECT_EQ(g.taken, 2u);
}

// Every set of three of six positions comes up as often as the others.
TEST(RandomSource, DealRunoutTakesEverySetAlike)
{
    Xoshiro256 generator(77);
    RandomSource random(generator);
    // A mask of six positions is at most 63, so it can serve directly as the index of its counter.
    std::vector<int> counts(64);
    constexpr int DEALS = 60000, SETS = 20; // C(6, 3)
    for (int i = 0; i < DEALS; ++i)
        ++counts[std::size_t(dealRunout(random, 3, 6))];
    int seen = 0;
    // 60000 deals over 20 sets give 3000 each. The allowed distance of five square roots is about
    // 274, so each count must lie between roughly 2726 and 3274. The seed is fixed, so the outcome
    // does not vary between runs.
    const double expected = double(DEALS) / SETS;
    for (std::size_t mask = 0; mask < counts.size(); ++mask) {
        if (counts[mask] == 0)
            continue;
        ++seen;
        EXPECT_EQ(popCount(mask), 3);
        EXPECT_NEAR(counts[mask], expected, 5 * std::sqrt(expected)) << mask;
    }
    EXPECT_EQ(seen, SETS);
}

TEST(EquityCalculator, RunsAndPublishesOneCalculation)
{
    ManualExecutor executor;
    EquityCalculator calculator(executor);
    SignalCounts counts(calculator);
    EXPECT_FALSE(calculator.result());
    EXPECT_FALSE(calculator.isCalculating());

    calculator.calculate(combo("AsKs"), turnVillains, turn, {});
    EXPECT_TRUE(calculator.isCalculating());
    EXPECT_FALSE(calculator.result());
    // resultChanged is announced at the start as well, although there was no result to clear. A
    // listener must read result() and not take the signal to mean that one has arrived.
    EXPECT_EQ(counts.result, 1);
    EXPECT_EQ(counts.calculating, 1);

    executor.runBackground();
    // The background job only computes and posts. State and signals change in the main-queue job,
    // so a finished computation still counts as calculating until that has run.
    EXPECT_TRUE(calculator.isCalculating());
    executor.runMain();
    EXPECT_FALSE(calculator.isCalculating());
    ASSERT_TRUE(calculator.result());
    // The direct call with the same input serves as the reference for what the queued run must
    // publish.
    EXPECT_EQ(*calculator.result(), EquityCalculator::equity(combo("AsKs"), turnVillains, turn, {}));
    EXPECT_EQ(counts.result, 2);
    EXPECT_EQ(counts.calculating, 2);
}

TEST(EquityCalculator, ASecondCallSupersedesTheFirst)
{
    struct Case {
        const char* name;
        bool firstFinishedComputing; // its result was already on its way to the main thread
    };
    // The two cases differ in how far the first run has come when the second starts: it is still
    // waiting in the background queue, or its outcome is already queued for the main thread.
    for (const Case c : {Case{"first still computing", false}, Case{"first already computed", true}}) {
        SCOPED_TRACE(c.name);
        ManualExecutor executor;
        EquityCalculator calculator(executor);
        calculator.calculate(combo("AsKs"), turnVillains, turn, {});
        if (c.firstFinishedComputing)
            executor.runBackground();
        calculator.calculate(combo("AsKs"), riverVillains, river, {});
        EXPECT_TRUE(calculator.isCalculating());
        EXPECT_FALSE(calculator.result());

        executor.runBackground();
        if (c.firstFinishedComputing) {
            // The first result is delivered before the second and must be dropped.
            ASSERT_EQ(executor.pendingMain(), 2u);
        } else {
            // The replaced run notices that it is out of date and posts nothing, so the second
            // outcome is alone in the queue.
            ASSERT_EQ(executor.pendingMain(), 1u);
        }
        executor.runMain();
        EXPECT_FALSE(calculator.isCalculating());
        ASSERT_TRUE(calculator.result());
        // The two runs have different boards and villains, so a first result let through by
        // mistake would show as a wrong value here.
        EXPECT_EQ(*calculator.result(), EquityCalculator::equity(combo("AsKs"), riverVillains, river, {}));
    }
}

TEST(EquityCalculator, CancelLeavesNoResultAndNothingLate)
{
    ManualExecutor executor;
    EquityCalculator calculator(executor);
    SignalCounts counts(calculator);
    calculator.calculate(combo("AsKs"), turnVillains, turn, {});
    calculator.cancel();
    EXPECT_FALSE(calculator.isCalculating());
    EXPECT_FALSE(calculator.result());
    // Taken after the cancel, so the test does not depend on how many signals cancel itself sends,
    // only on none following once the queues are run.
    const int resultsAfterCancel = counts.result, calculatingAfterCancel = counts.calculating;

    executor.runBackground();
    executor.runMain();
    EXPECT_FALSE(calculator.result());
    EXPECT_FALSE(calculator.isCalculating());
    EXPECT_EQ(counts.result, resultsAfterCancel);
    EXPECT_EQ(counts.calculating, calculatingAfterCancel);
}

TEST(EquityCalculator, CancelWhenIdleKeepsTheResult)
{
    InlineExecutor executor;
    EquityCalculator calculator(executor);
    // The inline executor finishes the whole run within this call, so the calculator is idle again
    // when cancel is called.
    calculator.calculate(combo("AsKs"), riverVillains, river, {});
    ASSERT_TRUE(calculator.result());
    // A copy, so that the comparison after cancel does not read the object being tested.
    const EquityResult published = *calculator.result();
    calculator.cancel();
    EXPECT_FALSE(calculator.isCalculating());
    ASSERT_TRUE(calculator.result());
    EXPECT_EQ(*calculator.result(), published);
}

TEST(EquityCalculator, ARunNeverReachesADestroyedCalculator)
{
    ManualExecutor executor;
    auto calculator = std::make_unique<EquityCalculator>(executor);
    calculator->calculate(combo("AsKs"), turnVillains, turn, {});
    // First moment of destruction: the job is queued but has not started.
    calculator.reset();
    executor.runBackground();
    // The closed calculator stopped its run, so nothing is even sent back.
    EXPECT_EQ(executor.pendingMain(), 0u);

    calculator = std::make_unique<EquityCalculator>(executor);
    calculator->calculate(combo("AsKs"), turnVillains, turn, {});
    executor.runBackground();
    // Second moment: the run has finished and its delivery waits. The assertion makes sure the
    // delivery exists, as otherwise running the main queue below would prove nothing.
    ASSERT_EQ(executor.pendingMain(), 1u);
    calculator.reset();
    executor.runMain(); // must not touch the freed calculator
}

TEST(EquityCalculator, ReadsTheRangeGridsCombos)
{
    InlineExecutor executor;
    EquityCalculator calculator(executor);
    HandRange range;
    // The arguments are weight, row and column, with the ace at 0. Row 1, column 1 is therefore KK
    // on the diagonal, and row 0, column 4 is ace with ten, suited above the diagonal.
    range.setWeight(1.0, 1, 1); // KK
    range.setWeight(0.5, 0, 4); // ATs
    calculator.calculate(combo("AsKs"), range, river, {});
    ASSERT_TRUE(calculator.result());
    EXPECT_EQ(*calculator.result(), EquityCalculator::equity(combo("AsKs"), range.allWeightedCombos(), river, {}));
    // Rules out that the two results agree only because both are empty.
    EXPECT_GT(calculator.result()->combos, 0.0);
}

TEST(EquityCalculator, RangeAgainstRangeRunsOnThePool)
{
    // The mutex, condition and queue are declared before the pool and the executor, whose callback
    // uses them, so they are destroyed after both.
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<Executor::Job> mainQueue;
    ThreadPool threads(2);
    PoolExecutor executor(threads, [&](Executor::Job job) {
        // The callback is called from a pool thread while the test thread plays the main thread,
        // so the queue needs the lock.
        std::lock_guard lock(mutex);
        mainQueue.push_back(std::move(job));
        posted.notify_one();
    });
    EquityCalculator calculator(executor);
    const Combos heroes = {{combo("AhAd"), 1}};
    const Combos villains = {{combo("KhKd"), 1}};
    calculator.calculateRvR(heroes, villains, river, {});
    std::unique_lock lock(mutex);
    // The condition is tested before waiting and after each wake-up, so a job posted before this
    // line is not missed and a spurious wake-up does no harm. The time limit turns a lost job into
    // a failure instead of a hang.
    ASSERT_TRUE(posted.wait_for(lock, std::chrono::seconds(10), [&] { return !mainQueue.empty(); }));
    auto job = std::move(mainQueue.front());
    // Unlocked before the job runs, because a job that posted to the main queue from this thread
    // would lock the same mutex again.
    lock.unlock();
    job();
    EXPECT_FALSE(calculator.isCalculating());
    ASSERT_TRUE(calculator.result());
    // A range-against-range result carries the Monte Carlo flag even here, where the board is
    // complete and each side has one hand. The aces beat the kings on this board, so every sample
    // is a win and the equity is exactly 100.
    EXPECT_TRUE(calculator.result()->isMonteCarlo);
    EXPECT_DOUBLE_EQ(calculator.result()->equity, 100.0);
}
