/*
 * Checks how a spot's filters are rebuilt as the board changes, and how published totals become
 * text. The fixture ties a SpotSession to an AnalysisPipeline with a stepped executor and fakes
 * for the wait and the compute, so a test decides when background work lands. A recompute for a
 * full flop leaves a job waiting; finishing it brings the context to the seat's filter and, if it
 * still fits the current state, to the pipeline's applied context. The text tests build their
 * totals by hand and need no pipeline.
 */
#include "Corvane/analysis/AnalysisTotals.h"
#include "Corvane/spots/FilterRecompute.h"
#include "Corvane/spots/SpotSession.h"
#include "tests/Corvane/spots/PipelineTestSupport.h"
#include "tests/Corvane/support/GuiTest.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

class FilterRecomputeTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        session = std::make_unique<SpotSession>(sessionExecutor, EquityLiveModel::Compute{}, AnalyticsRecorder{});
        pipeline = std::make_unique<AnalysisPipeline>(*session, executor, compute.function(), wait.function());
        // Three combinations at full weight, the number the preflop context is expected to hold.
        WeightedRange range;
        for (const char* text : {"AsKs", "QhQd", "7c6c"})
            range.set(combo(text), 1.0);
        session->heroModel().setWeighted(range);
        session->heroModel().recompose();
        session->attachBoard();
    }
    void TearDown() override
    {
        // The pipeline was built on the session, so it has to go first.
        pipeline.reset();
        session.reset();
        GuiTest::TearDown();
    }

    void setBoard(std::initializer_list<const char*> texts) { session->analyzer()->setBoard(board(texts)); }
    // Every seat's filter keeps the row.
    void setModes()
    {
        for (int slot = 0; slot < SpotSession::seatCount; ++slot)
            session->seatFilters(slot)->setMode(StatFilterMode::keep, "pair");
    }
    // A seat counts once however many modes it has, so 4 means that no seat was cleared and 0 that
    // all were.
    int seatsWithModes() const
    {
        int count = 0;
        for (int slot = 0; slot < SpotSession::seatCount; ++slot)
            count += session->seatFilters(slot)->modes().empty() ? 0 : 1;
        return count;
    }
    // Calls the recompute directly, without the scheduling that joins requests, and finishes its
    // jobs so that a postflop context has landed on return.
    void recompute()
    {
        pipeline->filterRecompute().recompute(host(true));
        executor.finishJobs();
    }

    // The session has an executor of its own, so the waiting jobs counted on the other one come
    // from the pipeline alone.
    InlineExecutor sessionExecutor;
    SteppedExecutor executor;
    FakeWait wait;
    FakeCompute compute;
    std::unique_ptr<SpotSession> session;
    std::unique_ptr<AnalysisPipeline> pipeline;
};

TEST(FilterRecomputeMode, PlacedCardsAndTheUnknownCardDecideTheBoardSituation)
{
    using Mode = FilterRecompute::Mode;
    // Postflop takes at least three placed cards and no "?". An unknown card makes the board
    // partial even beside a full flop, and an empty board is preflop.
    const std::pair<Board, Mode> cases[] = {
        {board({}), Mode::preflop},
        {board({"Ah"}), Mode::partial},
        {board({"Ah", "Kd"}), Mode::partial},
        {board({"Ah", "Kd", "?"}), Mode::partial},
        {board({"Ah", "Kd", "7c", "?"}), Mode::partial},
        {board({"Ah", "Kd", "7c"}), Mode::postflop},
        {board({"Ah", "Kd", "7c", "2s", "3h"}), Mode::postflop},
    };
    for (const auto& [b, expected] : cases)
        EXPECT_EQ(FilterRecompute::mode(b), expected) << b.size();
}

