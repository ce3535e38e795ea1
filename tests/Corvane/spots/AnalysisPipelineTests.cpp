/*
 * Checks how an AnalysisPipeline turns requests into one published result. A request raises a
 * round counter; when the event loop turn ends a wait starts, and when it has elapsed the inputs
 * are answered at once or computed on an executor. A result lands only if its round is still the
 * newest, and it is published to the session only when a filter context for the same inputs is
 * applied. The wait and the executor are stepped by hand, so each test can stop between two stages
 * and change something there.
 */
#include "Corvane/analysis/AnalysisTotals.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/AnalysisPipeline.h"
#include "Corvane/spots/SampleSpot.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/updates/AnalyticsEvent.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvaneCore/preflop/RangeStore.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"
#include "tests/Corvane/spots/PipelineTestSupport.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

using namespace corvane;
using namespace corvane::test;

namespace {

using Combos = std::vector<WeightedCombination>;

// Holds a session and a pipeline over hand-driven parts. The executors, fakes and event list are
// declared before the session and the pipeline, which refer to them, so they also outlive both.
class AnalysisPipelineTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Whether the launch rebind has happened is kept outside any pipeline object. Without this
        // reset, the outcome of a rebind would depend on the tests run before.
        AnalysisPipeline::forgetLaunchRebind();
        // The recorder captures this and appends to events, so the fixture must stay alive as long
        // as the session does.
        session =
            std::make_unique<SpotSession>(sessionExecutor, EquityLiveModel::Compute{},
                                          AnalyticsRecorder{[this](const AnalyticsEvent& e) { events.push_back(e); }});
        pipeline = std::make_unique<AnalysisPipeline>(*session, executor, compute.function(), wait.function());
    }
    void TearDown() override
    {
        // The pipeline works on the session by reference, so it goes first, and both go before the
        // base class tears down.
        pipeline.reset();
        session.reset();
        GuiTest::TearDown();
    }

    // The Hero's range: the combinations at full weight.
    void paint(std::initializer_list<const char*> combos)
    {
        // Replaces the whole range instead of adding to it. An empty list therefore gives an empty
        // range.
        WeightedRange range;
        for (const char* text : combos)
            range.set(combo(text), 1.0);
        session->heroModel().setWeighted(range);
        session->heroModel().recompose();
    }

    // Request, turn, wait, computation: one analysis from start to landing.
    void analyseNow()
    {
        // The order matters: the wait begins only once the event loop has turned, and the job
        // exists only once the wait has elapsed. Tests that need to step in between call these
        // steps themselves.
        pipeline->scheduleAnalyze();
        runEventLoopTurns();
        wait.elapse();
        executor.finishJobs();
    }

    int openedEvents() const
    {
        // Other events are recorded as well, so the list is filtered and its size is not used.
        return int(std::count_if(events.begin(), events.end(), [](const AnalyticsEvent& e) {
            return e.event == AnalyticsEvent::Case::analysisOpened;
        }));
    }

    InlineExecutor sessionExecutor;
    // Jobs stay queued until finishJobs is called, and waitingJobs tells how many there are. That
    // is what lets a test act while a computation is under way.
    SteppedExecutor executor;
    // Keeps an entry for every wait started, cancelled ones included, so entries counts attempts
    // and cancelled() the ones given up.
    FakeWait wait;
    // Stands in for the real computation and records in seen the inputs of each call, which shows
    // how many computations ran and on what.
    FakeCompute compute;
    std::vector<AnalyticsEvent> events;
    std::unique_ptr<SpotSession> session;
    std::unique_ptr<AnalysisPipeline> pipeline;
};

