/*
 * Drives the live model through requests that overtake, repeat or withdraw one another. A request
 * is made on the GUI thread, its round is computed on a pool thread, and the answer lands only
 * when the GUI queue runs, which the tests do by hand through processUntil and settle. The Gate
 * holds each computation until its request is released, so the order in which rounds end is fixed
 * by the test and not by timing. The last test drops the gate and floods the model with real
 * rounds.
 */
#include "Corvane/equity/EquityLiveModel.h"
#include "Corvane/equity/EquityRuns.h"
#include "Corvane/platform/QtExecutor.h"
#include "Corvane/updates/AnalyticsEvent.h"
#include "CorvaneCore/base/ThreadPool.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using Inputs = EquityCalcInputs;

namespace {

// Rounds whose computation waits until the test lets the request through, so the test
// decides which round ends first. A request is known by its dead cards.
class Gate {
public:
    void open(CardMask key)
    {
        std::lock_guard lock(mMutex);
        // A key stays open for good, so a request released once passes straight through if it is
        // run again.
        mOpen.insert(key);
        // Several workers may wait on the one condition, each for its own key; waking only one
        // could wake the wrong one.
        mChanged.notify_all();
    }

    EquityRoundResult pass(const Inputs& inputs)
    {
        {
            // The start is noted before the wait, so a test can tell that a round is held inside
            // its computation. That is what the checks on started() rely on.
            std::lock_guard lock(mMutex);
            mStarted.push_back(inputs.dead);
        }
        std::unique_lock lock(mMutex);
        // The wait gives up the mutex, which lets open() get in. The condition is tested first and
        // after each wake-up, so a key opened early or a spurious wake-up does no harm.
        mChanged.wait(lock, [&] { return mOpen.contains(inputs.dead); });
        return resultFor(inputs);
    }

    std::vector<CardMask> started() const
    {
        // Returns a copy made under the lock, because workers may be appending at the same time.
        std::lock_guard lock(mMutex);
        return mStarted;
    }

    // A result that tells which request made it.
    static EquityRoundResult resultFor(const Inputs& inputs)
    {
        EquityRoundResult result;
        result.headline = EquityResult{};
        // The dead cards double as the request's mark; shows() makes the same conversion, so the
        // two compare equal.
        result.headline->combos = double(inputs.dead);
        return result;
    }

private:
    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    std::set<CardMask> mOpen;
    std::vector<CardMask> mStarted;
};

Inputs requestFor(const char* dead)
{
    Inputs inputs;
    inputs.hero = Inputs::Hand{card("Ah"), card("Kh")};
    inputs.board = {card("7c"), card("8d"), card("2h")};
    // The dead card is the only difference between requests, so each test must use a different one
    // for each request it wants to tell apart.
    inputs.dead = cards({dead});
    return inputs;
}

class EquityLiveModelTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        context = std::make_unique<QObject>();
        executor = makeQtExecutor(pool, context.get());
    }

    void TearDown() override
    {
        for (CardMask key : opened)
            gate.open(key);
        // The model was built on the executor and the executor on the context, so they are taken
        // down in the reverse order.
        model.reset();
        executor.reset();
        context.reset();
        GuiTest::TearDown();
    }

    EquityLiveModel& makeModel(EquityLiveModel::Compute compute)
    {
        model = std::make_unique<EquityLiveModel>(
            *executor, std::move(compute),
            AnalyticsRecorder{[this](const AnalyticsEvent& event) { events.push_back(event); }});
        return *model;
    }

    EquityLiveModel& gatedModel()
    {
        return makeModel([this](const Inputs& inputs, const EquityRunContext&) { return gate.pass(inputs); });
    }

    void release(const Inputs& inputs)
    {
        // This only lets the computation finish. The model does not change until the test runs the
        // GUI queue.
        gate.open(inputs.dead);
        opened.push_back(inputs.dead);
    }

    // Runs the GUI thread's queue until the condition holds or ten seconds pass.
    template<typename Condition>
    bool processUntil(Condition condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            // Giving up with false lets ASSERT_TRUE report the failure instead of leaving the test
            // to hang.
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Gives late posts a chance to arrive.
    void settle()
    {
        // Twenty passes of at least 1 ms each. Use it before checking that something did not
        // happen, where there is no condition to wait for.
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    bool shows(const Inputs& inputs) const
    {
        return model->result() && model->result()->headline && model->result()->headline->combos == double(inputs.dead);
    }

    // Two threads, so that one round held at the gate does not keep the next from starting.
    ThreadPool pool{2};
    std::unique_ptr<QObject> context;
    std::unique_ptr<Executor> executor;
    Gate gate;
    std::vector<CardMask> opened;
    std::vector<AnalyticsEvent> events;
    std::unique_ptr<EquityLiveModel> model;
};

} // namespace