TEST_F(FilterRecomputeTest, MovingBetweenPreflopAndPostflopClearsTheModesAndPartialBoardsKeepThem)
{
    setBoard({"Ah", "Kd", "7c"});
    setModes();
    recompute();
    EXPECT_EQ(seatsWithModes(), 4) << "the first world of a pipeline clears nothing";
    EXPECT_EQ(pipeline->filterRecompute().lastWorld(), FilterRecompute::postflopWorld);

    setBoard({});
    recompute();
    EXPECT_EQ(seatsWithModes(), 0) << "postflop to preflop";

    // The change to preflop emptied the modes, so they are set again to give the partial boards
    // something to keep.
    setModes();
    for (auto cards : {std::initializer_list<const char*>{"Ah"}, {"Ah", "Kd"}}) {
        setBoard(cards);
        recompute();
        EXPECT_EQ(seatsWithModes(), 4) << "a flop being dealt keeps the modes";
        // A partial board does not replace the remembered world. The third card is therefore still
        // compared with preflop, and that is what clears the modes further down.
        EXPECT_EQ(pipeline->filterRecompute().lastWorld(), FilterRecompute::preflopWorld);
        // There is no context on a partial board, but the filters stay available; only the unknown
        // card takes that away as well.
        EXPECT_FALSE(session->activeFilters().lastContext());
        EXPECT_TRUE(session->activeFilters().filterAvailable());
    }
    setBoard({"Ah", "Kd", "7c"});
    recompute();
    EXPECT_EQ(seatsWithModes(), 0) << "the third card crosses into postflop";
}

TEST_F(FilterRecomputeTest, AnUnknownCardTakesTheFiltersAndTheHighlightAway)
{
    setBoard({"Ah", "Kd", "7c"});
    recompute();
    session->highlight().setFilter(&session->activeFilters());
    session->highlight().toggleSticky("pair");
    // Makes sure there is a sticky key to lose, as the check after the board change would
    // otherwise pass for nothing.
    ASSERT_FALSE(session->highlight().stickyKeys().empty());

    setBoard({"Ah", "Kd", "?"});
    recompute();
    EXPECT_FALSE(session->activeFilters().filterAvailable());
    EXPECT_FALSE(session->activeFilters().lastContext());
    EXPECT_TRUE(session->highlight().stickyKeys().empty());
    EXPECT_FALSE(session->highlight().hoverKey());
    // The outer optional says that a recompute was applied, the inner one that it had no context
    // to give.
    ASSERT_TRUE(pipeline->appliedContext());
    EXPECT_FALSE(pipeline->appliedContext()->context);
}

TEST_F(FilterRecomputeTest, APostflopContextOvertakenByANewerRecomputeIsRefused)
{
    setBoard({"Ah", "Kd", "7c"});
    pipeline->filterRecompute().recompute(host(true));
    // This number stands for the first run. The second recompute moves the generation on, so a
    // context handed in under the old number must be refused.
    const std::uint64_t first = pipeline->filterRecompute().generation();
    pipeline->filterRecompute().recompute(host(true));
    EXPECT_EQ(executor.waitingJobs(), 2u) << "the older task is not cancelled";
    FilterContext stale;
    // The key marks this context, so it can be told from the computed one once that has landed.
    stale.categoryMembers["stale"] = {};
    pipeline->filterRecompute().applyPostflopContext(stale, first, &session->activeFilters());
    EXPECT_FALSE(session->activeFilters().lastContext()) << "nothing of the older run lands";
    EXPECT_FALSE(pipeline->appliedContext());

    // Both waiting jobs run here, and the context that ends up applied has to match the current
    // inputs.
    executor.finishJobs();
    ASSERT_TRUE(pipeline->appliedContext());
    ASSERT_TRUE(pipeline->appliedContext()->context);
    EXPECT_FALSE(pipeline->appliedContext()->context->categoryMembers.empty());
    EXPECT_FALSE(pipeline->appliedContext()->context->categoryMembers.contains("stale"));
    EXPECT_EQ(pipeline->appliedContext()->inputs, pipeline->currentInputs());
}