TEST(AnalysisInputsEquality, CombinationsMatchInAnyOrderAndEveryOtherFieldExactly)
{
    const AnalysisInputs base{board({"Ah", "Kd", "7c"}),
                              {{combo("QsQh"), 1.0}, {combo("JsTs"), 0.5}, {combo("9h8h"), 1.0}},
                              cards({"2c"}),
                              false};
    struct Case {
        const char* name;
        AnalysisInputs other;
        bool equal;
    };
    // Copies the base and applies one change, so each case differs from it in a single respect.
    auto with = [&](auto change) {
        AnalysisInputs inputs = base;
        change(inputs);
        return inputs;
    };
    const Case cases[] = {
        {"same", base, true},
        {"reordered", with([](AnalysisInputs& i) { std::swap(i.combos[0], i.combos[2]); }), true},
        {"other weight", with([](AnalysisInputs& i) { i.combos[1].second = 0.25; }), false},
        {"one more", with([](AnalysisInputs& i) { i.combos.emplace_back(combo("2s2h"), 1.0); }), false},
        {"weight moved to another combination", with([](AnalysisInputs& i) {
             // The same combinations and the same set of weights, 2.5 in sum, but paired
             // differently. Comparing combinations and weights separately would call these equal.
             i.combos = {{combo("QsQh"), 0.5}, {combo("JsTs"), 1.0}, {combo("9h8h"), 1.0}};
         }),
         false},
        {"repeated pair", with([](AnalysisInputs& i) { i.combos[2] = i.combos[0]; }), false},
        {"Unknown instead of a card", with([](AnalysisInputs& i) { i.board[2] = std::nullopt; }), false},
        {"longer board", with([](AnalysisInputs& i) { i.board.push_back(card("2d")); }), false},
        {"other dead card", with([](AnalysisInputs& i) { i.dead = cards({"3c"}); }), false},
        {"range empty", with([](AnalysisInputs& i) { i.rangeEmpty = true; }), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base == c.other, c.equal);
        // Compared both ways because a one-sided search can miss a difference: in the repeated
        // pair case every element of the changed list occurs in the base, but 9h8h of the base is
        // missing from the changed list.
        EXPECT_EQ(c.other == base, c.equal);
    }
}

