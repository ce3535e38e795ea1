/*
 * Drives WorkspaceView from outside: a test changes a SpotSession, the tab in front, a preference
 * or the window, then checks what the view and its pipeline did. The fixture's newSpot() opens a
 * spot in front and show() puts a page on it, while setActiveID() moves another tab forward, so
 * the order of these steps is often the very thing under test. The first test runs real equity
 * rounds and reads the figures back from the page's texts. The later ones compare pipeline calls,
 * round numbers, key maps and layout state.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Block.h"
#include "Corvane/equity/EquityRuns.h"
#include "Corvane/onboarding/OnboardingTour.h"
#include "Corvane/platform/QtExecutor.h"
#include "Corvane/ranges/StrengthGroupsState.h"
#include "Corvane/spots/SampleSpot.h"
#include "Corvane/spots/SampleSpotID.h"
#include "Corvane/views/equity/EquityTexts.h"
#include "Corvane/views/equity/EquityView.h"
#include "Corvane/views/main/BlockColumnsView.h"
#include "Corvane/views/main/HandHeader.h"
#include "Corvane/views/main/WorkspaceView.h"
#include "Corvane/views/ranges/MatrixView.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvaneCore/base/ThreadPool.h"
#include "CorvaneCore/preflop/RangeStore.h"
#include "tests/Corvane/views/main/WorkspaceViewTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace corvane::workspaceviewtest {

using namespace corvane::test;

// The numbers of a count line: "vs 98 of Villain 1’s 120 combos" gives 98 and 120.
std::vector<double> equityRoadCounts(const QString& line)
{
    std::vector<double> numbers;
    // A match starts at a digit and may hold commas and one decimal part. The digit in a seat's
    // name matches as well, so the line quoted above yields 98, 1 and 120: callers find the combo
    // counts at index 0 and 2 and expect three numbers.
    QRegularExpressionMatchIterator found = QRegularExpression(u"[0-9][0-9,]*(\\.[0-9]+)?"_s).globalMatch(line);
    while (found.hasNext())
        numbers.push_back(found.next().captured().remove(u',').toDouble());
    return numbers;
}

// Goes through the whole chain: a click on the grid edits Villain 1's range, a new equity round
// runs on the pool, and the page shows its result. Undo must then bring back exactly the texts
// read at the start.
TEST_F(WorkspaceViewTest, PaintingOutTheSampleVillainsAcesRaisesHerosEquityAndUndoBringsItBack)
{
    // The sample's rounds run on a pool, as the application's do.
    ThreadPool pool(2);
    // Declared before the executor and the sample, so it is destroyed after both of them. The same
    // holds for the pool, which the executor refers to.
    QObject mainContext;
    const std::unique_ptr<Executor> rounds = makeQtExecutor(pool, &mainContext);
    const auto sample = SampleSpot::make(*rounds, computeEquityRound, AnalyticsRecorder{}, RangeStore::openRaises());
    sample->setSpotID(sampleSpotID);
    // Seat 1 is the villain whose range the grid must show. The click further down would otherwise
    // paint another seat, which the check on grid.model() rules out.
    sample->setActiveCast(1);
    tabs->setActiveID(sample->id());
    QWidget window;
    auto* view = new WorkspaceView(*sample, services(), &window);
    // The Edit menu's Undo, bound to the spot as the application binds it.
    auto* undo = new QAction(&window);
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    undo->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(undo, &QAction::triggered, [&] { sample->undoManager().undo(); });
    window.addAction(undo);
    window.resize(1240, 760);
    view->resize(1240, 760);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto* block = qobject_cast<Block*>(view->blockColumns().block(u"blockEquityVisible"_s));
    ASSERT_NE(block, nullptr);
    auto* page = block->content()->findChild<EquityView*>();
    ASSERT_NE(page, nullptr);
    EquityLiveModel& live = sample->liveEquity();

    // Hero's figure and the count line once the round after `after` has landed.
    struct Reading {
        // Both values are parsed from the page's labels, so they carry the rounding of the display
        // and not the full precision of the result.
        double figure = 0;
        std::vector<double> counts;
    };
    // Pass the round number read before the change. The comparison is strict, so with 4 passed in,
    // the result of round 4 is never taken for the new one. On a timeout the expectation fails,
    // but a Reading is still returned from whatever the labels show.
    const auto readAfter = [&](std::uint64_t after) {
        const bool landed = QTest::qWaitFor(
            [&] {
                wait.elapse();
                // A higher round number alone is not enough, as that round may still be running.
                // The headline must also hold a readout, since the number label is read next.
                return live.round() > after && !live.isRoundPending() && live.result() &&
                       std::holds_alternative<EquityHeadline::Readout>(page->headline().body);
            },
            60000);
        EXPECT_TRUE(landed);
        QApplication::processEvents();
        const QString number = page->number()->text();
        return Reading{QString(number).remove(u'%').toDouble(), equityRoadCounts(page->countLine()->text())};
    };
    const Reading before = readAfter(0);
    EXPECT_TRUE(page->number()->isVisible());
    EXPECT_TRUE(page->countLine()->text().contains(u"Villain 1"_s)) << page->countLine()->text().toStdString();
    // Stops here if the line has another shape, because the checks below index into the counts.
    ASSERT_EQ(before.counts.size(), 3u) << page->countLine()->text().toStdString();

    MatrixView& grid = view->grid();
    ASSERT_EQ(&grid.model(), sample->seatModel(1));
    // Clears what the setup may have recorded, so that the click is the one step on the stack and
    // canUndo() must be false after a single undo.
    sample->undoManager().removeAll();
    // Read before the click. Read afterwards, it might already include the round that the click
    // started, and readAfter() would wait for one that never comes.
    std::uint64_t round = live.round();
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.geometry().cellRect(0, 0).center().toPoint());
    ASSERT_EQ(sample->undoManager().undoActionName(), u"Paint"_s);
    const Reading painted = readAfter(round);
    EXPECT_GT(painted.figure, before.figure);
    ASSERT_EQ(painted.counts.size(), 3u);
    // Three combos leave both the count of live combos and the villain's total. Three aces make 3
    // × 2 / 2 = 3 pairs, against 6 for all four. Index 1 is skipped because it holds the digit of
    // the seat's name.
    EXPECT_DOUBLE_EQ(painted.counts[0], before.counts[0] - 3);
    EXPECT_DOUBLE_EQ(painted.counts[2], before.counts[2] - 3);

    // Taken again, since the round saved for the click is already behind and the painted result
    // would satisfy it at once.
    round = live.round();
    // Sent to the window and not to the view, so it has to reach the spot through the action's
    // shortcut.
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(sample->undoManager().canUndo());
    const Reading undone = readAfter(round);
    EXPECT_DOUBLE_EQ(undone.figure, before.figure);
    EXPECT_EQ(undone.counts, before.counts);
    // The view goes while the spot it refers to is still alive. Its destructor also takes it off
    // the window's list of children, so the window does not delete it a second time.
    delete view;
}

// Table test: a case opens its own spot, shows a page on it, applies one change and compares the
// calls recorded during that change with the expected set. An empty set means that the change must
// cause no call.
TEST_F(WorkspaceViewTest, TurnsEachChangeOfTheSpotIntoItsPipelineCalls)
{
    const std::vector<std::string> flop = {"Ah", "7d", "2c"};
    struct Case {
        const char* name;
        std::vector<std::string> board;
        int selected;
        // Another tab is in front.
        bool hidden;
        std::function<void(SpotSession&, WorkspaceView&)> act;
        Calls expected;
    };
    const auto paint = [](int seat) {
        // Edits the model directly, without a click, so a seat that the grid is not showing can be
        // painted too. The seat is captured by value because the returned function outlives this
        // call.
        return [seat](SpotSession& spot, WorkspaceView&) { spot.seatModel(seat)->toggle(3, 3); };
    };
    const auto filter = [](int seat) {
        return [seat](SpotSession& spot, WorkspaceView&) {
            spot.seatFilters(seat)->setMode(StatFilterMode::keep, "onePair");
        };
    };
    // A text other than the stored one, so that every case changes it.
    const auto strengthGroups = [this](SpotSession&, WorkspaceView&) {
        const QString& key = StrengthGroupsState::storageKey;
        // Two cases run this on the same defaults. If the first writes "{}", the second finds "{}"
        // and writes "[]", so its change is real as well.
        defaults->setString(key, defaults->string(key) == u"{}"_s ? u"[]"_s : u"{}"_s);
    };
    const auto notes = [](SpotSession& spot, WorkspaceView&) { spot.setNotes(u"Raised pre"_s); };
    const auto statsLand = [](SpotSession& spot, WorkspaceView&) {
        HandStats stats;
        // Any total other than the default will do; it makes the landed stats differ from an empty
        // analysis.
        stats.totalCombos = 7;
        spot.analyzer()->setStats(stats);
    };
    const auto overrides = [](SpotSession& spot, WorkspaceView&) {
        spot.setAnalysisOverrides({{"analysisBoardPlays", "false"}});
    };
    // The rows work in pairs. Painting the selected seat sets the first flag and painting another
    // seat leaves it clear, with the last two flags the same in both. The hidden rows repeat
    // changes from above to show which calls a page behind another tab leaves out; the strength
    // groups still cause theirs.
    const Case cases[] = {
        {"Hero painted while the Hero is selected", {}, 0, false, paint(0), {true, false, true, true}},
        {"Hero painted while villain 2 is selected", {}, 2, false, paint(0), {false, false, true, true}},
        {"villain 2 painted while villain 2 is selected", {}, 2, false, paint(2), {true, false, true, true}},
        {"villain 1 painted while the Hero is selected", {}, 0, false, paint(1), {false, false, true, true}},
        // The pipeline's own board watch asks for the analysis.
        {"a board card placed",
         {},
         0,
         false,
         [](SpotSession& spot, WorkspaceView&) { spot.boardSlots().place(card("Kd")); },
         {true, false, true, true}},
        {"the strength groups changed", flop, 0, false, strengthGroups, {false, true, false, false}},
        {"villain 3 added",
         {},
         0,
         false,
         [](SpotSession& spot, WorkspaceView&) {
             spot.setVillainsPresent({true, true, true});
         },
         {false, false, true, true}},
        {"the Hero left",
         {},
         1,
         false,
         [](SpotSession& spot, WorkspaceView&) { spot.setHeroPresent(false); },
         {false, false, true, true}},
        {"notes written", {}, 0, false, notes, {false, false, true, true}},
        {"overrides changed on a flop", flop, 0, false, overrides, {false, false, false, true}},
        {"overrides changed with no known board card", {"?"}, 0, false, overrides, {false, true, false, true}},
        {"the selected seat changed",
         {},
         0,
         false,
         [](SpotSession& spot, WorkspaceView&) { spot.setActiveCast(2); },
         {true, false, false, true}},
        {"a dead card added",
         {},
         0,
         false,
         [](SpotSession& spot, WorkspaceView&) { spot.setDeadCards({"3s"}); },
         {true, false, true, true}},
        {"an analysis landed", flop, 0, false, statsLand, {false, true, false, false}},
        {"the Hero's filter changed while the Hero is selected", flop, 0, false, filter(0), {false, true, false, true}},
        {"villain 1's filter changed while the Hero is selected",
         flop,
         0,
         false,
         filter(1),
         {false, false, false, true}},
        {"the selected seat selected again",
         {},
         1,
         false,
         [](SpotSession&, WorkspaceView& view) { view.selectCast(1); },
         {}},
        {"another seat selected",
         {},
         1,
         false,
         [](SpotSession&, WorkspaceView& view) { view.selectCast(0); },
         {true, false, false, true}},
        {"the tab came to the front",
         {},
         0,
         true,
         [this](SpotSession& spot, WorkspaceView&) { tabs->setActiveID(spot.id()); },
         {true, false, true, false}},
        {"Home came to the front",
         {},
         0,
         false,
         [this](SpotSession&, WorkspaceView&) { tabs->setActiveID(std::nullopt); },
         {}},
        {"hidden: Hero painted", {}, 0, true, paint(0), {}},
        {"hidden: notes written", {}, 0, true, notes, {}},
        {"hidden: an analysis landed", flop, 0, true, statsLand, {}},
        {"hidden: the strength groups changed", flop, 0, true, strengthGroups, {false, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh spot for each case keeps one change from being counted in the next.
        SpotSession& spot = newSpot(c.board, c.selected);
        const auto view = show(spot);
        // Done after show(), so the page has first been shown in front and then loses its place to
        // the new tab. A page that was never in front would be in a different state, as the next
        // test shows.
        if (c.hidden)
            tabs->newSpot(SpotStartsWith::hero);
        ASSERT_EQ(view->isActiveTab(), !c.hidden);
        EXPECT_EQ(callsOf(*view, [&] { c.act(spot, *view); }), c.expected);
    }
}

// Analysis round 0 and missing equity inputs stand for a page that has not bound its spot yet.
TEST_F(WorkspaceViewTest, RebindsWhenFirstShownInFrontOnly)
{
    SpotSession& front = newSpot();
    const auto shown = show(front);
    EXPECT_GT(shown->pipeline().analysisRound(), 0u);
    EXPECT_EQ(front.liveEquity().inputs(), front.equityInputs());

    SpotSession& back = newSpot();
    // The new spot has just taken the front, so the first one is put back there before the second
    // page is shown.
    tabs->setActiveID(front.id());
    const auto hidden = show(back);
    EXPECT_EQ(hidden->pipeline().analysisRound(), 0u);
    EXPECT_FALSE(back.liveEquity().inputs().has_value());

    // Brought to the front before it first shows, a page binds its spot then, and only then.
    SpotSession& later = newSpot();
    tabs->setActiveID(front.id());
    WorkspaceView laterView(later, services());
    tabs->setActiveID(later.id());
    runEventLoopTurns();
    // Kept to compare after show(): an equal number proves that showing the page did not bind the
    // spot a second time.
    const std::uint64_t round = laterView.pipeline().analysisRound();
    EXPECT_GT(round, 0u);
    laterView.show();
    runEventLoopTurns();
    EXPECT_EQ(laterView.pipeline().analysisRound(), round);
}

// Each row changes one thing and names both the right settings and those a wrong reading would
// give, so a failure points at one rule.
TEST_F(WorkspaceViewTest, ReadsTheAnalysisSettingsInForceAtEachCall)
{
    // In the rows below, street equals the number of board cards: 3 for a flop, 2 for "Ah", "Ad".
    // That last board is a pair too, yet relMode stays false because it has fewer than three
    // cards.
    const auto settings = [](int street, bool boardPlays, bool relMode, std::string highCards = "nomade") {
        AnalysisCatalog::SectionSettings s;
        s.street = street;
        s.boardPlays = boardPlays;
        s.relMode = relMode;
        s.highCardsPlacement = std::move(highCards);
        return s;
    };
    struct Case {
        const char* name;
        std::vector<std::string> board;
        SpotOverrides overrides;
        // Set after the page was shown.
        QString highCards;
        AnalysisCatalog::SectionSettings expected;
        // What a wrong reading would give; its map differs.
        AnalysisCatalog::SectionSettings wrong;
    };
    const std::vector<std::string> flop = {"Ah", "7d", "2c"};
    const std::vector<std::string> paired = {"Ah", "Ad", "2c"};
    const Case cases[] = {
        {"the spot's false turns board plays off",
         flop,
         {{"analysisBoardPlays", "false"}},
         u"nomade"_s,
         settings(3, false, false),
         settings(3, true, false)},
        {"another text leaves the preference on",
         flop,
         {{"analysisBoardPlays", "no"}},
         u"nomade"_s,
         settings(3, true, false),
         settings(3, false, false)},
        {"no paired breakdown on an unpaired flop",
         flop,
         {},
         u"nomade"_s,
         settings(3, true, false),
         settings(3, true, true)},
        {"a paired breakdown on a paired flop",
         paired,
         {},
         u"nomade"_s,
         settings(3, true, true),
         settings(3, true, false)},
        {"no paired breakdown below three cards",
         {"Ah", "Ad"},
         {},
         u"nomade"_s,
         settings(2, true, false),
         settings(2, true, true)},
        {"the spot's false turns the paired breakdown off",
         paired,
         {{"analysisPairedBreakdown", "false"}},
         u"nomade"_s,
         settings(3, true, false),
         settings(3, true, true)},
        {"a changed preference counts at the next call",
         flop,
         {},
         u"made"_s,
         settings(3, true, false, "made"),
         settings(3, true, false)},
    };
    // Both preferences are on for the whole table, so a false in the expected settings has to come
    // from the spot's override or from the board.
    defaults->setBoolean(u"analysisBoardPlays"_s, true);
    defaults->setBoolean(u"analysisPairedBreakdown"_s, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset on every pass, because a row may leave another value behind in the shared
        // defaults.
        defaults->setString(u"analysisHighCardsPlacement"_s, u"nomade"_s);
        SpotSession& spot = newSpot(c.board);
        spot.setAnalysisOverrides(c.overrides);
        const auto view = show(spot);
        // Written after the page was shown: a view that had kept the settings from that moment
        // would still answer with "nomade".
        defaults->setString(u"analysisHighCardsPlacement"_s, c.highCards);
        // Guards the test itself. If both settings gave the same map, the checks below would pass
        // for a wrong reading too.
        ASSERT_NE(AnalysisCatalog::sectionKeyMap(c.wrong), AnalysisCatalog::sectionKeyMap(c.expected));
        EXPECT_EQ(view->sectionKeyMap(), AnalysisCatalog::sectionKeyMap(c.expected));
        EXPECT_EQ(view->pipelineHost().sectionKeyMap(), AnalysisCatalog::sectionKeyMap(c.expected));
    }
}

// Two conditions must hold together: the tab is in front, and the tour's phase carries this spot's
// id. Each is broken once while the other holds.
TEST_F(WorkspaceViewTest, SeesTheTourOnlyInItsOwnTabInFront)
{
    SpotSession& spot = newSpot();
    const auto view = show(spot);
    EXPECT_EQ(view->tour(), nullptr);
    tour.setPhase(OnboardingTour::Phase::sample(spot.id(), 0));
    EXPECT_EQ(view->tour(), &tour);
    tabs->setActiveID(std::nullopt);
    EXPECT_EQ(view->tour(), nullptr);
    tabs->setActiveID(spot.id());
    // The tab is in front again, but the phase now carries the id of some other spot.
    tour.setPhase(OnboardingTour::Phase::guided(Uuid::random(), 0));
    EXPECT_EQ(view->tour(), nullptr);
}

// The page behind keeps its old layout during the drag, which spares it a pass per step, while the
// page in front follows at once.
TEST_F(WorkspaceViewTest, AHiddenPageKeepsItsSizeAndZoomUntilTheLiveResizeEnds)
{
    QWidget window;
    auto* context = new WorkspaceContext(&window);
    SpotSession& back = newSpot();
    // Opened second, so this spot is the one in front and the other is hidden behind it.
    SpotSession& front = newSpot();
    auto* hidden = new WorkspaceView(back, services(), &window);
    auto* shown = new WorkspaceView(front, services(), &window);
    hidden->resize(1000, 700);
    shown->resize(1000, 700);
    window.show();
    runEventLoopTurns();

    context->setLiveResize(true);
    hidden->resize(1200, 800);
    shown->resize(1200, 800);
    context->setScale(1.2);
    // The hold records the size and zoom that were last drawn, not the ones just asked for.
    EXPECT_EQ(hidden->layoutHold(), (DrawnLayout{QSizeF(1000, 700), 1}));
    EXPECT_EQ(hidden->content().size(), QSize(1000, 700));
    EXPECT_DOUBLE_EQ(hidden->zoom(), 1);
    EXPECT_EQ(shown->layoutHold(), std::nullopt);
    EXPECT_EQ(shown->content().size(), QSize(1200, 800));
    EXPECT_DOUBLE_EQ(shown->zoom(), 1.2);
    EXPECT_EQ(shown->handHeader().height(), 62);

    context->setLiveResize(false);
    EXPECT_EQ(hidden->content().size(), QSize(1200, 800));
    EXPECT_DOUBLE_EQ(hidden->zoom(), 1.2);
    // One pass for 1000 × 700 and one when the resize ended. The new size and the new zoom were
    // taken up together, not in a pass each.
    EXPECT_EQ(hidden->layoutPasses(), 2);
}

TEST_F(WorkspaceViewTest, TheColumnsHoldTheirArrangementWhileTheWindowIsResizedLive)
{
    QWidget window;
    auto* context = new WorkspaceContext(&window);
    auto* view = new WorkspaceView(newSpot(), services(), &window);
    view->resize(1900, 900);
    window.show();
    runEventLoopTurns();
    EXPECT_EQ(view->blockColumns().inputs().blockColumns, 2);
    // A baseline, since the number of plans made while the page first showed is not what this test
    // is about.
    const int replans = view->blockColumns().replans();

    context->setLiveResize(true);
    EXPECT_TRUE(view->columnHeights().liveResizing);
    context->setLiveResize(false);
    EXPECT_FALSE(view->columnHeights().liveResizing);
    // A whole resize, start and end together, costs exactly one new plan.
    EXPECT_EQ(view->blockColumns().replans(), replans + 1);
    // No resize was running: nothing to plan again.
    context->setLiveResize(false);
    EXPECT_EQ(view->blockColumns().replans(), replans + 1);
}

} // namespace corvane::workspaceviewtest