TEST_F(FilterRecomputeTest, AContextForASeatLeftBehindReachesItsFilterButIsNotApplied)
{
    session->setVillainsPresent({true, false, false});
    setBoard({"Ah", "Kd", "7c"});
    pipeline->filterRecompute().recompute(host(true));
    // The job was started for the hero's filter and still delivers there. As the active cast has
    // changed by then, the pipeline does not take the context as the applied one.
    session->setActiveCast(1);
    executor.finishJobs();
    EXPECT_TRUE(session->heroFilters().lastContext());
    EXPECT_FALSE(pipeline->appliedContext());
}

TEST_F(FilterRecomputeTest, ThePreflopContextHoldsEveryCombinationAndPublishesWithTheLandedTotals)
{
    // The analysis passes three gates in turn: the event loop, the wait and the background job.
    // Even then nothing is shown, because totals are published only together with a context.
    pipeline->scheduleAnalyze();
    runEventLoopTurns();
    wait.elapse();
    executor.finishJobs();
    EXPECT_FALSE(session->analysisShown()) << "the totals wait for their context";

    pipeline->scheduleRecompute(host(true));
    pipeline->scheduleRecompute(host(true));
    // No jobs are finished after this, as the preflop context is ready once the event loop has
    // turned.
    runEventLoopTurns();
    EXPECT_EQ(pipeline->filterRecompute().generation(), 1u) << "two requests in one turn run once";
    const auto& context = session->activeFilters().lastContext();
    ASSERT_TRUE(context);
    EXPECT_EQ(context->validCombos.size(), 3u);
    EXPECT_FALSE(context->categoryMembers.empty());
    ASSERT_TRUE(session->analysisShown());
    EXPECT_TRUE(session->analysisShown()->context);
}

// Totals of a published result with this total and made weight.
AnalysisTotals totals(double total, bool landed = true)
{
    HandStats stats;
    stats.totalCombos = total;
    return {stats, landed};
}

TEST(AnalysisTotalsTexts, CountLineFollowsThePluralRuleAndGroupsDigits)
{
    struct Case {
        double total;
        const char* figure;
        const char* words;
    };
    // Only exactly 1 takes the singular, so 0 and 1.5 are plural. An infinite total is shown as a
    // dash.
    const Case cases[] = {
        {1, "1", "combo in range"},
        {1.5, "1.5", "combos in range"},
        {0, "0", "combos in range"},
        {12040, "12,040", "combos in range"},
        {std::numeric_limits<double>::infinity(), "—", "combos in range"},
    };
    for (const Case& c : cases) {
        const auto line = totals(c.total).countLine();
        ASSERT_TRUE(line) << c.total;
        EXPECT_EQ(line->figure, QString::fromUtf8(c.figure));
        EXPECT_EQ(line->words, QString::fromUtf8(c.words));
    }
    // Totals that have not landed give no line at all, not a line with a zero.
    EXPECT_FALSE(totals(12, false).countLine());
}

TEST(AnalysisTotalsTexts, MadeLineAndFiguresShowShareAndCount)
{
    // The share is made weight over total: 3 of 12 is 25.0%. Passing true as the second argument
    // leaves the share out.
    EXPECT_EQ(totals(12).madeLine(3, false), QString::fromUtf8("12 combos · 25.0% made hands"));
    EXPECT_EQ(totals(12).madeLine(0, false), QString::fromUtf8("12 combos · 0.0% made hands"));
    EXPECT_EQ(totals(12).madeLine(3, true), u"12 combos");
    EXPECT_EQ(totals(0).madeLine(0, false), u"0 combos");
    EXPECT_EQ(totals(1).madeLine(0, true), u"1 combo");
    EXPECT_EQ(totals(12, false).madeLine(3, false), QString());

    EXPECT_EQ(totals(8).figureText(2), u"25.0% (2)");
    // With a total of 0 the share is written as 0.0%, while the count is still shown as given.
    EXPECT_EQ(totals(0).figureText(2), u"0.0% (2)") << "no division by zero";
    const AnalysisSectionTitle shown = totals(8).rowFigures(u"Top pair"_qs, 2, false);
    EXPECT_EQ(shown.name, u"Top pair");
    EXPECT_EQ(shown.figures, (AnalysisTotals::Figures{u"25.0%"_qs, u"(2)"_qs}));
    // The name stays but the figures are left out, either on request or because the totals have
    // not landed.
    EXPECT_FALSE(totals(8).rowFigures(u"Top pair"_qs, 2, true).figures);
    EXPECT_FALSE(totals(8, false).rowFigures(u"Top pair"_qs, 2, false).figures);
}