TEST(AnalysisPipelineQuickAnswer, AnswersUnknownFlopsAndDeadUnknownTurnsAtOnce)
{
    const Combos combos{{combo("AsAh"), 1.0}, {combo("KsKh"), 0.5}, {combo("7d6d"), 0.0}};
    // Only the aces touch Ah; the sixes and sevens weigh nothing.
    struct Case {
        const char* name;
        Board board;
        Combos combos;
        // The total the quick answer should hold, or nullopt where there must be none and the full
        // computation is needed.
        std::optional<double> total;
    };
    // With Ah placed, the aces drop out and the kings leave 0.5; with nothing placed, 1.0 + 0.5 =
    // 1.5. An Unknown turn or river is answered here only when no weight is left, as when Ah and
    // Ks block both pairs. Otherwise it has to be averaged.
    const Case cases[] = {
        {"second flop card Unknown", board({"Ah", "?", "7c"}), combos, 0.5},
        {"first flop card Unknown, nothing placed", board({"?"}), combos, 1.5},
        {"complete flop", board({"Ah", "Kd", "7c"}), combos, std::nullopt},
        {"empty board", {}, combos, std::nullopt},
        {"two cards", board({"Ah", "Kd"}), combos, std::nullopt},
        {"Unknown turn with live combinations", board({"Ah", "Kd", "7c", "?"}), combos, std::nullopt},
        {"Unknown turn, every combination on the board",
         board({"Ah", "Ks", "7c", "?"}),
         {{combo("AsAh"), 1.0}, {combo("KsKh"), 0.5}},
         0.0},
        {"Unknown river, nothing weighted", board({"Ah", "Kd", "7c", "2s", "?"}), {{combo("7d6d"), 0.0}}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<AnalysisAnswer> answer = AnalysisPipeline::quickAnswer(c.board, c.combos);
        ASSERT_EQ(answer.has_value(), c.total.has_value());
        if (!answer)
            continue;
        EXPECT_EQ(answer->stats.totalCombos, *c.total);
        // A quick answer has totals only and no core, so there is no list of valid combinations to
        // build a filter context from.
        EXPECT_FALSE(answer->core);
    }
}

TEST(AnalysisPipelineCompute, AveragesUnknownCardsAndCategorisesPlacedOnes)
{
    const Combos combos{{combo("AsAh"), 1.0}, {combo("9s8s"), 1.0}};
    const AnalysisAnswer placed =
        AnalysisPipeline::computeAnswer({board({"Ad", "Ts", "7s"}), combos, 0, false}, nullptr, {});
    // AsAh makes three aces with the Ad. 9s8s has only a draw to a straight or flush on this board
    // and still counts toward the total of 2.
    EXPECT_EQ(placed.stats.set, 1.0);
    EXPECT_EQ(placed.stats.totalCombos, 2.0);
    ASSERT_TRUE(placed.core);
    EXPECT_EQ(placed.core->validCombos.size(), 2u);

    // The unknown turn runs over 52 - 3 - 1 = 48 cards. Each combination holds two of them and so
    // exists on 46, which gives a total of 2 * 46 / 48, about 1.917.
    const AnalysisAnswer averaged =
        AnalysisPipeline::computeAnswer({board({"Ad", "Ts", "7s", "?"}), combos, cards({"6s"}), false}, nullptr, {});
    // An average over many turns has no single board to sort combinations on, hence no core.
    EXPECT_FALSE(averaged.core);
    // 48 turn cards besides the board and the dead six; each combination blocks two of them.
    EXPECT_NEAR(averaged.stats.totalCombos, 2 - 4.0 / 48, 1e-12);
    // The nine-eight makes a straight on three jacks and three sixes (the jack of spades makes
    // a straight flush, the six of spades is dead).
    EXPECT_NEAR(averaged.stats.straight, 6.0 / 48, 1e-12);
}

TEST_F(AnalysisPipelineTest, RequestsOfOneTurnAddToTheRoundAndLeadToOneAnalysis)
{
    paint({"AsAh", "KsKh"});
    pipeline->scheduleAnalyze();
    pipeline->scheduleAnalyze();
    pipeline->scheduleAnalyze();
    // Each request counts at once, before any event loop turn, and that is how later work
    // recognises that it is out of date.
    EXPECT_EQ(pipeline->analysisRound(), 3u);
    EXPECT_TRUE(wait.entries.empty()) << "nothing waits before the turn ends";

    runEventLoopTurns();
    // Three requests, one wait: the requests of a turn are gathered until it ends.
    ASSERT_EQ(wait.entries.size(), 1u);
    EXPECT_EQ(pipeline->analysisRound(), 3u);

    wait.elapse();
    EXPECT_EQ(pipeline->analysisRound(), 4u) << "the run counts too";
    executor.finishJobs();
    ASSERT_EQ(compute.seen.size(), 1u);
    EXPECT_EQ(session->analyzer()->stats().totalCombos, 2.0);
    ASSERT_TRUE(pipeline->landedStats());
    // The landed result carries the inputs it was computed from, so it can be checked against the
    // present ones.
    EXPECT_EQ(pipeline->landedStats()->inputs, pipeline->currentInputs());
    ASSERT_TRUE(pipeline->lastCoreContext());
}

TEST_F(AnalysisPipelineTest, ARequestDuringTheWaitCancelsItAndOnlyTheNewestInputsAreComputed)
{
    paint({"AsAh"});
    pipeline->scheduleAnalyze();
    runEventLoopTurns();
    paint({"AsAh", "KsKh", "QsQh"});
    pipeline->scheduleAnalyze();
    runEventLoopTurns();
    // The first wait remains in the list as cancelled, and the second belongs to the new request.
    ASSERT_EQ(wait.entries.size(), 2u);
    EXPECT_EQ(wait.cancelled(), 1);

    wait.elapse();
    executor.finishJobs();
    ASSERT_EQ(compute.seen.size(), 1u);
    // Three combinations, not one: the range painted first never reaches the computation.
    EXPECT_EQ(compute.seen[0].combos.size(), 3u);
}

TEST_F(AnalysisPipelineTest, AResultOvertakenByANewRequestIsDropped)
{
    paint({"AsAh"});
    analyseNow();
    // Landing alone publishes nothing, so the shown result is set by hand to give the dropped one
    // something it could wrongly replace.
    session->setAnalysisShown({pipeline->currentInputs(), session->analyzer()->stats(), std::nullopt});
    const HandStats before = session->analyzer()->stats();

    paint({"AsAh", "KsKh"});
    pipeline->scheduleAnalyze();
    runEventLoopTurns();
    wait.elapse();
    ASSERT_EQ(executor.waitingJobs(), 1u);
    pipeline->scheduleAnalyze(); // the counter moves while the computation runs
    // No event loop turn has passed since the last request, so the running job is not cancelled
    // yet. It completes, and only its outdated round keeps the result out.
    executor.finishJobs();

    // The first analysis and the overtaken one both computed. The checks that follow show that the
    // second left no trace in the analyzer, the landed stats or the shown result.
    EXPECT_EQ(compute.seen.size(), 2u);
    EXPECT_EQ(session->analyzer()->stats().totalCombos, before.totalCombos);
    EXPECT_EQ(pipeline->landedStats()->stats.totalCombos, 1.0);
    EXPECT_EQ(session->analysisShown()->inputs.combos.size(), 1u);

    // The request that did the overtaking is still pending and now goes through its own turn, wait
    // and job.
    runEventLoopTurns();
    wait.elapse();
    executor.finishJobs();
    EXPECT_EQ(session->analyzer()->stats().totalCombos, 2.0) << "the newer run lands";
}

TEST_F(AnalysisPipelineTest, ANewAnalysisStopsTheRunningComputation)
{
    paint({"AsAh"});
    pipeline->scheduleAnalyze();
    runEventLoopTurns();
    wait.elapse();
    ASSERT_EQ(executor.waitingJobs(), 1u);
    pipeline->scheduleAnalyze();
    runEventLoopTurns(); // the new analysis cancels the debounce task and its computation
    // The cancelled job is still in the queue and is run here, but it returns before it calls the
    // compute function.
    executor.finishJobs();
    EXPECT_TRUE(compute.seen.empty()) << "a computation stopped before it starts computes nothing";
    EXPECT_FALSE(pipeline->landedStats());
}

TEST_F(AnalysisPipelineTest, AnUnknownFlopCardIsAnsweredWithoutAComputation)
{
    paint({"AsAh", "KsKh"});
    session->analyzer()->setBoard(board({"Ah", "?", "7c"}));
    pipeline->scheduleAnalyze();
    runEventLoopTurns();
    wait.elapse();
    // The wait still applies, but no job follows it: the quick answer lands directly.
    EXPECT_EQ(executor.waitingJobs(), 0u);
    EXPECT_TRUE(compute.seen.empty());
    // Ah on the board blocks the aces, so only the kings remain, with a weight of 1.
    EXPECT_EQ(session->analyzer()->stats().totalCombos, 1.0);
    EXPECT_FALSE(pipeline->lastCoreContext());
}

TEST_F(AnalysisPipelineTest, AnUnknownTurnOverADeadRangeLandsZeroTotalsAtOnce)
{
    paint({"AsAh", "KsKh"});
    // Ah blocks AsAh and Ks blocks KsKh, so no turn card could bring any weight back and averaging
    // is needless.
    session->analyzer()->setBoard(board({"Ah", "Ks", "7c", "?"}));
    analyseNow();
    EXPECT_TRUE(compute.seen.empty());
    ASSERT_TRUE(pipeline->landedStats());
    EXPECT_EQ(pipeline->landedStats()->stats.totalCombos, 0.0);
}

TEST_F(AnalysisPipelineTest, TheInputsLeaveDeadCardsOutAndSayWhetherTheRangeWasEmpty)
{
    paint({"AsAh", "KsKh"});
    session->setDeadCards({"Kh", "2c"});
    session->analyzer()->setBoard(board({"Ah", "?"}));
    const AnalysisInputs inputs = pipeline->currentInputs();
    EXPECT_EQ(inputs.board, board({"Ah", "?"}));
    // Kh is dead, so the kings are left out. AsAh stays although Ah is on the board: the inputs
    // are filtered by dead cards only, and the board is dealt with when the answer is made.
    EXPECT_EQ(inputs.combos, (Combos{{combo("AsAh"), 1.0}}));
    EXPECT_EQ(inputs.dead, cards({"Kh", "2c"}));
    EXPECT_FALSE(inputs.rangeEmpty);

    session->setDeadCards({"As", "Ks"});
    // As and Ks block both pairs. An empty combination list therefore has two possible causes, and
    // rangeEmpty tells them apart.
    EXPECT_TRUE(pipeline->currentInputs().combos.empty());
    EXPECT_FALSE(pipeline->currentInputs().rangeEmpty) << "dead cards do not empty the range";
    paint({});
    EXPECT_TRUE(pipeline->currentInputs().rangeEmpty);
}

TEST_F(AnalysisPipelineTest, PublishesOnlyWhenTheAppliedContextDescribesTheLandedInputs)
{
    paint({"AsAh"});
    // Taken before the range grows, so these inputs differ from those that land below.
    const AnalysisInputs older = pipeline->currentInputs();
    paint({"AsAh", "KsKh"});
    analyseNow();
    int announced = 0;
    QObject::connect(session.get(), &SpotSession::analysisShownChanged, [&] { ++announced; });

    // The context belongs to other inputs than the landed totals. Publishing would put two
    // different ranges side by side, so nothing is shown and no event is recorded.
    pipeline->applyContext(older, std::nullopt);
    EXPECT_FALSE(session->analysisShown());
    EXPECT_EQ(openedEvents(), 0);

    // Holds one combination while the totals count two, which makes it visible that the context is
    // handed on as given and not derived from the totals.
    FilterContext context({{combo("AsAh"), 1.0}}, FilterContext::Members{});
    pipeline->applyContext(pipeline->currentInputs(), context);
    ASSERT_TRUE(session->analysisShown());
    EXPECT_EQ(session->analysisShown()->inputs, pipeline->currentInputs());
    EXPECT_EQ(session->analysisShown()->stats.totalCombos, 2.0);
    ASSERT_TRUE(session->analysisShown()->context);
    EXPECT_EQ(session->analysisShown()->context->validCombos.size(), 1u);
    EXPECT_EQ(openedEvents(), 1);

    paint({"AsAh", "KsKh", "QsQh"});
    analyseNow();
    EXPECT_EQ(session->analysisShown()->stats.totalCombos, 2.0) << "the new totals wait for their context";
    // A missing context is still an answer for these inputs, so it releases the new totals just as
    // a real one does.
    pipeline->applyContext(pipeline->currentInputs(), std::nullopt);
    EXPECT_EQ(session->analysisShown()->stats.totalCombos, 3.0);
    EXPECT_FALSE(session->analysisShown()->context);
    EXPECT_EQ(openedEvents(), 1) << "analysisOpened only for the first publication";
    // One announcement for each publication; the refused context made none.
    EXPECT_EQ(announced, 2);
}

TEST_F(AnalysisPipelineTest, ANewPipelineStartsFromTheShownResult)
{
    paint({"AsAh"});
    HandStats stats;
    stats.totalCombos = 1;
    session->setAnalysisShown({pipeline->currentInputs(), stats, std::nullopt});
    // A second pipeline over the same session takes the shown totals as its landed ones, so they
    // need no new computation. The shown result has no context, so none counts as applied.
    AnalysisPipeline again(*session, executor, compute.function(), wait.function());
    ASSERT_TRUE(again.landedStats());
    EXPECT_EQ(again.landedStats()->inputs, pipeline->currentInputs());
    EXPECT_FALSE(again.appliedContext());
}

TEST_F(AnalysisPipelineTest, RefreshIfStaleAnalysesOnlyWhatIsOutOfDate)
{
    int recomputes = 0;
    QObject::connect(pipeline.get(), &AnalysisPipeline::recomputeRequested, [&] { ++recomputes; });
    paint({"AsAh", "KsKh", "QsQh"});
    AnalysisInputs shown = pipeline->currentInputs();
    // The order of combinations carries no meaning, and a reversed list must not set off an
    // analysis.
    std::reverse(shown.combos.begin(), shown.combos.end());
    session->setAnalysisShown({shown, HandStats{}, std::nullopt});

    pipeline->refreshIfStale(host(true));
    EXPECT_EQ(pipeline->analysisRound(), 0u) << "a reordered list is the same inputs";
    EXPECT_EQ(recomputes, 0);

    paint({"AsAh"});
    // The new totals have landed, but no context was applied, so the shown result still describes
    // the earlier range.
    analyseNow();
    const std::uint64_t round = pipeline->analysisRound();
    pipeline->refreshIfStale(host(true));
    EXPECT_EQ(recomputes, 1) << "only the filter context is missing";
    EXPECT_EQ(pipeline->analysisRound(), round);

    paint({"KsKh"});
    // Neither the shown nor the landed result fits the new range, so a whole analysis is requested
    // and not just a filter context.
    pipeline->refreshIfStale(host(true));
    EXPECT_EQ(recomputes, 1);
    EXPECT_EQ(pipeline->analysisRound(), round + 1);
}

TEST_F(AnalysisPipelineTest, RebindBindsTheSpotToTheWindow)
{
    // The slots always number five, with empty strings for cards not dealt. The analyzer's board
    // below has only the three placed ones.
    session->boardSlots().setBoard({"Ah", "Kd", "7c", "", ""});
    session->setActiveCast(1);
    // Selects a category beforehand, so the check further down can show that the rebind clears the
    // highlight.
    session->analyzer()->selectCategory("set");
    bool refreshed = false;
    pipeline->rebind(host(true), [&] { refreshed = session->isRestoring(); }, {});

    EXPECT_EQ(BoardSlots::activeBoard(), &session->boardSlots());
    EXPECT_EQ(session->analyzer()->board(), board({"Ah", "Kd", "7c"}));
    EXPECT_EQ(session->highlight().analyzer(), session->analyzer());
    EXPECT_EQ(session->highlight().filter(), session->seatFilters(1));
    EXPECT_FALSE(session->analyzer()->highlightedKey());
    EXPECT_TRUE(refreshed) << "the after-rebind closure runs while restoring";
    EXPECT_TRUE(session->isRestoring());
    // Restoring ends through a queued call, not when rebind returns, so changes made in the same
    // turn still count as part of the restore.
    runEventLoopTurns();
    EXPECT_FALSE(session->isRestoring());
}

TEST_F(AnalysisPipelineTest, TheLaunchRebindAsksTheRigsAndLaterOnesFollowHasAnalyzed)
{
    bool asked = false;
    // The closure assigns and returns true in one expression. True means that the spot has been
    // taken over, so the pipeline requests no analysis itself.
    pipeline->rebind(host(true), {}, [&](const QProcessEnvironment&) { return asked = true; });
    EXPECT_TRUE(asked);
    EXPECT_EQ(pipeline->analysisRound(), 0u) << "a rig took the spot over";

    // Makes the next rebind count as the launch one again, this time with a closure that declines.
    AnalysisPipeline::forgetLaunchRebind();
    pipeline->rebind(host(true), {}, [](const QProcessEnvironment&) { return false; });
    EXPECT_EQ(pipeline->analysisRound(), 1u);
    EXPECT_FALSE(session->hasAnalyzed()) << "the launch rebind leaves hasAnalyzed alone";

    asked = false;
    // The closure would return true, but it is not called, so the analysis goes ahead and the
    // round rises to 2.
    pipeline->rebind(host(true), {}, [&](const QProcessEnvironment&) { return asked = true; });
    EXPECT_FALSE(asked) << "only the launch rebind asks";
    EXPECT_TRUE(session->hasAnalyzed());
    EXPECT_EQ(pipeline->analysisRound(), 2u);

    runEventLoopTurns();
    wait.elapse();
    executor.finishJobs();
    // Publishes the landed totals. Without this step the next rebind would find no current result
    // and would have something to do.
    pipeline->applyContext(pipeline->currentInputs(), std::nullopt);
    ASSERT_TRUE(session->analysisShown());
    const std::uint64_t round = pipeline->analysisRound();
    pipeline->rebind(host(true), {}, {});
    EXPECT_EQ(pipeline->analysisRound(), round) << "a current result is left as it is";
}

TEST_F(AnalysisPipelineTest, TheBoardWatchAsksForAnAnalysisOnEveryNewBoard)
{
    // Analyzer and slots get the same board, so the rebind has no difference to carry over that
    // could pass for a change.
    session->analyzer()->setBoard(board({"Ah"}));
    session->boardSlots().setBoard({"Ah", "", "", "", ""});
    pipeline->rebind(host(true), {}, [](const QProcessEnvironment&) { return true; });
    EXPECT_EQ(pipeline->analysisRound(), 0u) << "the board at the rebind is no change";
    pipeline->rebind(host(true), {}, {});
    // Read after the second rebind, so whatever that rebind requested itself stays out of the
    // counts below.
    const std::uint64_t round = pipeline->analysisRound();

    session->analyzer()->setBoard(board({"Ah", "Kd", "7c"}));
    EXPECT_EQ(pipeline->analysisRound(), round + 1);
    session->analyzer()->setBoard(board({"Ah", "Kd", "7c"}));
    EXPECT_EQ(pipeline->analysisRound(), round + 1) << "the same board again is no change";
    // Turning a placed card into Unknown changes the board as much as dealing one does.
    session->analyzer()->setBoard(board({"Ah", "Kd", "?"}));
    EXPECT_EQ(pipeline->analysisRound(), round + 2);
}

TEST_F(AnalysisPipelineTest, ReattachingTheHighlightFollowsTheActiveSeatOnlyForTheActiveTab)
{
    // A host that is not active must leave the highlight alone and must not start work for a tab
    // nobody is looking at.
    pipeline->reattachHighlight(host(false));
    EXPECT_EQ(session->highlight().filter(), nullptr);
    EXPECT_EQ(pipeline->analysisRound(), 0u);

    session->setActiveCast(2);
    session->analyzer()->selectCategory("set");
    pipeline->reattachHighlight(host(true));
    EXPECT_EQ(session->highlight().filter(), session->seatFilters(2));
    EXPECT_EQ(session->highlight().analyzer(), session->analyzer());
    // The category picked above is cleared along with sticky and hovered keys, so no mark from
    // before carries over to the newly attached seat.
    EXPECT_FALSE(session->analyzer()->highlightedKey());
    EXPECT_TRUE(session->highlight().stickyKeys().empty());
    EXPECT_FALSE(session->highlight().hoverKey());
    EXPECT_EQ(pipeline->analysisRound(), 1u);
}

TEST_F(AnalysisPipelineTest, NothingLandsInAPipelineOrSessionThatIsGone)
{
    paint({"AsAh"});
    pipeline->scheduleAnalyze();
    runEventLoopTurns();
    wait.elapse();
    // The job is already queued when its pipeline goes. Running it afterwards must neither reach
    // the destroyed pipeline nor write to the session, which is still alive.
    pipeline.reset();
    executor.finishJobs();
    EXPECT_FALSE(session->analysisShown());
    EXPECT_EQ(session->analyzer()->stats().totalCombos, 0.0);

    pipeline = std::make_unique<AnalysisPipeline>(*session, executor, compute.function(), wait.function());
    // Leaves the end of the restore queued in the event loop, so the session can be destroyed
    // before that call arrives.
    pipeline->rebind(host(true), {}, {});
    // The reverse of the order in TearDown: here the pipeline outlives its session and has to
    // notice that on its own.
    session.reset();
    runEventLoopTurns(); // the queued end of the rebind finds no session
    pipeline->scheduleAnalyze();
    runEventLoopTurns();
    wait.elapse();
    EXPECT_EQ(executor.waitingJobs(), 0u);
    // Without a session the inputs are the default ones, so callers get an empty value and no
    // failure.
    EXPECT_EQ(pipeline->currentInputs(), AnalysisInputs{});
}

TEST(AnalysisPipelineHost, AHostWithoutASectionMapCannotBeMade)
{
    static_assert(!std::is_default_constructible_v<AnalysisPipeline::Host>);
    // The type rules out a host made without a map argument, but an empty map can still be passed,
    // so the constructor checks for it at run time.
    EXPECT_THROW(AnalysisPipeline::Host(AnalysisPipeline::Host::SectionKeyMap{}), std::invalid_argument);
}

// Starts from GuiTest directly, because the test below builds its own session from the sample spot
// and runs the real computation in place of the fake.
class AnalysisPipelineSampleSpot : public GuiTest {};

TEST_F(AnalysisPipelineSampleSpot, TheHeroSummaryReadsItsMadeHandsThroughTheSettingsSectionMap)
{
    InlineExecutor sessionExecutor;
    SteppedExecutor executor;
    FakeWait wait;
    preferencestest::PreferencesFile file;
    const std::unique_ptr<Preferences> defaults = file.open();
    const auto session = SampleSpot::make(sessionExecutor, {}, AnalyticsRecorder{}, RangeStore::openRaises());
    session->setActiveCast(0);
    // Only the wait is faked here; the totals come from the actual evaluation of the range on the
    // board.
    AnalysisPipeline pipeline(*session, executor, &AnalysisPipeline::computeAnswer, wait.function());
    AnalysisPipeline::Host host(AnalysisPipeline::settingsSectionKeyMap(*session, *defaults));
    host.isActive = true;
    host.defaults = defaults.get();
    // As the workspace does: new totals ask for their filter context.
    const auto recomputeOnTotals = session->analyzer()->statsChanged.connect([&] { pipeline.scheduleRecompute(host); });

    // This fixture has no SetUp that forgets the launch rebind, so it is done here. The closure
    // then declines, and the rebind requests the analysis.
    AnalysisPipeline::forgetLaunchRebind();
    pipeline.rebind(host, {}, [](const QProcessEnvironment&) { return false; });
    runEventLoopTurns();
    wait.elapse();
    executor.finishJobs();
    // A second round of steps: the first landed the totals, and their change signal scheduled the
    // filter context. Publication needs that context, so without these two steps nothing would be
    // shown.
    runEventLoopTurns();
    executor.finishJobs();

    ASSERT_TRUE(session->analysisShown());
    EXPECT_EQ(session->analysisShown()->inputs.board.size(), 3u);
    // JhJd on As 7d 2c is a pair: every combination of the range is a made hand.
    EXPECT_EQ(AnalysisTotals::madeFigures(*session), QString::fromUtf8("1 combo · 100.0% made hands"));
}

} // namespace