TEST_F(EquityLiveModelTest, FirstRequestRunsRoundOneAndRecordsOneEquityRun)
{
    EquityLiveModel& live = gatedModel();
    const Inputs a = requestFor("2c"), b = requestFor("3c");
    int changes = 0;
    QObject::connect(&live, &EquityLiveModel::resultChanged, [&] { ++changes; });

    live.request(a);
    // Round number, pending flag and inputs are all set before request() returns, without running
    // the queue.
    EXPECT_EQ(live.round(), 1u);
    EXPECT_TRUE(live.isRoundPending());
    EXPECT_EQ(live.inputs(), a);
    release(a);
    ASSERT_TRUE(processUntil([&] { return shows(a); }));
    EXPECT_EQ(live.resultInputs(), a);
    EXPECT_FALSE(live.isRoundPending());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, AnalyticsEvent::Case::equityRun);

    live.request(b);
    release(b);
    ASSERT_TRUE(processUntil([&] { return shows(b); }));
    EXPECT_EQ(live.round(), 2u);
    // Still one event after two rounds: the run is recorded for the first only.
    EXPECT_EQ(events.size(), 1u);
    // One signal for each answer that landed; asking by itself sends none.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(gate.started().size(), 2u);
}

TEST_F(EquityLiveModelTest, TheSameRequestTwiceRunsOneRound)
{
    EquityLiveModel& live = gatedModel();
    const Inputs a = requestFor("2c");
    live.request(a);
    // The first repeat comes while the round is in flight and the one further down after its
    // answer has landed. Neither may start a round.
    live.request(a);
    release(a);
    ASSERT_TRUE(processUntil([&] { return shows(a); }));
    live.request(a);
    settle();
    EXPECT_EQ(live.round(), 1u);
    EXPECT_EQ(gate.started().size(), 1u);
}

TEST_F(EquityLiveModelTest, AskingForTheShownRequestAgainWithdrawsTheRoundInFlight)
{
    EquityLiveModel& live = gatedModel();
    const Inputs a = requestFor("2c"), b = requestFor("3c");
    live.request(a);
    release(a);
    ASSERT_TRUE(processUntil([&] { return shows(a); }));

    live.request(b);
    // Waiting for the second start makes sure b is really being computed when it is withdrawn.
    ASSERT_TRUE(processUntil([&] { return gate.started().size() == 2; }));
    // The answer to a is still on show, so nothing is computed. The round number moves to 3 all
    // the same, while the gate has seen just 2 starts.
    live.request(a);
    EXPECT_EQ(live.inputs(), a);
    EXPECT_FALSE(live.isRoundPending());
    EXPECT_EQ(live.round(), 3u);

    release(b);
    settle();
    // The computation of b ran to its end after the release, but its answer belongs to an
    // overtaken round and must not replace a.
    EXPECT_TRUE(shows(a));
    EXPECT_EQ(live.resultInputs(), a);
    EXPECT_EQ(gate.started().size(), 2u);
}