TEST_F(FilterRecomputeTest, AllDeadOnlyWithDeadCardsAndARangeLeftEmpty)
{
    EXPECT_FALSE(AnalysisTotals::allCombosDead(*session)) << "nothing published";
    EXPECT_EQ(AnalysisTotals::madeFigures(*session), QString());
    struct Case {
        CardMask dead;
        bool rangeEmpty;
        double total;
        bool allDead;
    };
    // Three things must hold at once: there are dead cards, the range was not empty to begin with,
    // and the total is 0. Each of the other rows breaks one of them.
    const Case cases[] = {
        {cards({"As"}), false, 0, true},
        {0, false, 0, false},
        {cards({"As"}), true, 0, false},
        {cards({"As"}), false, 2, false},
    };
    for (const Case& c : cases) {
        HandStats stats;
        stats.totalCombos = c.total;
        session->setAnalysisShown({AnalysisInputs{board({}), {}, c.dead, c.rangeEmpty}, stats, std::nullopt});
        EXPECT_EQ(AnalysisTotals::allCombosDead(*session), c.allDead) << c.total << c.rangeEmpty;
    }
}

TEST_F(FilterRecomputeTest, TheSummaryShowsMadeHandsOnlyFromTheFlopWithAContext)
{
    HandStats stats;
    stats.totalCombos = 4;
    // Only QhQd is in "sec.made", with weight 3 out of 1 + 3, which gives the 75.0% on the flop.
    // The two-card board gets the same context and still shows no share.
    FilterContext context({{combo("AsKs"), 1.0}, {combo("QhQd"), 3.0}}, FilterContext::Members{});
    context.categoryMembers["sec.made"].insert(combo("QhQd"));
    session->setAnalysisShown({AnalysisInputs{board({"Ah", "Kd"}), {}, 0, false}, stats, context});
    EXPECT_EQ(AnalysisTotals::madeFigures(*session), u"4 combos");
    session->setAnalysisShown({AnalysisInputs{board({"Ah", "Kd", "7c"}), {}, 0, false}, stats, context});
    EXPECT_EQ(AnalysisTotals::madeFigures(*session), QString::fromUtf8("4 combos · 75.0% made hands"));
}

TEST(AnalysisCatalogKeySets, JoinSortsAndSplitDropsEmptyPieces)
{
    EXPECT_EQ(AnalysisCatalog::joinedKeys({"b", "a", "sec.made"}), "a,b,sec.made");
    EXPECT_EQ(AnalysisCatalog::joinedKeys({}), "");
    // Empty pieces are dropped but blanks are not trimmed, so "b " keeps its space and is a
    // different key from "b".
    EXPECT_EQ(AnalysisCatalog::splitKeys(",a,,b ,"), (std::set<std::string>{"a", "b "}));
    EXPECT_TRUE(AnalysisCatalog::splitKeys("").empty());
    const std::set<std::string> keys{"pair", "set"};
    EXPECT_EQ(AnalysisCatalog::splitKeys(AnalysisCatalog::joinedKeys(keys)), keys);
}

} // namespace