TEST_F(EquityLiveModelTest, ALateResultOfAnOvertakenRoundIsDropped)
{
    EquityLiveModel& live = gatedModel();
    const Inputs a = requestFor("2c"), b = requestFor("3c");
    live.request(a);
    // Without this wait a might be overtaken before it starts, and there would be no late answer
    // to drop.
    ASSERT_TRUE(processUntil([&] { return gate.started().size() == 1; }));
    live.request(b);

    release(a);
    settle();
    // Nothing was shown before, so a dropped answer leaves the model without any result, and still
    // pending for b.
    EXPECT_FALSE(live.result());
    EXPECT_TRUE(live.isRoundPending());

    release(b);
    ASSERT_TRUE(processUntil([&] { return shows(b); }));
    EXPECT_EQ(live.resultInputs(), b);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(EquityLiveModelTest, AnUnknownFlopCardLandsTheEmptyResultWithoutATask)
{
    EquityLiveModel& live = gatedModel();
    Inputs unknownFlop = requestFor("2c");
    unknownFlop.board = {card("7c"), card("2h")};
    // Position 1, counted from 0, is the middle card of the flop; the two cards above are the
    // known ones around it.
    unknownFlop.blanks = {1};

    live.request(unknownFlop);

    // Checked without running the queue first, so the empty result must have landed inside
    // request() itself.
    ASSERT_TRUE(live.result());
    EXPECT_EQ(*live.result(), EquityRoundResult{});
    EXPECT_EQ(live.resultInputs(), unknownFlop);
    EXPECT_FALSE(live.isRoundPending());
    EXPECT_EQ(events.size(), 1u);
    settle();
    EXPECT_TRUE(gate.started().empty());
}

TEST_F(EquityLiveModelTest, ResetWithdrawsTheRoundAndKeepsTheShownResult)
{
    EquityLiveModel& live = gatedModel();
    const Inputs a = requestFor("2c"), b = requestFor("3c");
    live.request(a);
    release(a);
    ASSERT_TRUE(processUntil([&] { return shows(a); }));
    live.request(b);
    ASSERT_TRUE(processUntil([&] { return gate.started().size() == 2; }));

    live.reset();
    // The inputs go back to those of the shown answer, so request and result match again.
    EXPECT_EQ(live.inputs(), a);
    EXPECT_FALSE(live.isRoundPending());
    release(b);
    settle();
    EXPECT_TRUE(shows(a));

    // The withdrawn request can be asked for again and runs afresh.
    live.request(b);
    ASSERT_TRUE(processUntil([&] { return shows(b); }));
    // Runs of a, b and b again make 3: the withdrawn answer was not kept, so b had to be computed
    // once more. Its key was already open, so no new release is needed.
    EXPECT_EQ(gate.started().size(), 3u);
}

TEST_F(EquityLiveModelTest, AModelGoneBeforeItsRoundEndsIsNotReached)
{
    EquityLiveModel& live = gatedModel();
    const Inputs a = requestFor("2c");
    live.request(a);
    ASSERT_TRUE(processUntil([&] { return gate.started().size() == 1; }));
    // The worker is still held in the gate at this point, so its answer comes back to a model that
    // no longer exists. The reference live must not be used from here on.
    model.reset();
    release(a);
    settle();
    // No event at all, so the run is recorded when a round lands and not when it is asked for.
    EXPECT_TRUE(events.empty());
}

TEST_F(EquityLiveModelTest, WithoutAComputeOperationRoundsLandTheEmptyResult)
{
    // An empty function cannot be called, so the model has to land an empty result itself, or the
    // round would stay pending forever.
    EquityLiveModel& live = makeModel({});
    live.request(requestFor("2c"));
    ASSERT_TRUE(processUntil([&] { return live.result().has_value(); }));
    EXPECT_EQ(*live.result(), EquityRoundResult{});
}

TEST_F(EquityLiveModelTest, SidesAndNextCardVillainNotifyOnlyOnChange)
{
    EquityLiveModel& live = gatedModel();
    int sides = 0, villain = 0;
    QObject::connect(&live, &EquityLiveModel::sidesChanged, [&] { ++sides; });
    QObject::connect(&live, &EquityLiveModel::nextCardVillainChanged, [&] { ++villain; });
    EquitySides changed;
    changed.eachVillain = true;
    live.setSides(changed);
    // The second call passes an equal value, so the setter has to compare before it signals.
    live.setSides(changed);
    live.setNextCardVillain(2);
    live.setNextCardVillain(2);
    EXPECT_EQ(live.sides(), changed);
    EXPECT_EQ(live.nextCardVillain(), 2);
    EXPECT_EQ(sides, 1);
    EXPECT_EQ(villain, 1);
}

// A thousand quick requests on the real rounds, each overtaking the one before, with the GUI
// queue run now and then: the newest request's own result is what stays. Built with
// CORVANE_SANITIZE=thread, ThreadSanitizer watches the overtaken rounds.
TEST_F(EquityLiveModelTest, AThousandQuickRequestsEndWithTheNewestResult)
{
    EquityLiveModel& live = makeModel(computeEquityRound);
    // The request depends on i alone, so the last one can be built again later and compared with
    // what the model holds.
    const auto requestAt = [](int i) {
        Inputs inputs;
        static const char* const heroes[] = {"AhKh", "QsQd", "Tc9c", "7d7h", "AsJd"};
        const HandCombo hero = combo(heroes[i % 5]);
        inputs.hero = Inputs::Hand{hero.card1(), hero.card2()};
        std::vector<WeightedCombination> villain{{combo("2c2d"), 1.0}, {combo("3c4c"), 0.25 + (i % 4) * 0.25}};
        inputs.villain = Inputs::VillainRange{1, ComboWeights::collecting(villain)};
        inputs.board = {card("Jh"), card("8s"), card("5d"), card("3h")};
        // Every third request leaves the river open: the board has cards at positions 0 to 3, and
        // 4 is the fifth.
        if (i % 3 == 1)
            inputs.blanks = {4};
        inputs.nextCard = Inputs::AgainstEquitysVillain{};
        return inputs;
    };

    for (int i = 0; i < 1000; ++i) {
        // The hero changes from each step to the next, so no request equals the one before it and
        // all 1000 count as rounds.
        live.request(requestAt(i));
        // Running the queue now and then lets some answers arrive in the middle of the burst, and
        // not only after it.
        if (i % 7 == 0)
            QCoreApplication::processEvents();
    }
    // For 999 the hero is AsJd (999 % 5 = 4), the second weight is 0.25 + 3 * 0.25 = 1 and there
    // is no blank (999 % 3 = 0).
    const Inputs last = requestAt(999);
    ASSERT_TRUE(processUntil([&] { return live.resultInputs() == last; }));
    settle();
    EXPECT_EQ(live.resultInputs(), last);
    EXPECT_FALSE(live.isRoundPending());
    EXPECT_EQ(live.round(), 1000u);
    // Every runout of a turn is enumerated, so a round of its own gives the same figures.
    const auto expected = computeEquityRound(last, EquityRunContext{});
    // Makes sure the next-card part was computed; two results both lacking it would also compare
    // equal.
    ASSERT_TRUE(expected.nextCard);
    ASSERT_TRUE(live.result());
    EXPECT_EQ(*live.result(), expected);
}
