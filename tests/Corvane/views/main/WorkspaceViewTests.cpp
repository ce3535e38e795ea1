#include "Corvane/views/main/WorkspaceView.h"
#include "Corvane/views/ranges/RangeToolsCard.h"
#include "Corvane/ranges/RangeSizeText.h"
#include "Corvane/components/design/MacTextField.h"

#include "Corvane/analysis/BlockVisibility.h"
#include "Corvane/analysis/WorkspaceBlocks.h"
#include "Corvane/app/AppSettings.h"
#include "Corvane/app/CommandBus.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Block.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/equity/EquityRuns.h"
#include "Corvane/hands/SpotReplayStore.h"
#include "CorvanePersistence/library/SpotImportMeta.h"
#include "Corvane/spots/HandEntryAssembly.h"
#include "Corvane/views/hands/HandBlockView.h"
#include "Corvane/views/hands/HandEntryBar.h"
#include "Corvane/views/hands/HandEntryForm.h"
#include "Corvane/onboarding/OnboardingTour.h"
#include "Corvane/ranges/StrengthGroupsState.h"
#include "Corvane/equity/EquityRuns.h"
#include "Corvane/spots/FilterRecompute.h"
#include "Corvane/spots/SampleSpot.h"
#include "Corvane/spots/SpotAnalysisTree.h"
#include "Corvane/spots/TabManager.h"
#include "Corvane/analysis/AnalysisTotals.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/poker/CastChip.h"
#include "Corvane/components/design/MacToggle.h"
#include "Corvane/views/analysis/BulletNotesEditor.h"
#include "Corvane/views/analysis/CustomizePanelView.h"
#include "Corvane/views/analysis/DeadCardsBlockView.h"
#include "Corvane/views/analysis/FiltersBlockView.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/poker/CardPicker.h"
#include "Corvane/components/poker/CardSlotChip.h"
#include "Corvane/views/analysis/NotesBlockView.h"
#include "Corvane/views/analysis/SpotAnalysisGear.h"
#include "Corvane/views/analysis/SpotPopupFrame.h"
#include "Corvane/equity/EquityRuns.h"
#include "Corvane/platform/QtExecutor.h"
#include "Corvane/spots/SampleSpotID.h"
#include "Corvane/views/equity/EquityTexts.h"
#include "Corvane/views/analysis/StatsView.h"
#include "Corvane/views/equity/EquityView.h"
#include "Corvane/views/equity/NextCardView.h"
#include "Corvane/views/main/HandHeader.h"
#include "Corvane/views/main/BlockColumnsView.h"
#include "Corvane/views/main/ActionStripView.h"
#include "Corvane/views/main/LiveResizePicture.h"
#include "Corvane/platform/FileChooser.h"
#include "Corvane/ranges/RangeFile.h"
#include "Corvane/spots/SpotSessionRangeFile.h"
#include "CorvanePersistence/rangefiles/CrangeFileDocument.h"
#include "Corvane/views/main/WorkspaceRangeColumn.h"
#include "Corvane/views/main/WorkspaceBlockCards.h"
#include "Corvane/views/main/WorkspaceBoardRow.h"
#include "Corvane/components/poker/BoardSelectorView.h"
#include "Corvane/components/poker/CardSlotChip.h"
#include "Corvane/components/poker/CardPicker.h"
#include "Corvane/components/poker/CardPickerGrid.h"
#include "Corvane/components/design/Divider.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/WorkspaceText.h"
#include "Corvane/hands/PlayerAliases.h"
#include "Corvane/views/hands/AliasRenamePopoverView.h"
#include "Corvane/app/UndoManager.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "Corvane/views/ranges/GroupCardView.h"
#include "Corvane/views/ranges/GroupOptionsTool.h"
#include "Corvane/views/ranges/GroupsBlockView.h"
#include "Corvane/views/ranges/MatrixCellMenu.h"
#include "Corvane/views/ranges/MatrixCellSpec.h"
#include "Corvane/views/ranges/MatrixView.h"
#include "Corvane/spots/SampleSpot.h"
#include "CorvaneCore/preflop/RangeStore.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvaneCore/base/ThreadPool.h"
#include "CorvaneCore/preflop/RangeStore.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "tests/Corvane/hands/StripHand.h"
#include "tests/Corvane/spots/PipelineTestSupport.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/Corvane/support/AccessibilityClient.h"
#include "tests/Corvane/support/ChildProcessSupport.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QAction>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace workspaceviewtest {

// What reached the pipeline: an analysis asked for, a recompute run, the live equity given the
// spot's inputs, the spot marked for writing.
struct Calls {
    bool analyzed = false;
    bool recomputed = false;
    bool fed = false;
    bool edited = false;

    bool operator==(const Calls&) const = default;
};

void PrintTo(const Calls& calls, std::ostream* out)
{
    *out << "{analyzed " << calls.analyzed << ", recomputed " << calls.recomputed << ", fed " << calls.fed
         << ", edited " << calls.edited << "}";
}

WeightedRange rangeOf(std::initializer_list<const char*> combos)
{
    WeightedRange range;
    for (const char* text : combos)
        range.set(combo(text), 1.0);
    return range;
}

// File dialogs that answer at once with the path the test set (none: the user cancelled), and
// note which page opened them for what.
class AnsweringChooser final : public FileChooser {
public:
    void choose(QWidget& window, const FileChoice& choice, Chosen chosen) override
    {
        (choice.mode == FileChoice::Mode::save ? saves : opens).push_back(static_cast<WorkspaceView*>(&window));
        choices.push_back(choice);
        if (!answer.isEmpty())
            chosen(answer);
    }

    std::vector<WorkspaceView*> saves;
    std::vector<WorkspaceView*> opens;
    std::vector<FileChoice> choices;
    QString answer;
};

// Spots in tabs of one tab manager over a library of the test's own, each shown on a page
// whose analysis waits until the test lets it go and whose working save never writes.
class WorkspaceViewTest : public spotstoretest::SpotStoreTest {
protected:
    WorkspaceViewTest()
    {
        AnalysisPipeline::forgetLaunchRebind();
        tabs->setStore(store.get());
    }

    // A draft with the Hero and villains 1 and 2, each holding a range, on the given board, with
    // the seat selected.
    SpotSession& newSpot(const std::vector<std::string>& board = {}, int selected = 0)
    {
        SpotSession& spot = tabs->newSpot(SpotStartsWith::hero);
        spot.setVillainsPresent({true, true, false});
        spot.heroModel().applyRange(rangeOf({"AsAh", "KsKh"}));
        spot.seatModel(1)->applyRange(rangeOf({"QsQh", "JsJh"}));
        spot.seatModel(2)->applyRange(rangeOf({"TsTh", "9s9h"}));
        spot.boardSlots().setBoard(board);
        spot.setActiveCast(selected);
        return spot;
    }

    WorkspaceView::Services services()
    {
        return WorkspaceView::Services{
            .tabs = *tabs,
            .spotStore = *store,
            .blocks = blocks,
            .defaults = *defaults,
            .executor = executor,
            .theme = theme,
            .settings = settings,
            .bus = bus,
            .compute = compute.function(),
            .wait = wait.function(),
            .saveWait = saveWait.function(),
            .band = &band,
            .tour = &tour,
            .files = &dialogs,
        };
    }

    // The page of the spot, shown at a size of its own.
    std::unique_ptr<WorkspaceView> show(SpotSession& spot)
    {
        auto view = std::make_unique<WorkspaceView>(spot, services());
        view->resize(1240, 760);
        view->show();
        runEventLoopTurns();
        return view;
    }

    // The spot's page with a live analysis in the window, at a workspace scale and the size
    // 1240 x 760 scaled.
    WorkspaceView* pageAtScale(QWidget& window, SpotSession& spot, double scale)
    {
        auto* context = new WorkspaceContext(&window);
        context->setScale(scale);
        WorkspaceView::Services withAnalysis = services();
        withAnalysis.compute = AnalysisPipeline::computeAnswer;
        auto* view = new WorkspaceView(spot, std::move(withAnalysis), &window);
        const QSize size(int(1240 * scale), int(760 * scale));
        window.resize(size);
        view->resize(size);
        return view;
    }

    // Runs the action and reports what reached the spot's pipeline.
    Calls callsOf(WorkspaceView& view, const std::function<void()>& action)
    {
        SpotSession& spot = view.session();
        runEventLoopTurns();
        spot.setHasUnwrittenEdit(false);
        const std::uint64_t round = view.pipeline().analysisRound();
        const std::uint64_t generation = view.pipeline().filterRecompute().generation();
        // Inputs the spot cannot have: only a feed brings the spot's own.
        EquityCalcInputs stale = spot.equityInputs();
        stale.dead ^= card("2d").mask();
        spot.liveEquity().request(stale);
        action();
        runEventLoopTurns();
        return {view.pipeline().analysisRound() != round,
                view.pipeline().filterRecompute().generation() != generation,
                spot.liveEquity().inputs() == spot.equityInputs(), spot.hasUnwrittenEdit()};
    }

    void post(Command command)
    {
        bus.post(command);
        runEventLoopTurns();
    }

    InlineExecutor executor;
    FakeWait wait;
    FakeWait saveWait;
    FakeCompute compute;
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults = file.open();
    AppSettings settings{*defaults, AppSettings::AppearanceSetter{}};
    BlockVisibility blocks{*defaults};
    Theme theme{ThemeMode::light};
    CommandBus bus;
    OnboardingTour tour;
    std::unique_ptr<TabManager> tabs =
        std::make_unique<TabManager>(*defaults, executor, EquityLiveModel::Compute{}, AnalyticsRecorder{});
    AnsweringChooser dialogs;
    std::vector<WorkspaceView*>& exported = dialogs.saves;
    std::vector<WorkspaceView*>& imported = dialogs.opens;
};

// The numbers of a count line: "vs 98 of Villain 1’s 120 combos" gives 98 and 120.
std::vector<double> equityRoadCounts(const QString& line)
{
    std::vector<double> numbers;
    QRegularExpressionMatchIterator found = QRegularExpression(u"[0-9][0-9,]*(\\.[0-9]+)?"_s).globalMatch(line);
    while (found.hasNext())
        numbers.push_back(found.next().captured().remove(u',').toDouble());
    return numbers;
}

TEST_F(WorkspaceViewTest, PaintingOutTheSampleVillainsAcesRaisesHerosEquityAndUndoBringsItBack)
{
    // The sample's rounds run on a pool, as the application's do.
    ThreadPool pool(2);
    QObject mainContext;
    const std::unique_ptr<Executor> rounds = makeQtExecutor(pool, &mainContext);
    const auto sample = SampleSpot::make(*rounds, computeEquityRound, AnalyticsRecorder{}, RangeStore::openRaises());
    sample->setSpotID(sampleSpotID);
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
        double figure = 0;
        std::vector<double> counts;
    };
    const auto readAfter = [&](std::uint64_t after) {
        const bool landed = QTest::qWaitFor(
            [&] {
                wait.elapse();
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
    ASSERT_EQ(before.counts.size(), 3u) << page->countLine()->text().toStdString();

    MatrixView& grid = view->grid();
    ASSERT_EQ(&grid.model(), sample->seatModel(1));
    sample->undoManager().removeAll();
    std::uint64_t round = live.round();
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.geometry().cellRect(0, 0).center().toPoint());
    ASSERT_EQ(sample->undoManager().undoActionName(), u"Paint"_s);
    const Reading painted = readAfter(round);
    EXPECT_GT(painted.figure, before.figure);
    ASSERT_EQ(painted.counts.size(), 3u);
    EXPECT_DOUBLE_EQ(painted.counts[0], before.counts[0] - 3);
    EXPECT_DOUBLE_EQ(painted.counts[2], before.counts[2] - 3);

    round = live.round();
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(sample->undoManager().canUndo());
    const Reading undone = readAfter(round);
    EXPECT_DOUBLE_EQ(undone.figure, before.figure);
    EXPECT_EQ(undone.counts, before.counts);
    delete view;
}

} // namespace workspaceviewtest

using namespace workspaceviewtest;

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
        defaults->setString(key, defaults->string(key) == u"{}"_s ? u"[]"_s : u"{}"_s);
    };
    const auto notes = [](SpotSession& spot, WorkspaceView&) { spot.setNotes(u"Raised pre"_s); };
    const auto statsLand = [](SpotSession& spot, WorkspaceView&) {
        HandStats stats;
        stats.totalCombos = 7;
        spot.analyzer()->setStats(stats);
    };
    const auto overrides = [](SpotSession& spot, WorkspaceView&) {
        spot.setAnalysisOverrides({{"analysisBoardPlays", "false"}});
    };
    const Case cases[] = {
        {"Hero painted while the Hero is selected", {}, 0, false, paint(0), {true, false, true, true}},
        {"Hero painted while villain 2 is selected", {}, 2, false, paint(0), {false, false, true, true}},
        {"villain 2 painted while villain 2 is selected", {}, 2, false, paint(2), {true, false, true, true}},
        {"villain 1 painted while the Hero is selected", {}, 0, false, paint(1), {false, false, true, true}},
        // The pipeline's own board watch asks for the analysis.
        {"a board card placed", {}, 0, false,
         [](SpotSession& spot, WorkspaceView&) { spot.boardSlots().place(card("Kd")); },
         {true, false, true, true}},
        {"the strength groups changed", flop, 0, false, strengthGroups, {false, true, false, false}},
        {"villain 3 added", {}, 0, false,
         [](SpotSession& spot, WorkspaceView&) { spot.setVillainsPresent({true, true, true}); },
         {false, false, true, true}},
        {"the Hero left", {}, 1, false,
         [](SpotSession& spot, WorkspaceView&) { spot.setHeroPresent(false); },
         {false, false, true, true}},
        {"notes written", {}, 0, false, notes, {false, false, true, true}},
        {"overrides changed on a flop", flop, 0, false, overrides, {false, false, false, true}},
        {"overrides changed with no known board card", {"?"}, 0, false, overrides, {false, true, false, true}},
        {"the selected seat changed", {}, 0, false,
         [](SpotSession& spot, WorkspaceView&) { spot.setActiveCast(2); },
         {true, false, false, true}},
        {"a dead card added", {}, 0, false,
         [](SpotSession& spot, WorkspaceView&) { spot.setDeadCards({"3s"}); },
         {true, false, true, true}},
        {"an analysis landed", flop, 0, false, statsLand, {false, true, false, false}},
        {"the Hero's filter changed while the Hero is selected", flop, 0, false, filter(0), {false, true, false, true}},
        {"villain 1's filter changed while the Hero is selected", flop, 0, false, filter(1),
         {false, false, false, true}},
        {"the selected seat selected again", {}, 1, false,
         [](SpotSession&, WorkspaceView& view) { view.selectCast(1); }, {}},
        {"another seat selected", {}, 1, false,
         [](SpotSession&, WorkspaceView& view) { view.selectCast(0); }, {true, false, false, true}},
        {"the tab came to the front", {}, 0, true,
         [this](SpotSession& spot, WorkspaceView&) { tabs->setActiveID(spot.id()); },
         {true, false, true, false}},
        {"Home came to the front", {}, 0, false,
         [this](SpotSession&, WorkspaceView&) { tabs->setActiveID(std::nullopt); }, {}},
        {"hidden: Hero painted", {}, 0, true, paint(0), {}},
        {"hidden: notes written", {}, 0, true, notes, {}},
        {"hidden: an analysis landed", flop, 0, true, statsLand, {}},
        {"hidden: the strength groups changed", flop, 0, true, strengthGroups, {false, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpotSession& spot = newSpot(c.board, c.selected);
        const auto view = show(spot);
        if (c.hidden)
            tabs->newSpot(SpotStartsWith::hero);
        ASSERT_EQ(view->isActiveTab(), !c.hidden);
        EXPECT_EQ(callsOf(*view, [&] { c.act(spot, *view); }), c.expected);
    }
}

TEST_F(WorkspaceViewTest, RebindsWhenFirstShownInFrontOnly)
{
    SpotSession& front = newSpot();
    const auto shown = show(front);
    EXPECT_GT(shown->pipeline().analysisRound(), 0u);
    EXPECT_EQ(front.liveEquity().inputs(), front.equityInputs());

    SpotSession& back = newSpot();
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
    const std::uint64_t round = laterView.pipeline().analysisRound();
    EXPECT_GT(round, 0u);
    laterView.show();
    runEventLoopTurns();
    EXPECT_EQ(laterView.pipeline().analysisRound(), round);
}

TEST_F(WorkspaceViewTest, ReadsTheAnalysisSettingsInForceAtEachCall)
{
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
        {"the spot's false turns board plays off", flop, {{"analysisBoardPlays", "false"}}, u"nomade"_s,
         settings(3, false, false), settings(3, true, false)},
        {"another text leaves the preference on", flop, {{"analysisBoardPlays", "no"}}, u"nomade"_s,
         settings(3, true, false), settings(3, false, false)},
        {"no paired breakdown on an unpaired flop", flop, {}, u"nomade"_s, settings(3, true, false),
         settings(3, true, true)},
        {"a paired breakdown on a paired flop", paired, {}, u"nomade"_s, settings(3, true, true),
         settings(3, true, false)},
        {"no paired breakdown below three cards", {"Ah", "Ad"}, {}, u"nomade"_s, settings(2, true, false),
         settings(2, true, true)},
        {"the spot's false turns the paired breakdown off", paired, {{"analysisPairedBreakdown", "false"}},
         u"nomade"_s, settings(3, true, false), settings(3, true, true)},
        {"a changed preference counts at the next call", flop, {}, u"made"_s, settings(3, true, false, "made"),
         settings(3, true, false)},
    };
    defaults->setBoolean(u"analysisBoardPlays"_s, true);
    defaults->setBoolean(u"analysisPairedBreakdown"_s, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        defaults->setString(u"analysisHighCardsPlacement"_s, u"nomade"_s);
        SpotSession& spot = newSpot(c.board);
        spot.setAnalysisOverrides(c.overrides);
        const auto view = show(spot);
        defaults->setString(u"analysisHighCardsPlacement"_s, c.highCards);
        ASSERT_NE(AnalysisCatalog::sectionKeyMap(c.wrong), AnalysisCatalog::sectionKeyMap(c.expected));
        EXPECT_EQ(view->sectionKeyMap(), AnalysisCatalog::sectionKeyMap(c.expected));
        EXPECT_EQ(view->pipelineHost().sectionKeyMap(), AnalysisCatalog::sectionKeyMap(c.expected));
    }
}

namespace workspaceviewtest {

// The range string the tools card's field shows.
QString shownRangeString(const WorkspaceView& view)
{
    return static_cast<const QLineEdit*>(view.rangeColumn().toolsCard().rangeField()->editor())->text();
}

} // namespace workspaceviewtest

TEST_F(WorkspaceViewTest, SelectAllIsOneUndoStepAndTheRangeColumnShowsIt)
{
    SpotSession& spot = newSpot({}, 1);
    const auto view = show(spot);
    const WeightedRange before = spot.seatModel(1)->weighted();

    post(Command::selectAll);
    EXPECT_DOUBLE_EQ(spot.seatModel(1)->totalWeight(), 1326);
    EXPECT_EQ(spot.undoManager().undoActionName(), u"Select All"_s);
    EXPECT_EQ(shownRangeString(*view), RangeField::rangeString(spot.seatModel(1)->composed()));
    EXPECT_EQ(view->rangeColumn().toolsCard().sizeLine()->size(), RangeSizeText(spot.seatModel(1)->totalWeight()));

    spot.undoManager().undo();
    runEventLoopTurns();
    EXPECT_EQ(spot.seatModel(1)->weighted(), before);
    EXPECT_EQ(shownRangeString(*view), RangeField::rangeString(before));

    post(Command::invertRange);
    EXPECT_EQ(spot.undoManager().undoActionName(), u"Invert Range"_s);
    EXPECT_DOUBLE_EQ(spot.seatModel(1)->totalWeight(), 1326 - 12);
}

TEST_F(WorkspaceViewTest, ClearAllReturnsAMovedTopSliderToZeroWithoutATopStep)
{
    SpotSession& spot = newSpot();
    const auto view = show(spot);
    view->topSlider() = {35, false};
    post(Command::clearAll);
    EXPECT_DOUBLE_EQ(spot.heroModel().totalWeight(), 0);
    EXPECT_EQ(spot.undoManager().undoActionName(), u"Clear Range"_s);
    EXPECT_EQ(view->topSlider(), (TopPercentSliderState{0, true}));

    // A slider at 0 is not touched.
    view->topSlider() = {0, false};
    post(Command::clearAll);
    EXPECT_EQ(view->topSlider(), (TopPercentSliderState{0, false}));
}

TEST_F(WorkspaceViewTest, OnlyThePageInFrontAnswersTheRangeCommands)
{
    SpotSession& back = newSpot();
    const auto backView = show(back);
    SpotSession& front = newSpot();
    const auto frontView = show(front);
    const double backWeight = back.heroModel().totalWeight();

    post(Command::selectAll);
    EXPECT_DOUBLE_EQ(front.heroModel().totalWeight(), 1326);
    EXPECT_DOUBLE_EQ(back.heroModel().totalWeight(), backWeight);
    post(Command::clearAll);
    post(Command::exportRange);
    post(Command::importRange);
    EXPECT_DOUBLE_EQ(front.heroModel().totalWeight(), 0);
    EXPECT_DOUBLE_EQ(back.heroModel().totalWeight(), backWeight);
    EXPECT_EQ(exported, std::vector<WorkspaceView*>{frontView.get()});
    EXPECT_EQ(imported, std::vector<WorkspaceView*>{frontView.get()});
}

TEST_F(WorkspaceViewTest, HeldCommandsReachTheSpotOnceItsPageListens)
{
    SpotSession& spot = newSpot();
    bus.postWhenListening(spot.id(), Command::importRange);
    EXPECT_TRUE(imported.empty());
    const auto view = show(spot);
    EXPECT_EQ(imported, std::vector<WorkspaceView*>{view.get()});
}

TEST_F(WorkspaceViewTest, EscapeDismissesTheTourOnAGridStepAndClearsSelectionsOtherwise)
{
    struct Case {
        const char* name;
        std::optional<OnboardingTour::Phase::Kind> kind; // the grid's sample step, or the Analysis's guided one
        bool inFront;
        bool dismissed;
        bool selectionKept;
    };
    const Case cases[] = {
        {"no tour", std::nullopt, true, false, false},
        {"the tour shows the grid", OnboardingTour::Phase::Kind::sample, true, true, true},
        {"the tour shows the Analysis", OnboardingTour::Phase::Kind::guided, true, false, false},
        {"the page is not in front", OnboardingTour::Phase::Kind::sample, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpotSession& spot = newSpot();
        const auto view = show(spot);
        tour.finish();
        if (c.kind == OnboardingTour::Phase::Kind::sample)
            tour.setPhase(OnboardingTour::Phase::sample(spot.id(), 0));
        else if (c.kind)
            tour.setPhase(OnboardingTour::Phase::guided(spot.id(), 3));
        tour.setRevealed(c.kind.has_value());
        if (!c.inFront)
            tabs->setActiveID(std::nullopt);
        spot.heroModel().toggleSelection(2, 2);
        QTest::keyClick(view.get(), Qt::Key_Escape);
        EXPECT_EQ(tour.transition() == OnboardingTour::Change::dismiss(), c.dismissed);
        EXPECT_EQ(spot.heroModel().selectedCells().empty(), !c.selectionKept);
    }
}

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
    tour.setPhase(OnboardingTour::Phase::guided(Uuid::random(), 0));
    EXPECT_EQ(view->tour(), nullptr);
}

TEST_F(WorkspaceViewTest, ABoardEditByHandClearsTheStoredReplayCursorAndAReseedDoesNot)
{
    const auto stored = storedSpot("River");
    SpotReplayStore::Plan plan;
    plan.cursorStreet = HHStreet::flop;
    plan.cursorAction = 2;
    SpotReplayStore::attach(plan, *stored, *store, true);
    store->refresh();
    tabs->openInNewTab(stored->id());
    SpotSession& spot = *tabs->activeSession();
    const auto view = show(spot);
    const auto cursor = [&] {
        const auto replay = store->spotModel(stored->id())->replay();
        return std::pair(replay->cursorStreetRaw(), replay->cursorAction());
    };
    ASSERT_EQ(cursor(), std::pair(std::string("flop"), std::int64_t(2)));

    int announced = 0;
    const auto watch = spot.boardSlotsChanged().connect([&] { ++announced; });
    spot.boardSlots().reseed(board({"Kd", "7c", "2h"}));
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(cursor(), std::pair(std::string("flop"), std::int64_t(2)));

    spot.boardSlots().place(card("Ah"));
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(cursor(), std::pair(std::string(), std::int64_t(-1)));
}

// Heads-up to the river on 7d 2c 9s Ks 3h, the replay cursor on the flop; the big blind showed
// Qh Qd.
SpotReplayStore::Plan workspaceFiveCardHand()
{
    using Act = SpotReplayStore::ActionPlan;
    SpotReplayStore::Plan plan;
    plan.smallBlindChips = 50;
    plan.bigBlindChips = 100;
    plan.players = {{"BTN", 1, "BTN", 10000, true, {"Kd", "Ah"}, {}}, {"BB", 2, "BB", 10000, false, {}, {"Qh", "Qd"}}};
    const std::vector<Act> checks{Act{"BB", ReplayVerb::check, 0, false}, Act{"BTN", ReplayVerb::check, 0, false}};
    plan.streets = {
        {HHStreet::preflop, {}, 150, {Act{"BTN", ReplayVerb::post, 50, false}, Act{"BB", ReplayVerb::post, 100, false}}},
        {HHStreet::flop, {"7d", "2c", "9s"}, 150, checks},
        {HHStreet::turn, {"7d", "2c", "9s", "Ks"}, 150, checks},
        {HHStreet::river, {"7d", "2c", "9s", "Ks", "3h"}, 150, checks},
    };
    plan.winners = {{"BB", 150}};
    plan.cursorStreet = HHStreet::flop;
    plan.cursorAction = 3;
    return plan;
}

// A stored spot with the hand, open in front: its board shows the flop while the cursor stands
// there, else the whole board.
class WorkspaceHandEditTest : public WorkspaceViewTest {
protected:
    SpotSession& openHand(const SpotReplayStore::Plan& plan, bool imported)
    {
        stored = storedSpot("Hand");
        if (imported)
            stored->setImportMeta(std::make_shared<SpotImportMeta>());
        SpotReplayStore::attach(plan, *stored, *store, true);
        store->refresh();
        tabs->openInNewTab(stored->id());
        SpotSession& spot = *tabs->activeSession();
        spot.boardSlots().setBoard(plan.cursorStreet ? plan.streets[1].boardSlice : plan.streets.back().boardSlice);
        return spot;
    }

    SpotReplayStore::Plan storedPlan() const { return SpotReplayStore::plan(*store->spotModel(stored->id())->replay()); }

    std::shared_ptr<SpotModel> stored;
};

TEST_F(WorkspaceHandEditTest, AnImportedHandsBoardEditChangesOnlyTheSlotsAndTheCursor)
{
    const SpotReplayStore::Plan hand = workspaceFiveCardHand();
    SpotSession& spot = openHand(hand, true);
    const auto view = show(spot);
    spot.boardSlots().setExplicitTarget(1);
    spot.boardSlots().place(card("Qs"));

    EXPECT_EQ(spot.boardSlots().cardStrings(), (std::vector<std::string>{"7d", "Qs", "9s", "", ""}));
    SpotReplayStore::Plan expected = hand;
    expected.cursorStreet.reset();
    expected.cursorAction.reset();
    EXPECT_EQ(storedPlan(), expected);
}

TEST_F(WorkspaceHandEditTest, AFlopCardChangedAtTheFlopCursorKeepsTheTurnAndRiverOfAHandEnteredByHand)
{
    SpotSession& spot = openHand(workspaceFiveCardHand(), false);
    const auto view = show(spot);
    const std::vector<std::string> reasons = reasonsOf([&] {
        spot.boardSlots().setExplicitTarget(1);
        spot.boardSlots().place(card("Qs"));
    });
    EXPECT_EQ(reasons, (std::vector<std::string>{"set replay cursor", "attach replay"}));
    EXPECT_EQ(spot.boardSlots().cardStrings(), (std::vector<std::string>{"7d", "Qs", "9s", "Ks", "3h"}));
    const SpotReplayStore::Plan edited = storedPlan();
    EXPECT_FALSE(edited.cursorStreet);
    EXPECT_EQ(edited.streets[1].boardSlice, (std::vector<std::string>{"7d", "Qs", "9s"}));
    EXPECT_EQ(edited.streets[2].boardSlice, (std::vector<std::string>{"7d", "Qs", "9s", "Ks"}));
    EXPECT_EQ(edited.streets[3].boardSlice, (std::vector<std::string>{"7d", "Qs", "9s", "Ks", "3h"}));
    EXPECT_EQ(edited.players, workspaceFiveCardHand().players);
}

TEST_F(WorkspaceHandEditTest, UndoOfTheBoardChangeTakesTheReplayBackWithTheBoard)
{
    SpotSession& spot = openHand(workspaceFiveCardHand(), false);
    const auto view = show(spot);
    spot.boardSlots().setExplicitTarget(0);
    spot.boardSlots().place(card("Qs"));
    ASSERT_EQ(storedPlan().streets[3].boardSlice[0], "Qs");
    spot.undoManager().undo();
    EXPECT_EQ(spot.boardSlots().cardStrings(), (std::vector<std::string>{"7d", "2c", "9s", "Ks", "3h"}));
    EXPECT_EQ(storedPlan().streets[3].boardSlice, (std::vector<std::string>{"7d", "2c", "9s", "Ks", "3h"}));
}

TEST_F(WorkspaceHandEditTest, TheSameCardBackOrATurnAfterTheLastStreetStoresNoReplay)
{
    SpotReplayStore::Plan uncursored = workspaceFiveCardHand();
    uncursored.cursorStreet.reset();
    uncursored.cursorAction.reset();
    SpotReplayStore::Plan flopHand = uncursored;
    flopHand.streets.resize(2);
    struct Case {
        const char* name;
        SpotReplayStore::Plan plan;
        int slot;
        const char* card;
    };
    const Case cases[] = {
        {"the same flop card put back", uncursored, 1, "2c"},
        {"a turn on a hand that ended on the flop", flopHand, 3, "Ks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpotSession& spot = openHand(c.plan, false);
        const auto view = show(spot);
        const std::vector<std::string> reasons = reasonsOf([&] {
            spot.boardSlots().setExplicitTarget(c.slot);
            spot.boardSlots().place(card(c.card));
        });
        EXPECT_EQ(std::ranges::count(reasons, std::string("attach replay")), 0);
        EXPECT_EQ(spot.boardSlots().cardStrings()[std::size_t(c.slot)], c.card);
        EXPECT_EQ(storedPlan(), c.plan);
    }
}

TEST_F(WorkspaceHandEditTest, ANewHandIsEnteredInTheHandBlockAndTheBarFollowsEachMove)
{
    SpotSession& spot = HandEntryAssembly::start(HandEntryAssembly::spotPlan(HandEntrySetup::Setup{}), *store, *tabs);
    const auto view = show(spot);
    auto* hand = view->findChild<HandBlockView*>();
    ASSERT_TRUE(hand);
    ASSERT_TRUE(hand->showsEntryForm());
    HandEntryBar* bar = hand->entryForm()->bar();
    ASSERT_TRUE(bar->headline());
    EXPECT_EQ(bar->headline()->text(), u"UTG to act"_s);
    PushButton* fold = bar->button(u"Fold"_s);
    ASSERT_TRUE(fold);
    QTest::mouseClick(fold, Qt::LeftButton, {}, fold->rect().center());
    runEventLoopTurns();
    ASSERT_TRUE(bar->headline());
    EXPECT_EQ(bar->headline()->text(), u"HJ to act"_s);
    EXPECT_EQ(hand->entryForm()->finishButton()->spec().title, u"Finish early"_s);
}

TEST_F(WorkspaceViewTest, NamesTheSeatsOnTheHeaderAndSelectsTheOneClicked)
{
    const auto stored = storedSpot("River");
    SpotReplayStore::Plan plan;
    plan.players = {{"Bob", 4, "BB", 5000, true, {}, {}}, {"Cy", 7, "BTN", 5000, false, {}, {}}};
    SpotReplayStore::attach(plan, *stored, *store, true);
    store->refresh();
    tabs->openInNewTab(stored->id());
    SpotSession& spot = *tabs->activeSession();
    spot.setVillainsPresent({true, false, true});
    const auto view = show(spot);

    std::vector<QString> names;
    for (const CastChip* chip : view->handHeader().shownChips())
        names.push_back(chip->accessibleName());
    EXPECT_EQ(names, (std::vector<QString>{u"Hero · BB"_s, u"Villain 1 · BTN"_s, u"Villain 3"_s}));
    EXPECT_EQ(view->handHeader().height(), 52);
    EXPECT_TRUE(view->handHeader().shownChips()[0]->isChecked());

    QTest::mouseClick(view->handHeader().shownChips()[2], Qt::LeftButton);
    runEventLoopTurns();
    EXPECT_EQ(spot.activeCast(), 3);
    EXPECT_TRUE(view->handHeader().shownChips()[2]->isChecked());
    EXPECT_FALSE(view->handHeader().shownChips()[0]->isChecked());
    EXPECT_EQ(view->rangeColumn().editing().text(), u"EDITING: Villain 3"_s);
}

TEST_F(WorkspaceViewTest, RemovesAVillainUnlessTheSpotWouldHaveNoSeatLeft)
{
    SpotSession& spot = newSpot({}, 2);
    const auto view = show(spot);
    view->removeVillain(2);
    EXPECT_EQ(spot.villainsPresent(), (SpotSession::VillainFlags{true, false, false}));
    EXPECT_EQ(spot.undoManager().undoActionName(), u"Remove Villain"_s);
    EXPECT_EQ(spot.activeCast(), 0);

    spot.setActiveCast(1);
    spot.setHeroPresent(false);
    view->removeVillain(1);
    EXPECT_EQ(spot.villainsPresent(), (SpotSession::VillainFlags{true, false, false}));
}

TEST_F(WorkspaceViewTest, TheRangeFieldFollowsTheSelectedSeatOfThePageInFront)
{
    SpotSession& spot = newSpot();
    const auto view = show(spot);
    EXPECT_EQ(view->rangeField().text(), RangeField::rangeString(spot.heroModel().composed()));

    view->selectCast(1);
    runEventLoopTurns();
    EXPECT_EQ(view->rangeField().text(), RangeField::rangeString(spot.seatModel(1)->composed()));

    // Another seat's range leaves the field alone, and so does any range of a hidden page.
    const QString shown = view->rangeField().text();
    spot.seatModel(2)->toggle(0, 0);
    runEventLoopTurns();
    EXPECT_EQ(view->rangeField().text(), shown);
    tabs->setActiveID(std::nullopt);
    spot.seatModel(1)->toggle(0, 0);
    runEventLoopTurns();
    EXPECT_EQ(view->rangeField().text(), shown);
}

// The Board row's title, then the names of the blocks under it, the Hand's plain card among them.
QStringList titlesOf(const WorkspaceView& view)
{
    QStringList titles;
    if (!view.blockCards().isEmpty() && view.blockCards()[0]->objectName() == Blocks::boardKey)
        titles.push_back(view.blockCards()[0]->spec().title);
    for (const QWidget* block : view.blockColumns().blocks())
        titles.push_back(block->accessibleName());
    return titles;
}

TEST_F(WorkspaceViewTest, ShowsTheVisibleBlocksBoardFirstInTheStoredOrder)
{
    defaults->setString(Blocks::orderKey, u"blockNotesVisible,blockAnalysisVisible"_s);
    blocks.setVisible(u"blockEquityVisible"_s, false);
    SpotSession& spot = newSpot({"Ah", "7d", "2c"});
    const auto view = show(spot);
    // No Hand block without a played hand; Dead Cards starts hidden.
    EXPECT_EQ(titlesOf(*view), (QStringList{u"Board"_s, u"Notes"_s, u"Analysis"_s, u"Filters"_s,
                                            u"Range Adjustments"_s, u"Next Card"_s}));
    // The Board row holds the spot's board editor.
    const BoardSelectorView* board = WorkspaceBoardRow::selector(*view->blockCards()[0]);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->chip(1)->options().slot, BoardSlots::Slot::of(card("7d")));
    EXPECT_TRUE(board->chip(3)->options().slot.isEmpty());
    EXPECT_TRUE(view->blockCards()[3]->spec().isFolded);
    EXPECT_TRUE(view->blockCards()[4]->spec().isFolded);

    view->blockCards()[1]->hideButton()->click();
    runEventLoopTurns();
    EXPECT_EQ(view->blockCards().size(), 5);
    EXPECT_EQ(view->blockCards()[1]->spec().title, u"Analysis"_s);
}

TEST_F(WorkspaceViewTest, TheHandBlockShowsOnlyWhileTheSpotHasAPlayedHand)
{
    const auto stored = storedSpot("River");
    SpotReplayStore::Plan plan;
    plan.players = {{"Bob", 4, "BB", 5000, true, {}, {}}, {"Cy", 7, "BTN", 5000, false, {}, {}}};
    SpotReplayStore::attach(plan, *stored, *store, true);
    store->refresh();
    tabs->openInNewTab(stored->id());
    const auto view = show(*tabs->activeSession());
    EXPECT_EQ(titlesOf(*view).mid(0, 3), (QStringList{u"Board"_s, u"Hand"_s, u"Analysis"_s}));
    EXPECT_EQ(view->blockColumns().plan().spanning.front(), "blockHandVisible");
    EXPECT_EQ(view->cards().replayPlan()->players.size(), 2u);
    EXPECT_NE(view->cards().equityPlayedHand(), std::nullopt);

    SpotSession& draft = newSpot();
    const auto other = show(draft);
    EXPECT_FALSE(titlesOf(*other).contains(u"Hand"_s));
    EXPECT_EQ(other->cards().replayPlan(), std::nullopt);
    EXPECT_EQ(other->cards().equityPlayedHand(), std::nullopt);
}

TEST_F(WorkspaceViewTest, FoldingAndHidingABlockWriteItsFlags)
{
    SpotSession& spot = newSpot();
    const auto view = show(spot);
    EXPECT_FALSE(titlesOf(*view).contains(u"Dead Cards"_s));
    const auto card = [&](const QString& title) {
        for (Block* block : view->blockCards())
            if (block->spec().title == title)
                return block;
        return static_cast<Block*>(nullptr);
    };
    ASSERT_NE(card(u"Range Adjustments"_s), nullptr);
    EXPECT_TRUE(card(u"Range Adjustments"_s)->spec().isFolded);
    EXPECT_FALSE(card(u"Analysis"_s)->spec().isFolded);

    QTest::mouseClick(card(u"Analysis"_s)->foldButton(), Qt::LeftButton);
    runEventLoopTurns();
    EXPECT_EQ(defaults->boolean(u"blockAnalysisFolded"_s), true);
    QTest::mouseClick(card(u"Filters"_s)->foldButton(), Qt::LeftButton);
    runEventLoopTurns();
    EXPECT_EQ(defaults->boolean(u"blockFiltersFolded"_s), false);
    QTest::mouseClick(card(u"Filters"_s)->foldButton(), Qt::LeftButton);
    runEventLoopTurns();
    EXPECT_EQ(defaults->boolean(u"blockFiltersFolded"_s), true);
    EXPECT_TRUE(card(u"Filters"_s)->spec().isFolded);
    QTest::mouseClick(card(u"Filters"_s)->hideButton(), Qt::LeftButton);
    runEventLoopTurns();
    EXPECT_EQ(defaults->boolean(u"blockFiltersVisible"_s), false);
    EXPECT_EQ(card(u"Filters"_s), nullptr);
}

TEST_F(WorkspaceViewTest, ABlocksMenuMovesItAmongAllBlocksHiddenOnesCounted)
{
    SpotSession& spot = newSpot();
    const auto view = show(spot);
    WorkspaceBlockCards& cards = view->cards();
    // Hand comes first and is not shown without a played hand, so Analysis can still go up.
    EXPECT_FALSE(cards.menu(u"blockHandVisible"_s).onMoveUp);
    EXPECT_TRUE(cards.menu(u"blockHandVisible"_s).onMoveDown);
    EXPECT_TRUE(cards.menu(u"blockAnalysisVisible"_s).onMoveUp);
    EXPECT_FALSE(cards.menu(u"blockNotesVisible"_s).onMoveDown);
    EXPECT_TRUE(cards.menu(u"blockNotesVisible"_s).onMoveUp);

    // Move Down from the Analysis card's own menu.
    Block* analysis = view->blockCards()[1];
    ASSERT_EQ(analysis->spec().title, u"Analysis"_s);
    emit analysis->titleRow()->customContextMenuRequested(QPoint(4, 4));
    ASSERT_NE(analysis->contextMenu(), nullptr);
    QStringList entries;
    for (QAction* action : analysis->contextMenu()->actions())
        if (!action->isSeparator())
            entries.push_back(action->text());
    EXPECT_EQ(entries, (QStringList{u"Move Up"_s, u"Move Down"_s, u"Hide “Analysis”"_s, u"Customize Panel…"_s}));
    analysis->contextMenu()->actions()[1]->trigger();
    runEventLoopTurns();
    EXPECT_EQ(titlesOf(*view).mid(0, 4), (QStringList{u"Board"_s, u"Filters"_s, u"Analysis"_s, u"Range Adjustments"_s}));
    // The card stays; its menu follows its new place.
    EXPECT_EQ(view->blockCards()[2], analysis);
    EXPECT_TRUE(cards.menu(u"blockFiltersVisible"_s).onMoveUp);

    cards.menu(u"blockNotesVisible"_s).onCustomize();
    EXPECT_TRUE(view->customizing());
}

TEST_F(WorkspaceViewTest, TheSeatBlocksCarryTheTagOfTheSeatBeingEdited)
{
    SpotSession& spot = newSpot({}, 2);
    const auto view = show(spot);
    const auto tags = [&] {
        std::map<QString, std::optional<Block::Tag>> out;
        for (const Block* block : view->blockCards())
            out[block->spec().title] = block->spec().tag;
        return out;
    };
    const Block::Tag villain2{u"Villain 2"_s, CastChipPlayer::villain2};
    EXPECT_EQ(tags()[u"Analysis"_s], villain2);
    EXPECT_EQ(tags()[u"Range Adjustments"_s], villain2);
    EXPECT_EQ(tags()[u"Filters"_s], std::nullopt);
    EXPECT_EQ(tags()[u"Board"_s], std::nullopt);

    view->selectCast(0);
    runEventLoopTurns();
    EXPECT_EQ(tags()[u"Analysis"_s], (Block::Tag{u"Hero"_s, CastChipPlayer::hero}));
    EXPECT_EQ(WorkspaceBlockCards::seatTag(7), (Block::Tag{u"Hero"_s, CastChipPlayer::hero}));
}

TEST_F(WorkspaceViewTest, NextCardMeasuresAnotherVillainAtOnceAndDealsIntoTheFirstEmptySlot)
{
    SpotSession& spot = newSpot({"Ah", "7d", "2c"});
    const auto view = show(spot);
    EquityLiveModel& live = spot.liveEquity();
    live.setNextCardVillain(1);
    live.request(spot.equityInputs());
    const std::uint64_t round = live.round();
    WorkspaceBlockCards::pickNextCardVillain(spot, 2);
    EXPECT_EQ(live.nextCardVillain(), 2);
    EXPECT_GT(live.round(), round);
    const std::uint64_t picked = live.round();
    WorkspaceBlockCards::pickNextCardVillain(spot, 2);
    EXPECT_EQ(live.round(), picked);

    spot.boardSlots().setExplicitTarget(1);
    WorkspaceBlockCards::dealNextCard(spot, card("Kd"));
    EXPECT_EQ(spot.boardSlots().cardStrings(), (BoardSlots::Strings{"Ah", "7d", "2c", "Kd", ""}));
    EXPECT_EQ(spot.undoManager().undoActionName(), u"Board Change"_s);
}

TEST(WorkspaceBlockCards, NextCardSumsUpItsGridAndNothingElse)
{
    EquityCalcInputs flop;
    flop.hero = EquityCalcInputs::Hand{card("Ah"), card("Kh")};
    const std::vector<WeightedCombination> range{{combo("QcQd"), 1.0}};
    flop.villain = EquityCalcInputs::VillainRange{1, ComboWeights::collecting(range)};
    flop.board = {card("Ks"), card("7d"), card("2h")};
    flop.nextCard = EquityCalcInputs::AgainstEquitysVillain{};
    EquityCalcInputs twoCards = flop;
    twoCards.board.pop_back();

    NextCardResult run;
    run.now.equity = 52.3;
    run.now.combos = 1;
    run.after = {{card("As"), 54.8}, {card("Js"), 41.2}, {card("Jh"), 41.2}, {card("Jd"), 41.2}, {card("Jc"), 41.2}};
    InlineExecutor executor;
    EquityLiveModel live(
        executor,
        [&](const EquityCalcInputs&, const EquityRunContext&) {
            EquityRoundResult result;
            result.nextCard = run;
            return result;
        },
        AnalyticsRecorder{});
    const EquityHeadline::Names names{u"Hero"_s, {{1, u"Villain 1"_s, u"Villain 1"_s}}};
    EXPECT_EQ(WorkspaceBlockCards::nextCardSummary(live, names), QString());
    live.request(flop);
    EXPECT_EQ(WorkspaceBlockCards::nextCardSummary(live, names), u"worst any J 41.2% · best A♠ 54.8%"_s);
    live.request(twoCards);
    EXPECT_EQ(WorkspaceBlockCards::nextCardSummary(live, names), QString());
}

TEST(WorkspaceLayoutHold, HoldsTheLastLayoutOfAHiddenPageForTheLiveResize)
{
    const DrawnLayout laidOut{QSizeF(900, 700), 1.2};
    struct Case {
        const char* name;
        bool hasLayout;
        bool isActive;
        bool inLiveResize;
        std::optional<DrawnLayout> hold;
    };
    const Case cases[] = {
        {"hidden, resizing", true, false, true, laidOut},
        {"in front, resizing", true, true, true, std::nullopt},
        {"hidden, not resizing", true, false, false, std::nullopt},
        {"hidden, resizing, never laid out", false, false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkspaceLayoutHold hold;
        hold.evaluated(1.2);
        if (c.hasLayout)
            hold.sizeChanged(laidOut.size);
        EXPECT_EQ(hold.hold(c.isActive, c.inLiveResize), c.hold);
    }

    WorkspaceLayoutHold hold;
    hold.sizeChanged(laidOut.size);
    EXPECT_EQ(hold.given(), (DrawnLayout{laidOut.size, 1}));
    hold.evaluated(1.2);
    ASSERT_EQ(hold.hold(false, true), laidOut);
    // The drag goes on: the page is laid out and evaluated again, the hold stays.
    hold.sizeChanged(QSizeF(1000, 760));
    hold.evaluated(1.3);
    EXPECT_EQ(hold.hold(false, true), laidOut);
    EXPECT_EQ(hold.given(), (DrawnLayout{QSizeF(1000, 760), 1.3}));
    // The resize ends: nothing is held, and the next one holds the newest layout.
    EXPECT_EQ(hold.hold(false, false), std::nullopt);
    EXPECT_EQ(hold.hold(false, true), (DrawnLayout{QSizeF(1000, 760), 1.3}));
}

TEST_F(WorkspaceViewTest, AHiddenPageKeepsItsSizeAndZoomUntilTheLiveResizeEnds)
{
    QWidget window;
    auto* context = new WorkspaceContext(&window);
    SpotSession& back = newSpot();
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
    EXPECT_EQ(hidden->layoutPasses(), 2);
}

TEST_F(WorkspaceViewTest, RendersAPageInLightAndDarkAtTwoScales)
{
    SpotSession& spot = newSpot({"Ah", "7d", "2c"}, 1);
    spot.setNotes(u"BTN opens, BB calls\nFlop check-check"_s);
    spot.setDeadCards({"Qd"});
    QDir().mkpath(QStringLiteral(CORVANE_RENDER_DIR));
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        theme.setMode(mode);
        for (const double scale : {1.0, 1.5}) {
            QWidget window;
            WorkspaceView* view = pageAtScale(window, spot, scale);
            const QSize size = window.size();
            window.show();
            runEventLoopTurns();
            wait.elapse();
            runEventLoopTurns();
            EXPECT_EQ(view->handHeader().height(), int(std::lround(52 * scale)));
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            view->render(&image);
            const QString name = u"workspace-page-%1-%2x.png"_s.arg(mode == ThemeMode::light ? u"light"_s : u"dark"_s)
                                     .arg(scale);
            EXPECT_TRUE(image.save(QStringLiteral(CORVANE_RENDER_DIR) + u'/' + name)) << name.toStdString();
        }
    }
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
    const int replans = view->blockColumns().replans();

    context->setLiveResize(true);
    EXPECT_TRUE(view->columnHeights().liveResizing);
    context->setLiveResize(false);
    EXPECT_FALSE(view->columnHeights().liveResizing);
    EXPECT_EQ(view->blockColumns().replans(), replans + 1);
    // No resize was running: nothing to plan again.
    context->setLiveResize(false);
    EXPECT_EQ(view->blockColumns().replans(), replans + 1);
}

TEST_F(WorkspaceViewTest, RendersTwoColumnsOneColumnAndTheAllHiddenNote)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    SpotSession& spot = newSpot({"Ah", "7d", "2c"}, 1);
    spot.setNotes(u"Villain 1 called the flop\nA second line"_s);
    struct Case {
        const char* name;
        QSize size;
        bool allHidden;
        int columns;
    };
    const Case cases[] = {{"two", QSize(1900, 900), false, 2},
                          {"one", QSize(1400, 900), false, 1},
                          {"hidden", QSize(1400, 900), true, 1}};
    for (auto [mode, modeName] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        theme.setMode(mode);
        for (const double scale : {1.0, 1.5}) {
            for (const Case& c : cases) {
                for (const Blocks::Entry& entry : Blocks::all())
                    blocks.setVisible(entry.key, !c.allHidden && entry.defaultVisible);
                runEventLoopTurns();
                QWidget window;
                auto* context = new WorkspaceContext(&window);
                context->setScale(scale);
                auto* view = new WorkspaceView(spot, services(), &window);
                window.resize(c.size * scale);
                view->resize(c.size * scale);
                window.show();
                runEventLoopTurns();
                const QString file = folder.filePath(
                    u"workspace-columns-%1-%2@%3.png"_s.arg(QString::fromLatin1(c.name), QString::fromLatin1(modeName))
                        .arg(scale));
                SCOPED_TRACE(file.toStdString());
                const BlockColumnsView& columns = view->blockColumns();
                EXPECT_EQ(columns.inputs().blockColumns, c.columns);
                EXPECT_EQ(columns.hiddenNote() != nullptr, c.allHidden);
                if (!c.allHidden) {
                    EXPECT_NE(columns.plan().notesFill, std::nullopt);
                    const QWidget* notes = columns.block(u"blockNotesVisible"_s);
                    ASSERT_NE(notes, nullptr);
                    EXPECT_EQ(notes->geometry().bottom() + 1, int(std::lround(columns.height() - 14 * scale)));
                }
                QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                window.render(&image);
                EXPECT_TRUE(image.save(file));
            }
        }
    }
}

TEST_F(WorkspaceViewTest, TheViewMenusCustomizePanelShowsThePanelInPlaceOfTheBlocksUntilDone)
{
    SpotSession& spot = newSpot({"Ah", "7d", "2c"});
    const auto view = show(spot);
    post(Command::customizePanel);
    ASSERT_TRUE(view->customizing());
    CustomizePanelView* panel = view->customizePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(view->blockColumns().isVisible());
    EXPECT_FALSE(view->blockCards()[0]->isVisible());

    // Dragging Notes onto Analysis stores the order; the panel follows it.
    emit panel->row(u"blockNotesVisible"_s)->dragStarted(u"blockNotesVisible"_s);
    CustomizeRow* analysis = panel->row(u"blockAnalysisVisible"_s);
    panel->dragOver(analysis->mapToGlobal(analysis->rect().center()));
    runEventLoopTurns();
    EXPECT_EQ(view->cards().orderedKeys().mid(0, 3),
              (QStringList{u"blockHandVisible"_s, u"blockNotesVisible"_s, u"blockAnalysisVisible"_s}));
    EXPECT_EQ(panel->order(), view->cards().orderedKeys());

    QTest::mouseClick(&panel->doneButton(), Qt::LeftButton);
    runEventLoopTurns();
    EXPECT_FALSE(view->customizing());
    EXPECT_EQ(view->customizePanel(), nullptr);
    EXPECT_TRUE(view->blockColumns().isVisible());
    EXPECT_EQ(titlesOf(*view).mid(0, 3), (QStringList{u"Board"_s, u"Notes"_s, u"Analysis"_s}));

    // Another tab in front: the command leaves this page alone.
    tabs->setActiveID(std::nullopt);
    post(Command::customizePanel);
    EXPECT_FALSE(view->customizing());
}

TEST_F(WorkspaceViewTest, TypingInTheNotesBlockEditsTheSpotAndTheTextOutlivesItsTab)
{
    ASSERT_TRUE(SampleSpot::seedIfNeeded(*store, *defaults, false, [this] {
        return SampleSpot::make(executor, {}, AnalyticsRecorder{}, RangeStore::openRaises());
    }));
    const auto notesOf = [](WorkspaceView& view) {
        auto* card = qobject_cast<Block*>(view.blockColumns().block(u"blockNotesVisible"_s));
        return card ? qobject_cast<NotesBlockView*>(card->content()) : nullptr;
    };
    tabs->open(sampleSpotID);
    SpotSession* spot = tabs->activeSession();
    ASSERT_NE(spot, nullptr);
    auto view = show(*spot);
    NotesBlockView* notes = notesOf(*view);
    ASSERT_NE(notes, nullptr);
    const QString sample = QString::fromUtf8(SampleSpot::notes.data(), qsizetype(SampleSpot::notes.size()));
    EXPECT_EQ(notes->editor().toPlainText(), sample);
    // Last in its column, the block fills the foot of it.
    ASSERT_NE(view->blockColumns().plan().notesFill, std::nullopt);
    EXPECT_TRUE(notes->fills());
    EXPECT_EQ(notes->geometry().bottom() + 1, notes->parentWidget()->height() - 12);

    runEventLoopTurns();
    spot->setHasUnwrittenEdit(false);
    QWidget* editor = notes->editor().viewport();
    QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(20, 8));
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, u"- he folds"_s);
    runEventLoopTurns();
    const QString edited = sample + u"\n- he folds"_s;
    EXPECT_EQ(spot->notes(), edited);
    EXPECT_TRUE(spot->hasUnwrittenEdit());

    view.reset();
    tabs->close(*spot, true);
    runEventLoopTurns();
    tabs->open(sampleSpotID);
    ASSERT_NE(tabs->activeSession(), nullptr);
    const auto reopened = show(*tabs->activeSession());
    ASSERT_NE(notesOf(*reopened), nullptr);
    EXPECT_EQ(notesOf(*reopened)->editor().toPlainText(), edited);
}

TEST_F(WorkspaceViewTest, TheGroupsBlockShowsTheSelectedSeatsGroupsWithItsTool)
{
    SpotSession& spot = newSpot({}, 1);
    const auto view = show(spot);
    const auto groupsBlock = [&view] {
        return qobject_cast<Block*>(view->blockColumns().block(u"blockGroupsVisible"_s));
    };
    ASSERT_NE(groupsBlock(), nullptr);
    // Folded at first; Group Range on the villain's grid opens it on the new card, with the
    // tool beside the title.
    EXPECT_TRUE(groupsBlock()->spec().isFolded);
    MatrixCellMenu::groupRange(spot.activeModel(), {26, 39}, blocks);
    runEventLoopTurns();
    auto* groups = qobject_cast<GroupsBlockView*>(groupsBlock()->content());
    ASSERT_NE(groups, nullptr);
    ASSERT_EQ(groups->cards().size(), 1);
    EXPECT_TRUE(groups->cards().front()->line().isOpen);
    EXPECT_NE(groups->cards().front()->suitEditor(), nullptr);
    auto* tool = qobject_cast<GroupOptionsTool*>(groupsBlock()->tool());
    ASSERT_NE(tool, nullptr);
    EXPECT_FALSE(tool->isHidden());
    EXPECT_GT(groupsBlock()->height(), groups->cards().front()->height());

    // The chips follow the deck the settings store.
    QTest::mouseClick(groups->cards().front()->suitEditor()->chip(Suit::diamonds), Qt::LeftButton);
    defaults->setString(u"cardColorMode"_s, u"fourColor"_s);
    EXPECT_EQ(groups->cards().front()->suitEditor()->chip(Suit::diamonds)->ink(), Palette::suitBlue);

    // Another seat: the block follows its model, which has no groups.
    spot.setActiveCast(0);
    runEventLoopTurns();
    auto* heroGroups = qobject_cast<GroupsBlockView*>(groupsBlock()->content());
    ASSERT_NE(heroGroups, nullptr);
    EXPECT_TRUE(heroGroups->cards().isEmpty());
}

TEST_F(WorkspaceViewTest, TheFoldedAnalysisLineReadsTheCombosAndTheMadeHandsShare)
{
    blocks.setFolded(u"blockAnalysisVisible"_s, true);
    SpotSession& spot = newSpot({"Ah", "7d", "2c"}, 1);
    const auto view = show(spot);
    wait.elapse();
    runEventLoopTurns();
    const auto* analysis = qobject_cast<Block*>(view->blockColumns().block(u"blockAnalysisVisible"_s));
    ASSERT_NE(analysis, nullptr);
    const QString line = analysis->spec().summary;
    EXPECT_EQ(line, AnalysisTotals::madeFigures(spot));
    EXPECT_TRUE(line.contains(u" · "_s) && line.endsWith(u" made hands"_s)) << line.toStdString();
    EXPECT_EQ(analysis->spec().tag, (Block::Tag{u"Villain 1"_s, CastChipPlayer::villain1}));
}

TEST_F(WorkspaceViewTest, TheEquityAndNextCardPagesAreHandedTheSpotsSeatsAndHooks)
{
    SpotSession& spot = newSpot({"Ah", "7d", "2c"});
    spot.setDeadCards({"Qs", "zz"});
    const auto view = show(spot);
    const auto* equityBlock = qobject_cast<Block*>(view->blockColumns().block(u"blockEquityVisible"_s));
    ASSERT_NE(equityBlock, nullptr);
    const auto* equity = equityBlock->content()->findChild<EquityView*>();
    ASSERT_NE(equity, nullptr);
    const EquityView::Inputs& given = equity->inputs();
    EXPECT_EQ(&given.live, &spot.liveEquity());
    EXPECT_EQ(given.heroLabel, u"Hero"_s);
    // The unreadable dead card is left out.
    EXPECT_EQ(given.deadCards, (std::vector<Card>{card("Qs")}));
    EXPECT_EQ(given.replayPlan(), std::nullopt);
    EXPECT_EQ(given.playedHand, std::nullopt);
    ASSERT_EQ(given.villains.size(), 2u);
    EXPECT_EQ(given.villains[1].slot, 2);
    EXPECT_EQ(given.villains[1].name, u"Villain 2"_s);
    EXPECT_EQ(given.villains[1].color, Palette::villain2);
    // Villain 1 holds QQ and JJ of hearts and spades; the dead queen takes QsQh.
    EXPECT_EQ(given.villains[0].combos.size(), 1u);

    const auto* nextBlock = qobject_cast<Block*>(view->blockColumns().block(u"blockNextCardVisible"_s));
    auto* next = qobject_cast<NextCardView*>(nextBlock->content());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->inputs().names, view->castLabels());
    EXPECT_EQ(next->inputs().villainColor(3), Palette::villain3);
    EXPECT_EQ(next->inputs().villainColor(4), Palette::accent);
    const std::uint64_t round = spot.liveEquity().round();
    next->inputs().onPickVillain(2);
    EXPECT_EQ(spot.liveEquity().nextCardVillain(), 2);
    EXPECT_GT(spot.liveEquity().round(), round);
    // The deal fills the first empty slot, even with the river chosen as the target.
    spot.boardSlots().setExplicitTarget(4);
    next->inputs().onDeal(card("Kd"));
    EXPECT_EQ(spot.boardSlots().cardStrings()[3], "Kd");
    EXPECT_EQ(spot.boardSlots().cardStrings()[4], "");

    // A villain who joins reaches the picker.
    spot.setVillainsPresent({true, true, true});
    runEventLoopTurns();
    EXPECT_EQ(next->inputs().names, view->castLabels());
    EXPECT_EQ(next->inputs().names.villains.size(), 3u);
}

TEST_F(WorkspaceViewTest, PaintingTheSampleVillainsRangeOnTheGridReachesTheAnalysis)
{
    const auto sample = SampleSpot::make(executor, computeEquityRound, AnalyticsRecorder{}, RangeStore::openRaises());
    // The Hero's jacks against villain 1, as the Equity block seeds the sample's sides.
    sample->openEquitySides(std::nullopt, SampleSpot::heroHand);
    sample->setActiveCast(1);
    tabs->setActiveID(sample->id());
    WorkspaceView::Services withAnalysis = services();
    withAnalysis.compute = AnalysisPipeline::computeAnswer;
    WorkspaceView view(*sample, std::move(withAnalysis));
    view.resize(1240, 760);
    view.show();
    const SpotAnalysisTree tree(*sample, *defaults);
    // The Made hands row under its label, and its sub-row; -1 where the tree draws none.
    const auto madeRow = [&tree](const QString& label, const QString& subLabel = {}) {
        for (const AnalysisTreeSection& section : tree.tree().sections) {
            if (section.title != u"Made Hands"_s)
                continue;
            for (const StatNode& row : section.rows) {
                if (row.label != label)
                    continue;
                if (subLabel.isEmpty())
                    return row.n;
                for (const StatNode& sub : row.children)
                    if (sub.label == subLabel)
                        return sub.n;
            }
        }
        return -1.0;
    };
    const auto landed = [&] {
        runEventLoopTurns();
        wait.elapse();
        runEventLoopTurns();
        const AnalysisTotals totals(*sample);
        EXPECT_TRUE(totals.landed);
        struct Figures {
            double combos;
            double sets;
            QString countLine;
            double treeThreeOfAKind;
            double treeSets;
        };
        return Figures{totals.stats.totalCombos, totals.stats.set,
                       tree.tree().countLine ? QString(tree.tree().countLine->figure).remove(u',') : QString(),
                       madeRow(u"Three of a Kind"_s), madeRow(u"Three of a Kind"_s, u"Set"_s)};
    };
    // Hero's equity once the round for the spot as it stands now has landed.
    const auto heroEquity = [&] {
        EquityLiveModel& live = sample->liveEquity();
        QSignalSpy landedRound(&live, &EquityLiveModel::resultChanged);
        if (live.resultInputs() != live.inputs()) {
            EXPECT_TRUE(landedRound.wait(60000));
        }
        EXPECT_EQ(live.resultInputs(), sample->equityInputs());
        EXPECT_TRUE(live.result() && live.result()->headline);
        return live.result() && live.result()->headline ? live.result()->headline->equity : -1.0;
    };
    const auto before = landed();
    const double equityBefore = heroEquity();
    MatrixView& grid = view.grid();
    ASSERT_EQ(&grid.model(), sample->seatModel(1));
    ASSERT_TRUE(grid.isVisible());
    // The layout's cells: 1.3 times as wide as high.
    EXPECT_NEAR(grid.geometry().cellSize.width(), 1.3 * grid.geometry().cellSize.height(), 0.1);
    MatrixModel& villain = *sample->seatModel(1);
    ASSERT_TRUE(villain.isFull(0, 0));
    sample->undoManager().removeAll();

    // AA out: A♠ 7♦ 2♣ leaves three of its combinations, each a set, as are 77's and 22's.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.geometry().cellRect(0, 0).center().toPoint());
    EXPECT_DOUBLE_EQ(villain.cellState(0, 0).mean, 0);
    EXPECT_EQ(sample->undoManager().undoActionName(), u"Paint"_s);
    const auto painted = landed();
    EXPECT_DOUBLE_EQ(painted.combos, before.combos - 3);
    EXPECT_DOUBLE_EQ(before.sets, 9);
    EXPECT_DOUBLE_EQ(painted.sets, 6);
    // The Analysis rows follow the publish.
    EXPECT_DOUBLE_EQ(before.treeThreeOfAKind, 9);
    EXPECT_DOUBLE_EQ(before.treeSets, 9);
    EXPECT_DOUBLE_EQ(painted.treeThreeOfAKind, 6);
    EXPECT_DOUBLE_EQ(painted.treeSets, 6);
    EXPECT_EQ(painted.countLine.toDouble() + 3, before.countLine.toDouble()) << painted.countLine.toStdString();
    // Hero's jacks no longer meet the three sets of aces.
    EXPECT_GT(heroEquity(), equityBefore);

    sample->undoManager().undo();
    EXPECT_FALSE(sample->undoManager().canUndo());
    const auto undone = landed();
    EXPECT_DOUBLE_EQ(undone.combos, before.combos);
    EXPECT_DOUBLE_EQ(undone.sets, before.sets);
    EXPECT_DOUBLE_EQ(undone.treeSets, 9);
    EXPECT_EQ(undone.countLine, before.countLine);
    EXPECT_DOUBLE_EQ(heroEquity(), equityBefore);

    // A stroke along the 7 row from 77 to 72s takes out what it crosses, as one step.
    const RangeGridDrag::Geometry& g = grid.geometry();
    QTest::mousePress(&grid, Qt::LeftButton, {}, g.cellRect(5, 5).center().toPoint());
    for (int col = 6; col <= 12; ++col)
        QTest::mouseMove(&grid, g.cellRect(5, col).center().toPoint());
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, g.cellRect(5, 12).center().toPoint());
    EXPECT_FALSE(villain.cellState(5, 5).weightedCount);
    EXPECT_FALSE(villain.cellState(5, 6).weightedCount);
    EXPECT_EQ(sample->undoManager().undoActionName(), u"Paint"_s);
    sample->undoManager().undo();
    EXPECT_FALSE(sample->undoManager().canUndo());
    EXPECT_TRUE(villain.isFull(5, 5));
}

namespace workspaceviewtest {

// The Board row's editor while its card is open.
BoardSelectorView& boardEditorOf(const WorkspaceView& view)
{
    const QList<Block*> cards = view.blockCards();
    EXPECT_FALSE(cards.isEmpty());
    BoardSelectorView* editor = cards.isEmpty() ? nullptr : WorkspaceBoardRow::selector(*cards[0]);
    EXPECT_NE(editor, nullptr);
    return *editor;
}

void clickBoardChip(CardSlotChip& chip)
{
    QTest::mouseClick(&chip, Qt::LeftButton, {}, chip.cardRect().center().toPoint());
    // The popover places its card on the next turn of the event loop.
    runEventLoopTurns();
}

void pickBoardCard(BoardSelectorView& editor, const char* text)
{
    ASSERT_NE(editor.picker(), nullptr);
    CardPickerGrid* grid = editor.picker()->grid();
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(CardPickerGrid::indexOf(card(text))).center().toPoint());
    runEventLoopTurns();
}

// A played hand to the river on Ah Kd Qs Jc Th with the Hero in the BB against Cy on the BTN
// and Di in the CO, its cursor on the flop, in a tab of its own in front.
SpotSession& openPlayedHand(TabManager& tabs, SpotStore& store, SpotModel& stored)
{
    SpotReplayStore::Plan plan;
    plan.tournamentNumber = "T77";
    plan.players = {{"Bob", 1, "BB", 5000, true, {}, {}},
                    {"Cy", 4, "BTN", 5000, false, {}, {}},
                    {"Di", 6, "CO", 5000, false, {}, {}}};
    plan.streets = {{HHStreet::preflop, {}, 150, {{"Cy", ReplayVerb::raise, 250}, {"Bob", ReplayVerb::call, 150}}},
                    {HHStreet::flop, {"Ah", "Kd", "Qs"}, 500, {{"Bob", ReplayVerb::check}, {"Cy", ReplayVerb::check}}},
                    {HHStreet::turn, {"Ah", "Kd", "Qs", "Jc"}, 500, {{"Bob", ReplayVerb::check}}},
                    {HHStreet::river, {"Ah", "Kd", "Qs", "Jc", "Th"}, 500, {{"Bob", ReplayVerb::check}}}};
    plan.cursorStreet = HHStreet::flop;
    plan.cursorAction = 3;
    SpotReplayStore::attach(plan, stored, store, true);
    store.refresh();
    tabs.openInNewTab(stored.id());
    return *tabs.activeSession();
}

} // namespace workspaceviewtest

namespace workspaceviewtest {

// The band's range-file line; empty without one.
std::string rangeFileLine(const StoreBandModel& band)
{
    for (const StoreAlert& alert : band.alerts())
        if (alert.source == StoreAlert::Source::rangeFile)
            return alert.message;
    return {};
}

TEST_F(WorkspaceViewTest, TheSpotAreaSplitsIntoTheRangeColumnAndTheBlockArea)
{
    SpotSession& spot = newSpot();
    const auto view = show(spot);
    QWidget window;
    auto* context = new WorkspaceContext(&window);
    view->setParent(&window);
    window.resize(1240, 760);
    window.show();
    for (const double ws : {1.0, 1.5}) {
        SCOPED_TRACE(ws);
        context->setScale(ws);
        view->resize(1240, 760);
        runEventLoopTurns();
        WorkspaceRangeColumn& column = view->rangeColumn();
        const QWidget& area = *column.parentWidget();
        const SpotLayout::Resolved layout = SpotLayout::resolve(area.width(), area.height(), ws, 0, false);
        EXPECT_EQ(column.geometry(), QRect(0, 0, int(std::lround(layout.sideW)), area.height()));
        // The grid's box, padded 14 at the top and 24 at the side, under the 13-point editing line.
        const QRect grid = column.gridPicture().geometry();
        EXPECT_NEAR(grid.width(), 13 * layout.cellW + 55 * ws, 1);
        EXPECT_NEAR(grid.height(), 13 * layout.cellH + 49 * ws, 1);
        EXPECT_NEAR(grid.left(), 24 * ws, 1);
        EXPECT_NEAR(column.editingLine().geometry().top(), 14 * ws, 1);
        EXPECT_NEAR(grid.top(), (14 + 13 + 10) * ws, 1);
        EXPECT_NEAR(column.toolsCard().geometry().top(), grid.bottom() + 1 + 10 * ws, 1);
        EXPECT_EQ(column.toolsCard().height(), column.toolsCard().sizeHint().height());
        EXPECT_EQ(view->grid().size(), grid.size());
        // The rule between them straddles the column's edge, over the column.
        const QWidget* rule = area.findChild<QWidget*>(u"splitRule"_s);
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(rule->geometry().left(), int(std::floor(layout.sideW - 0.5)));
        EXPECT_EQ(rule->height(), area.height());
        EXPECT_GT(area.children().indexOf(const_cast<QWidget*>(rule)), area.children().indexOf(&column));
        // The blocks take the width the layout leaves them, right of the column.
        const QRect blocks = view->blockColumns().geometry();
        EXPECT_EQ(blocks.left(), column.width());
        EXPECT_EQ(blocks.width(), int(std::lround(std::max(layout.columnW, 0.0))));
    }
    view->setParent(nullptr);
}

TEST_F(WorkspaceViewTest, AStripAboveTheEditingLineTakesItsHeightAndASpacerFromTheGrid)
{
    SpotSession& spot = newSpot();
    const auto view = show(spot);
    WorkspaceRangeColumn& column = view->rangeColumn();
    const QSize without = view->grid().size();
    const int editingTop = column.editingLine().geometry().top();

    // A strip whose ideal height is 60 points.
    struct Strip final : QWidget {
        QSize sizeHint() const override { return {200, 60}; }
    };
    auto* strip = new Strip;
    column.setActionStrip(strip);
    view->resize(1240, 761);
    runEventLoopTurns();
    EXPECT_EQ(column.actionStripHeight(), 60);
    EXPECT_EQ(column.editingLine().geometry().top(), editingTop + 60 + 10);
    EXPECT_LT(view->grid().height(), without.height());

    strip->hide();
    view->resize(1240, 760);
    runEventLoopTurns();
    EXPECT_EQ(column.actionStripHeight(), 0);
    EXPECT_EQ(column.editingLine().geometry().top(), editingTop);
    EXPECT_EQ(view->grid().size(), without);
}

TEST_F(WorkspaceViewTest, TopPercentCommitsOnTheSelectedSeatAsOneStepHoweverOftenItCommits)
{
    SpotSession& spot = newSpot({}, 2);
    const auto view = show(spot);
    spot.undoManager().removeAll();
    const WeightedRange before = spot.seatModel(2)->weighted();
    const RangeToolsCard::Inputs& tools = view->rangeColumn().toolsCard().inputs();
    // Set after the page was built: the commit reads the rounding in force.
    defaults->setBoolean(u"roundTopPercentToWholeHands"_s, false);
    tools.onTopPercent(10);
    tools.onTopPercent(20);
    // The strongest fifth of 1326 combinations, the last class in part (weights kept to a step).
    EXPECT_NEAR(spot.seatModel(2)->totalWeight(), 0.2 * 1326, 0.5);
    EXPECT_EQ(spot.heroModel().totalWeight(), 2);
    EXPECT_EQ(spot.undoManager().undoActionName(), u"Top %"_s);
    spot.undoManager().undo();
    EXPECT_FALSE(spot.undoManager().canUndo());
    EXPECT_EQ(spot.seatModel(2)->weighted(), before);
}

TEST_F(WorkspaceViewTest, ExportWritesTheSelectedSeatsRangeAndTellsTheBandWhatFailed)
{
    SpotSession& spot = newSpot({}, 1);
    const auto view = show(spot);
    const QString written = QDir(file.folder()).filePath(u"villain.crange"_s);
    const std::string notWritten =
        "Corvane could not write the range file, so the range was not exported; try another folder. The system says: ";
    struct Case {
        const char* name;
        QString path;
        // The band's line after the export, a prefix of it when it ends in ": ".
        std::string line;
    };
    const Case cases[] = {
        {"a folder that does not exist", QDir(file.folder()).filePath(u"missing/villain.crange"_s), notWritten},
        {"a cancel leaves the earlier line", QString(), notWritten},
        {"a written file clears the line", written, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.answer = c.path;
        post(Command::exportRange);
        EXPECT_EQ(dialogs.choices.back().suggestedName, u"range.crange"_s);
        EXPECT_EQ(dialogs.choices.back().nameFilters, QStringList{u"Range files (*.crange)"_s});
        EXPECT_EQ(rangeFileLine(band).substr(0, c.line.size()), c.line);
        EXPECT_EQ(rangeFileLine(band).empty(), c.line.empty());
    }
    ASSERT_TRUE(QFileInfo::exists(written));

    // The file comes back into another seat as one step.
    spot.setActiveCast(2);
    spot.undoManager().removeAll();
    dialogs.answer = written;
    post(Command::importRange);
    EXPECT_EQ(spot.seatModel(2)->weighted(), spot.seatModel(1)->weighted());
    EXPECT_EQ(spot.undoManager().undoActionName(), u"Import Range"_s);
}

TEST_F(WorkspaceViewTest, ImportSaysWhichFileIsNoRangeAndACancelDoesNothing)
{
    SpotSession& spot = newSpot();
    const auto view = show(spot);
    const WeightedRange before = spot.heroModel().weighted();
    dialogs.answer.clear();
    post(Command::importRange);
    EXPECT_EQ(dialogs.opens, std::vector<WorkspaceView*>{view.get()});
    EXPECT_EQ(dialogs.choices.back().mode, FileChoice::Mode::open);
    EXPECT_EQ(rangeFileLine(band), "");

    const QString notes = QDir(file.folder()).filePath(u"notes.crange"_s);
    QFile text(notes);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Raised pre, called a 3-bet.");
    text.close();
    dialogs.answer = notes;
    post(Command::importRange);
    EXPECT_EQ(rangeFileLine(band).rfind("Corvane could not read \u201Cnotes.crange\u201D as a range, so the spot is as "
                                        "it was.",
                                        0),
              0u)
        << rangeFileLine(band);
    EXPECT_EQ(spot.heroModel().weighted(), before);
}

TEST_F(WorkspaceViewTest, ADroppedRangeFileImportsIntoTheSelectedSeatAndOtherFilesDoNothing)
{
    SpotSession& spot = newSpot({}, 1);
    const auto view = show(spot);
    // A file of the Hero's range, under each name.
    SpotSessionRangeFile spotFile(spot);
    const auto fileNamed = [&](const QString& name) {
        const QString path = QDir(file.folder()).filePath(name);
        RangeFile::writeFile(CrangeFileDocument{RangeFile::document(spotFile, {})}, path);
        return QUrl::fromLocalFile(path);
    };
    spot.setActiveCast(0);
    const QUrl upper = fileNamed(u"a.CRANGE"_s);
    const QUrl text = fileNamed(u"b.TXT"_s);
    const QUrl json = fileNamed(u"c.json"_s);
    spot.setActiveCast(1);
    runEventLoopTurns();
    WorkspaceRangeColumn& column = view->rangeColumn();
    const auto drop = [&](const QList<QUrl>& urls) {
        QMimeData data;
        if (!urls.isEmpty())
            data.setUrls(urls);
        else
            data.setText(u"AA,KK"_s);
        const QPoint at = column.rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&column, &enter);
        EXPECT_EQ(column.isDragTargeted(), !urls.isEmpty());
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&column, &dropped);
        EXPECT_FALSE(column.isDragTargeted());
        runEventLoopTurns();
    };
    const WeightedRange villain = spot.seatModel(1)->weighted();
    for (const QList<QUrl>& ignored :
         {QList<QUrl>{text}, QList<QUrl>{json}, QList<QUrl>{}, QList<QUrl>{QUrl(u"https://example.com/a.crange"_s)}}) {
        drop(ignored);
        EXPECT_EQ(spot.seatModel(1)->weighted(), villain);
    }
    drop({upper, text});
    EXPECT_EQ(spot.seatModel(1)->weighted(), spot.heroModel().weighted());
    EXPECT_EQ(spot.undoManager().undoActionName(), u"Import Range"_s);
}

} // namespace workspaceviewtest

TEST_F(WorkspaceViewTest, TheBoardRowBuildsTheSpotsBoardThroughItsPickerAndFoldsToItsLine)
{
    SpotSession& spot = newSpot();
    spot.undoManager().removeAll();
    const auto view = show(spot);
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    BoardSelectorView& editor = boardEditorOf(*view);
    EXPECT_TRUE(editor.hint()->isVisible());

    clickBoardChip(*editor.chip(0));
    for (const char* text : {"As", "Kh", "2c"}) {
        ASSERT_TRUE(editor.pickerAnchor()->panel().isShown()) << text;
        pickBoardCard(editor, text);
    }
    EXPECT_FALSE(editor.pickerAnchor()->panel().isShown());
    EXPECT_EQ(spot.boardSlots().cardStrings(), (BoardSlots::Strings{"As", "Kh", "2c", "", ""}));
    EXPECT_EQ(spot.undoManager().stack()->count(), 3);
    EXPECT_EQ(spot.undoManager().undoActionName(), u"Board Change"_s);

    // The turn's picker dismissed with Escape: nothing placed, no slot aimed at.
    clickBoardChip(*editor.chip(3));
    ASSERT_TRUE(editor.pickerAnchor()->panel().isShown());
    EXPECT_EQ(spot.boardSlots().explicitTarget(), 3);
    QTest::keyClick(editor.picker(), Qt::Key_Escape);
    runEventLoopTurns();
    EXPECT_FALSE(editor.isPickerOpen());
    EXPECT_EQ(spot.boardSlots().explicitTarget(), std::nullopt);
    EXPECT_EQ(spot.boardSlots().cardStrings(), (BoardSlots::Strings{"As", "Kh", "2c", "", ""}));

    // Folded, the card reads the board and builds no editor; a picker open then aims at nothing.
    Block& board = *view->blockCards()[0];
    clickBoardChip(*editor.chip(4));
    ASSERT_EQ(spot.boardSlots().explicitTarget(), 4);
    QTest::mouseClick(board.foldButton(), Qt::LeftButton);
    EXPECT_EQ(spot.boardSlots().explicitTarget(), std::nullopt);
    runEventLoopTurns();
    EXPECT_EQ(defaults->boolean(u"blockBoardFolded"_s), true);
    EXPECT_EQ(board.content(), nullptr);
    EXPECT_EQ(board.spec().summary, u"A♠ K♥ 2♣"_s);
    spot.undoManager().undo();
    runEventLoopTurns();
    EXPECT_EQ(board.spec().summary, u"A♠ K♥"_s);
}

TEST_F(WorkspaceViewTest, TheFoldedBoardRowReadsItsCardsAndItsMenuMovesNothing)
{
    blocks.setFolded(Blocks::boardKey, true);
    struct Case {
        BoardSlots::Strings board;
        QString line;
    };
    for (const Case& c : {Case{{}, u"no cards yet"_s}, Case{{"As", "Kh", "?"}, u"A♠ K♥ ?"_s},
                          Case{{"Td", "9c", "8h", "?", "2s"}, u"T♦ 9♣ 8♥ ? 2♠"_s}}) {
        SpotSession& spot = newSpot(c.board);
        const auto view = show(spot);
        Block& board = *view->blockCards()[0];
        ASSERT_EQ(board.objectName(), Blocks::boardKey);
        EXPECT_TRUE(board.spec().isFolded);
        EXPECT_EQ(board.spec().summary, c.line);
        EXPECT_EQ(board.drawnSummary(), c.line);
    }

    const auto view = show(newSpot());
    Block& board = *view->blockCards()[0];
    emit board.titleRow()->customContextMenuRequested(QPoint(4, 4));
    ASSERT_NE(board.contextMenu(), nullptr);
    // The Board stays on top: it has no move entries.
    QStringList entries;
    for (QAction* action : board.contextMenu()->actions())
        if (!action->isSeparator())
            entries.push_back(action->text());
    EXPECT_EQ(entries, (QStringList{u"Hide “Board”"_s, u"Customize Panel…"_s}));
    board.contextMenu()->close();
}

TEST_F(WorkspaceViewTest, AHiddenBoardLeavesNeitherItsRowNorItsDividerAndTheColumnsStartAtTheTop)
{
    const auto view = show(newSpot({"Ah", "7d", "2c"}));
    QWidget& area = *view->blockColumns().parentWidget();
    const auto shownDividers = [&] {
        int shown = 0;
        for (const Divider* divider : area.findChildren<Divider*>(Qt::FindDirectChildrenOnly))
            shown += divider->isVisible();
        return shown;
    };
    ASSERT_EQ(view->blockCards()[0]->objectName(), Blocks::boardKey);
    const QRect board = view->blockCards()[0]->geometry();
    EXPECT_EQ(board.top(), 14);
    EXPECT_EQ(shownDividers(), 1);
    EXPECT_GT(view->blockColumns().geometry().top(), board.bottom() + 6);

    QTest::mouseClick(view->blockCards()[0]->hideButton(), Qt::LeftButton);
    runEventLoopTurns();
    EXPECT_EQ(defaults->boolean(Blocks::boardKey), false);
    EXPECT_TRUE(view->blockCards().isEmpty() || view->blockCards()[0]->objectName() != Blocks::boardKey);
    EXPECT_EQ(shownDividers(), 0);
    EXPECT_EQ(view->blockColumns().geometry().top(), 0);
}

TEST_F(WorkspaceViewTest, BlockMovesStoreTheOrderAtOnceAndEveryOpenWorkspaceFollows)
{
    SpotSession& front = newSpot();
    SpotSession& back = newSpot();
    const auto hidden = show(back);
    tabs->setActiveID(front.id());
    const auto view = show(front);
    WorkspaceBlockCards& cards = view->cards();
    const QStringList start = cards.orderedKeys();
    ASSERT_EQ(start.mid(0, 3),
              (QStringList{u"blockHandVisible"_s, u"blockAnalysisVisible"_s, u"blockFiltersVisible"_s}));

    // Nowhere to go: nothing is written.
    cards.move(start.front(), -1);
    cards.move(start.back(), +1);
    EXPECT_FALSE(defaults->contains(Blocks::orderKey));

    post(Command::customizePanel);
    CustomizePanelView* panel = view->customizePanel();
    ASSERT_NE(panel, nullptr);
    // A real drag on a row's handle straight onto another row.
    const auto drag = [&](const QString& from, const QString& onto) {
        CustomizeRow* source = panel->row(from);
        CustomizeRow* target = panel->row(onto);
        ASSERT_TRUE(source && target);
        QTest::mousePress(source, Qt::LeftButton, {}, source->handle().geometry().center());
        QTest::mouseMove(source, source->mapFromGlobal(target->mapToGlobal(target->rect().center())));
        QTest::mouseRelease(source, Qt::LeftButton, {}, source->mapFromGlobal(target->mapToGlobal(target->rect().center())));
        runEventLoopTurns();
    };
    struct Case {
        QString dragged;
        QString onto;
        QStringList firstThree;
    };
    for (const Case& c :
         {Case{start[2], start[0], {start[2], start[0], start[1]}}, Case{start[2], start[1], {start[0], start[1], start[2]}}}) {
        SCOPED_TRACE(c.dragged.toStdString() + " onto " + c.onto.toStdString());
        drag(c.dragged, c.onto);
        EXPECT_EQ(cards.orderedKeys().mid(0, 3), c.firstThree);
        EXPECT_EQ(Blocks::movableKeys(defaults->string(Blocks::orderKey).value_or(QString())), cards.orderedKeys());
        EXPECT_EQ(panel->order(), cards.orderedKeys());
    }
    QTest::mouseClick(&panel->doneButton(), Qt::LeftButton);
    runEventLoopTurns();

    // The order is the app's: the other tab's page shows it once in front.
    cards.move(start[0], +1);
    tabs->setActiveID(back.id());
    runEventLoopTurns();
    EXPECT_EQ(hidden->cards().orderedKeys(), cards.orderedKeys());
    EXPECT_EQ(titlesOf(*hidden).mid(0, 3), (QStringList{u"Board"_s, u"Analysis"_s, u"Filters"_s}));
}

TEST_F(WorkspaceViewTest, NamesTheSeatsForTheEquityAndNextCardBlocks)
{
    ASSERT_TRUE(SampleSpot::seedIfNeeded(*store, *defaults, false, [this] {
        return SampleSpot::make(executor, {}, AnalyticsRecorder{}, RangeStore::openRaises());
    }));
    using Villain = EquityHeadline::Villain;
    struct Case {
        const char* name;
        std::function<SpotSession&()> open;
        QString hero;
        std::vector<Villain> villains;
    };
    const std::shared_ptr<SpotModel> played = storedSpot("Played");
    const Case cases[] = {
        {"villains 1 and 3",
         [&]() -> SpotSession& {
             SpotSession& spot = newSpot();
             spot.setVillainsPresent({true, false, true});
             return spot;
         },
         u"Hero"_s,
         {{1, u"Villain 1"_s, u"Villain 1"_s}, {3, u"Villain 3"_s, u"Villain 3"_s}}},
        {"the sample spot",
         [&]() -> SpotSession& {
             tabs->open(sampleSpotID);
             tabs->activeSession()->setVillainsPresent({true, true, false});
             return *tabs->activeSession();
         },
         u"Hero · BB"_s,
         {{1, u"Villain 1"_s, u"Villain 1 · BTN"_s}, {2, u"Villain 2"_s, u"Villain 2"_s}}},
        {"a played hand with an alias on seat 2 and nobody on seat 3",
         [&]() -> SpotSession& {
             SpotSession& spot = openPlayedHand(*tabs, *store, *played);
             PlayerAliases::setPlayerAlias("Tight Di", "Di", "T77", *store);
             spot.setVillainsPresent({true, true, true});
             return spot;
         },
         u"Hero · BB"_s,
         {{1, u"Villain 1"_s, u"Villain 1 · BTN"_s},
          {2, u"Villain 2"_s, u"Villain 2 · Tight Di"_s},
          {3, u"Villain 3"_s, u"Villain 3"_s}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto view = show(c.open());
        runEventLoopTurns();
        const EquityHeadline::Names names = view->castLabels();
        EXPECT_EQ(names.hero, c.hero);
        EXPECT_EQ(names.villains, c.villains);
        std::vector<int> seats;
        std::vector<QString> labels;
        for (const EquityVillain& villain : view->equityVillains()) {
            seats.push_back(villain.slot);
            labels.push_back(villain.label);
        }
        std::vector<int> expectedSlots;
        std::vector<QString> expectedLabels;
        for (const Villain& villain : c.villains) {
            expectedSlots.push_back(villain.slot);
            expectedLabels.push_back(villain.label);
        }
        EXPECT_EQ(seats, expectedSlots);
        EXPECT_EQ(labels, expectedLabels);
    }
}

TEST_F(WorkspaceViewTest, TheEquityVillainsLoseOnlyTheDeadCardsCombinations)
{
    SpotSession& spot = newSpot();
    const auto view = show(spot);
    const auto combosOf = [&](int villain) {
        std::vector<WeightedCombination> combos;
        for (const EquityVillain& seat : view->equityVillains())
            if (seat.slot == villain)
                combos = seat.combos;
        return combos;
    };
    const auto composed = [&](int villain) {
        std::vector<WeightedCombination> combos;
        spot.seatModel(villain)->composed().forEach(
            [&combos](const HandCombo& combo, double weight) { combos.emplace_back(combo, weight); });
        return combos;
    };
    EXPECT_EQ(combosOf(1), composed(1));
    EXPECT_EQ(combosOf(2), composed(2));

    // The jack of spades takes JsJh from villain 1 and touches nothing of villain 2's.
    spot.setDeadCards({"Js"});
    EXPECT_EQ(combosOf(1), (std::vector<WeightedCombination>{{combo("QsQh"), 1.0}}));
    EXPECT_EQ(combosOf(2), composed(2));
}

TEST_F(WorkspaceViewTest, AGhostCardOfThePlayedHandMovesItsReplayAndTheBoardFollowsWithoutAnUndoStep)
{
    const std::shared_ptr<SpotModel> stored = storedSpot("Played");
    SpotSession& spot = openPlayedHand(*tabs, *store, *stored);
    spot.boardSlots().setBoard({"Ah", "Kd", "Qs"});
    spot.undoManager().removeAll();
    const auto view = show(spot);
    runEventLoopTurns();
    BoardSelectorView& editor = boardEditorOf(*view);
    struct Case {
        int slot;
        const char* card;
        QString help;
    };
    for (const Case& c : {Case{3, "Jc", u"Jump to the turn"_s}, Case{4, "Th", u"Jump to the river"_s}}) {
        const CardSlotChip::Options& options = editor.chip(c.slot)->options();
        EXPECT_TRUE(options.isGhost) << c.slot;
        EXPECT_EQ(options.slot, BoardSlots::Slot::of(card(c.card)));
        EXPECT_EQ(options.ghostHelp, c.help);
    }
    EXPECT_FALSE(editor.chip(2)->options().isGhost);

    clickBoardChip(*editor.chip(4));
    EXPECT_FALSE(editor.isPickerOpen());
    // The cursor puts the board dealt at the river on the spot.
    EXPECT_EQ(spot.boardSlots().cardStrings(), (BoardSlots::Strings{"Ah", "Kd", "Qs", "Jc", "Th"}));
    EXPECT_FALSE(spot.undoManager().canUndo());
    const std::shared_ptr<SpotReplay> replay = store->spotModel(stored->id())->replay();
    EXPECT_EQ(replay->cursorStreetRaw(), "river");
    EXPECT_EQ(replay->cursorAction(), 5);
    // At the river every card is dealt: no ghost is left.
    runEventLoopTurns();
    EXPECT_FALSE(editor.chip(3)->options().isGhost);
    EXPECT_FALSE(editor.chip(4)->options().isGhost);
}

// The Board row as the block area shows it, with room under it for the picker's popover.
TEST_F(WorkspaceViewTest, RendersTheBoardRowEmptyWithGhostsWithItsPickerAndFolded)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    const std::shared_ptr<SpotModel> played = storedSpot("Played");
    struct Case {
        const char* name;
        std::function<SpotSession&()> open;
        bool folded;
        bool picker;
    };
    const Case cases[] = {
        {"empty", [&]() -> SpotSession& { return newSpot(); }, false, false},
        {"ghosts",
         [&]() -> SpotSession& {
             SpotSession& spot = openPlayedHand(*tabs, *store, *played);
             spot.boardSlots().setBoard({"Ah", "Kd", "Qs"});
             return spot;
         },
         false, false},
        {"picker", [&]() -> SpotSession& { return newSpot({"Ah", "7d", "2c"}); }, false, true},
        {"folded", [&]() -> SpotSession& { return newSpot({"As", "Kh", "?"}); }, true, false},
    };
    for (auto [mode, modeName] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        theme.setMode(mode);
        for (const double scale : {1.0, 1.5}) {
            for (const Case& c : cases) {
                blocks.setFolded(Blocks::boardKey, c.folded);
                SpotSession& spot = c.open();
                QWidget window;
                auto* context = new WorkspaceContext(&window);
                context->setScale(scale);
                auto* view = new WorkspaceView(spot, services(), &window);
                const QSize size(int(1400 * scale), int(820 * scale));
                window.resize(size);
                view->resize(size);
                window.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
                runEventLoopTurns();
                runEventLoopTurns();
                Block& board = *view->blockCards()[0];
                ASSERT_EQ(board.objectName(), Blocks::boardKey);
                EXPECT_EQ(board.spec().isFolded, c.folded);
                if (c.picker) {
                    BoardSelectorView& editor = boardEditorOf(*view);
                    clickBoardChip(*editor.chip(3));
                    EXPECT_TRUE(editor.pickerAnchor()->panel().isShown());
                }
                const QRect area = view->blockColumns().geometry().united(board.geometry());
                const QRect shot(view->blockColumns().parentWidget()->mapTo(&window, area.topLeft()),
                                 QSize(area.width(), int((c.picker ? 620 : 260) * scale)));
                const QString file = folder.filePath(
                    u"workspace-board-%1-%2@%3.png"_s.arg(QString::fromLatin1(c.name), QString::fromLatin1(modeName))
                        .arg(scale));
                EXPECT_TRUE(window.grab(shot).save(file)) << file.toStdString();
            }
        }
    }
    theme.setMode(ThemeMode::light);
}

TEST_F(WorkspaceViewTest, RandomFlopInTheBoardRowReplacesTheBoardInOneStepAroundTheDeadCards)
{
    const BoardSlots::Strings full{"As", "7d", "2c", "Kh", "9s"};
    SpotSession& spot = newSpot(full);
    const std::vector<std::string> dead{"Ac", "Ad", "Ah", "Kc", "Kd", "Ks", "Qc", "Qd"};
    spot.setDeadCards(dead);
    spot.undoManager().removeAll();
    const auto view = show(spot);
    BoardSelectorView& editor = boardEditorOf(*view);
    QTest::mouseClick(editor.randomButton(), Qt::LeftButton);
    runEventLoopTurns();

    const BoardSlots::Strings dealt = spot.boardSlots().cardStrings();
    ASSERT_EQ(dealt.size(), 5u);
    EXPECT_EQ(dealt[3], "");
    EXPECT_EQ(dealt[4], "");
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_TRUE(Card::from(dealt[std::size_t(slot)])) << dealt[std::size_t(slot)];
        EXPECT_EQ(std::ranges::count(dead, dealt[std::size_t(slot)]), 0) << dealt[std::size_t(slot)];
    }
    EXPECT_EQ(spot.undoManager().stack()->count(), 1);
    EXPECT_EQ(spot.undoManager().undoActionName(), u"Random Flop"_s);
    spot.undoManager().undo();
    EXPECT_EQ(spot.boardSlots().cardStrings(), full);
}

TEST(WorkspaceBoardRow, ThePickersNextCardReadingCarriesTheHeadlinesMatchup)
{
    InlineExecutor executor;
    // Every round answers the Next Card ask: 52.3% now, 54.8% after the A♠.
    EquityLiveModel live(
        executor,
        [](const EquityCalcInputs&, const EquityRunContext&) {
            EquityRoundResult round;
            NextCardResult next;
            next.now.equity = 52.3;
            next.now.combos = 2;
            next.after = {{card("As"), 54.8}, {card("Jd"), 41.2}};
            round.nextCard = next;
            return round;
        },
        AnalyticsRecorder{});
    EquityCalcInputs inputs;
    inputs.hero = EquityCalcInputs::Hand{card("Ah"), card("Kh")};
    const std::vector<WeightedCombination> range{{combo("QcQd"), 1.0}, {combo("JsTs"), 0.5}};
    inputs.villain = EquityCalcInputs::VillainRange{1, ComboWeights::collecting(range)};
    inputs.board = {card("Ks"), card("7d"), card("2h")};
    inputs.nextCard = EquityCalcInputs::AgainstEquitysVillain{};
    live.request(inputs);
    runEventLoopTurns();
    ASSERT_TRUE(live.result());

    const EquityHeadline::Names names{u"Hero"_s, {{1, u"Villain 1"_s, u"Villain 1 · BTN"_s}}};
    const NextCardModel model = WorkspaceBoardRow::nextCard(live, names);
    ASSERT_NE(model.grid(), nullptr);
    EXPECT_EQ(model.matchup, u"A♥K♥ vs Villain 1 · BTN"_s);
    const std::vector<Card> flop{card("Ks"), card("7d"), card("2h")};
    EXPECT_FALSE(BoardPickerColors::make(model, 3, flop).isNone());
    // No villain named: no matchup, so the turn picker stays plain.
    EXPECT_TRUE(BoardPickerColors::make(WorkspaceBoardRow::nextCard(live, {u"Hero"_s, {}}), 3, flop).isNone());
}

TEST_F(WorkspaceViewTest, ADeadCardPickedInItsBlockLeavesTheSampleAnalysisLower)
{
    blocks.setVisible(u"blockDeadVisible"_s, true);
    blocks.setFolded(u"blockFiltersVisible"_s, false);
    const auto sample = SampleSpot::make(executor, {}, AnalyticsRecorder{}, RangeStore::openRaises());
    sample->setActiveCast(1);
    tabs->setActiveID(sample->id());
    WorkspaceView::Services withAnalysis = services();
    withAnalysis.compute = AnalysisPipeline::computeAnswer;
    WorkspaceView view(*sample, std::move(withAnalysis));
    view.resize(1240, 760);
    view.show();
    const SpotAnalysisTree tree(*sample, *defaults);
    const auto countLine = [&] {
        runEventLoopTurns();
        wait.elapse();
        runEventLoopTurns();
        return tree.tree().countLine ? QString(tree.tree().countLine->figure).remove(u',').toDouble() : -1.0;
    };
    // Villain 1's aces that neither the board A♠ 7♦ 2♣ nor a dead card blocks.
    const auto liveAces = [&] {
        int aces = 0;
        for (const auto& [held, weight] : sample->liveCombos(1))
            aces += held.card1().rank() == Rank::ace && held.card2().rank() == Rank::ace &&
                    (held.mask() & sample->blockedCards()) == 0;
        return aces;
    };
    const double before = countLine();
    ASSERT_GT(before, 0);
    ASSERT_EQ(liveAces(), 3);
    // The weight of villain 1's live combinations that hold the A♥: AA's two and every other
    // ace-heart hand of the range.
    const Card heart = *Card::from("Ah");
    double heartWeight = 0;
    for (const auto& [held, weight] : sample->liveCombos(1))
        if ((held.mask() & sample->blockedCards()) == 0 && (held.mask() & heart.mask()) != 0)
            heartWeight += weight;
    ASSERT_GT(heartWeight, 2);

    auto* card = qobject_cast<Block*>(view.blockColumns().block(u"blockDeadVisible"_s));
    ASSERT_NE(card, nullptr);
    auto* dead = qobject_cast<DeadCardsBlockView*>(card->content());
    ASSERT_NE(dead, nullptr);
    CardSlotChip* empty = dead->emptySlot();
    ASSERT_NE(empty, nullptr);
    QTest::mouseClick(empty, Qt::LeftButton, {}, empty->cardRect().center().toPoint());
    runEventLoopTurns();
    ASSERT_TRUE(dead->pickerAnchor()->panel().isShown());
    CardPickerGrid* grid = dead->picker()->grid();
    QTest::mouseClick(grid, Qt::LeftButton, {},
                      grid->cellRect(CardPickerGrid::indexOf(heart)).center().toPoint());
    EXPECT_EQ(sample->deadCards(), std::vector<std::string>{"Ah"});
    EXPECT_EQ(liveAces(), 1);
    EXPECT_DOUBLE_EQ(countLine(), std::round(before - heartWeight));

    auto* filters = qobject_cast<Block*>(view.blockColumns().block(u"blockFiltersVisible"_s));
    ASSERT_NE(filters, nullptr);
    EXPECT_NE(qobject_cast<FiltersBlockView*>(filters->content()), nullptr);
}

TEST_F(WorkspaceViewTest, TheAnalysisBlockPaintsTheEditedRangeAndItsRowsFilterTheGrid)
{
    const auto sample = SampleSpot::make(executor, computeEquityRound, AnalyticsRecorder{}, RangeStore::openRaises());
    sample->setActiveCast(1);
    tabs->setActiveID(sample->id());
    defaults->setString(u"analysisOpenedIDs"_s, u"p.trips"_s);
    WorkspaceView::Services withAnalysis = services();
    withAnalysis.compute = AnalysisPipeline::computeAnswer;
    // Hero holds J♥ J♦ on the Equity block when it shows.
    sample->openEquitySides(std::nullopt, SampleSpot::heroHand);
    WorkspaceView view(*sample, std::move(withAnalysis));
    view.resize(1240, 760);
    view.show();
    EquityLiveModel& live = sample->liveEquity();
    // The pipeline's pause, then Hero's round once it lands on the pool.
    const auto settle = [&] {
        runEventLoopTurns();
        wait.elapse();
        runEventLoopTurns();
        if (!live.result() || live.isRoundPending()) {
            QSignalSpy landed(&live, &EquityLiveModel::resultChanged);
            landed.wait(20000);
        }
        runEventLoopTurns();
    };
    settle();
    auto* stats = view.findChild<StatsView*>();
    ASSERT_TRUE(stats);
    ASSERT_TRUE(stats->isVisible());
    const auto setCount = [&] {
        const StatsView::Row* set = stats->row(u"Set"_s);
        return set ? set->spec.combos : -1.0;
    };
    EXPECT_DOUBLE_EQ(setCount(), 9);
    ASSERT_TRUE(live.result() && live.result()->headline);
    const double equityBefore = live.result()->headline->equity;

    MatrixView& grid = view.grid();
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.geometry().cellRect(0, 0).center().toPoint());
    settle();
    EXPECT_DOUBLE_EQ(setCount(), 6);
    ASSERT_TRUE(live.result() && live.result()->headline);
    EXPECT_GT(live.result()->headline->equity, equityBefore);

    // Keeping the Set row ghosts every cell of the range that holds no set.
    const StatsView::Row* set = stats->row(u"Set"_s);
    ASSERT_TRUE(set);
    QTest::mouseClick(stats, Qt::LeftButton, {}, set->rect.center().toPoint());
    EXPECT_EQ(sample->activeFilters().mode(*set->click.key), StatFilterMode::keep);
    settle();
    EXPECT_EQ(stats->row(u"Set"_s)->spec.filter, StatFilterMode::keep);
    MatrixModel& villain = *sample->seatModel(1);
    int ghosts = 0;
    for (int r = 0; r < 13; ++r) {
        for (int c = 0; c < 13; ++c) {
            if (!(villain.cellState(r, c).mean > 0))
                continue;
            const bool pairWithSet = r == c && (r == 7 || r == 12);
            const std::optional<GridCell::FilterLook>& look = grid.cellSpec(r, c).filter;
            if (pairWithSet) {
                EXPECT_FALSE(look && look->kind == GridCell::FilterLook::Kind::ghost) << r << "," << c;
            } else {
                EXPECT_TRUE(look && look->kind == GridCell::FilterLook::Kind::ghost) << r << "," << c;
                ++ghosts;
            }
        }
    }
    EXPECT_GT(ghosts, 10);

    // The block with its fold button among its tools, as the road leaves it.
    auto* block = view.findChild<QWidget*>(u"blockAnalysisVisible"_s);
    ASSERT_TRUE(block);
    auto* foldAll = block->findChild<QWidget*>(u"analysis-fold-button"_s);
    ASSERT_TRUE(foldAll);
    EXPECT_TRUE(foldAll->isVisible());
    EXPECT_EQ(foldAll->accessibleName(), u"Collapse all rows"_s);
    const QDir renders(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(renders.mkpath(u"."_s));
    EXPECT_TRUE(block->grab().save(renders.filePath(u"workspace-analysis-block-sample.png"_s)));
}

namespace workspaceviewtest {

TEST_F(WorkspaceViewTest, TheStripShowsAStoredHandWhilePreferredAndItsPillsMoveTheReplayCursor)
{
    const auto stored = storedSpot("River");
    SpotReplayStore::attach(test::stripHand().plan, *stored, *store, true);
    store->refresh();
    tabs->openInNewTab(stored->id());
    SpotSession& spot = *tabs->activeSession();
    const auto view = show(spot);
    WorkspaceRangeColumn& column = view->rangeColumn();
    EXPECT_EQ(column.actionStripHeight(), 0);
    const int editingTop = column.editingLine().geometry().top();

    defaults->setBoolean(ActionStripView::shownKey, true);
    runEventLoopTurns();
    ActionStripView& strip = view->actionStrip();
    ASSERT_GT(column.actionStripHeight(), 0);
    EXPECT_EQ(column.editingLine().geometry().top(), int(std::lround(editingTop + strip.height() + 10)));
    ASSERT_EQ(strip.pills().size(), 7u);

    // The flop's bet: the cursor stored on it, the flop on the board.
    ActionStripPill* bet = strip.pills()[3];
    QTest::mouseClick(bet, Qt::LeftButton, {}, QPoint(bet->width() - 4, bet->height() / 2));
    const auto replay = store->spotModel(stored->id())->replay();
    EXPECT_EQ(replay->cursorStreetRaw(), "flop");
    EXPECT_EQ(replay->cursorAction(), 5);
    EXPECT_EQ(spot.boardSlots().cardStrings()[2], "2c");
    runEventLoopTurns();
    EXPECT_TRUE(view->actionStrip().pills()[3]->isCurrent());

    defaults->setBoolean(ActionStripView::shownKey, false);
    runEventLoopTurns();
    EXPECT_EQ(column.actionStripHeight(), 0);
    EXPECT_EQ(column.editingLine().geometry().top(), editingTop);
}

TEST_F(WorkspaceViewTest, AStripPositionLabelsThePlayerForEveryHandOfItsSource)
{
    SpotReplayStore::Plan plan = test::stripHand().plan;
    plan.tournamentNumber = "T123";
    const auto stored = storedSpot("River");
    SpotReplayStore::attach(plan, *stored, *store, true);
    const auto otherHand = storedSpot("Turn");
    SpotReplayStore::attach(plan, *otherHand, *store, true);
    store->refresh();
    defaults->setBoolean(ActionStripView::shownKey, true);
    tabs->openInNewTab(stored->id());
    const auto view = show(*tabs->activeSession());
    QApplication::setActiveWindow(view.get());
    ActionStripView& strip = view->actionStrip();
    ASSERT_EQ(strip.pills().size(), 7u);
    ActionStripPill* call = strip.pills()[1];
    EXPECT_EQ(call->pill().position, "BB");

    QTest::mouseClick(call, Qt::LeftButton, {}, call->positionRect().center().toPoint());
    runEventLoopTurns();
    AliasRenamePopover* popover = strip.renamePopover(call->key());
    ASSERT_NE(popover, nullptr);
    ASSERT_NE(popover->view(), nullptr);
    auto* field = qobject_cast<QLineEdit*>(popover->view()->field()->editor());
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, u"reg"_s);
    QTest::keyClick(field, Qt::Key_Return);
    runEventLoopTurns();

    ASSERT_EQ(view->actionStrip().pills().size(), 7u);
    EXPECT_EQ(view->actionStrip().pills()[1]->pill().position, "reg·BB");
    const auto other = HandBlockContent::make(*store->spotModel(otherHand->id()), *store);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->rows[0].entries.back().who, "reg·BB");
}

TEST_F(WorkspaceViewTest, RendersTheRangeColumnWithTheStripAndTheDropBorder)
{
    const auto stored = storedSpot("River");
    SpotReplayStore::attach(test::stripHand().plan, *stored, *store, true);
    store->refresh();
    defaults->setBoolean(ActionStripView::shownKey, true);
    tabs->openInNewTab(stored->id());
    SpotSession& spot = *tabs->activeSession();
    spot.heroModel().applyRange(rangeOf({"AsAh", "KsKh", "AsKs"}));
    QWidget window;
    auto* context = new WorkspaceContext(&window);
    auto* view = new WorkspaceView(spot, services(), &window);
    window.show();
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        theme.setMode(mode);
        for (const double scale : {1.0, 1.5}) {
            context->setScale(scale);
            const QSize size(int(1240 * scale), int(760 * scale));
            window.resize(size);
            view->resize(size);
            runEventLoopTurns();
            WorkspaceRangeColumn& column = view->rangeColumn();
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(u"/tmp/a.crange"_s)});
            QDragEnterEvent enter(column.rect().center(), Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(&column, &enter);
            ASSERT_TRUE(column.isDragTargeted());
            QImage image(column.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            column.render(&image);
            QDragLeaveEvent leave;
            QApplication::sendEvent(&column, &leave);
            const QString name = u"range-column-%1-%2x.png"_s.arg(mode == ThemeMode::light ? u"light"_s : u"dark"_s)
                                     .arg(scale);
            EXPECT_TRUE(image.save(QStringLiteral(CORVANE_RENDER_DIR) + u'/' + name)) << name.toStdString();
        }
    }
}

} // namespace workspaceviewtest

namespace workspaceviewtest {

TEST_F(WorkspaceViewTest, ASeatSwitchWhileTheFieldRefillsNeverShowsTheOldSeatsText)
{
    SteppedExecutor stepped;
    SpotSession& spot = newSpot();
    const auto view = std::make_unique<WorkspaceView>(spot, WorkspaceView::Services{
                                                                .tabs = *tabs,
                                                                .spotStore = *store,
                                                                .blocks = blocks,
                                                                .defaults = *defaults,
                                                                .executor = stepped,
                                                                .theme = theme,
                                                                .settings = settings,
                                                                .bus = bus,
                                                                .compute = compute.function(),
                                                                .wait = wait.function(),
                                                                .saveWait = saveWait.function(),
                                                                .band = &band,
                                                            });
    view->show();
    runEventLoopTurns();
    stepped.finishJobs();
    const QString villain = RangeField::rangeString(spot.seatModel(1)->composed());
    ASSERT_NE(view->rangeField().text(), villain);

    // The Hero's text is still being written when villain 1 is selected.
    spot.heroModel().toggle(5, 5);
    view->syncRangeField(std::nullopt, 0);
    view->selectCast(1);
    std::vector<QString> shown;
    QObject::connect(&view->rangeField(), &RangeField::textChanged, view.get(),
                     [&] { shown.push_back(view->rangeField().text()); });
    runEventLoopTurns();
    stepped.finishJobs();
    runEventLoopTurns();
    EXPECT_EQ(shown, std::vector<QString>{villain});
    EXPECT_EQ(shownRangeString(*view), villain);
}

} // namespace workspaceviewtest

TEST_F(WorkspaceViewTest, TheAnalysisGearTurnsTheSampleSpotsBoardPlaysOffForThatSpotOnly)
{
    defaults->setBoolean(u"analysisBoardPlays"_s, true);
    const auto sample = SampleSpot::make(executor, {}, AnalyticsRecorder{}, RangeStore::openRaises());
    tabs->setActiveID(sample->id());
    WorkspaceView::Services withAnalysis = services();
    withAnalysis.compute = AnalysisPipeline::computeAnswer;
    WorkspaceView view(*sample, std::move(withAnalysis));
    view.resize(1240, 760);
    view.show();
    // The section settings the pipeline asks for, with board plays on or off.
    const auto sectionsWith = [&](bool boardPlays) {
        runEventLoopTurns();
        AnalysisCatalog::SectionSettings settings =
            AnalysisSettingsReader(*defaults, SpotOverrideLayer::lookup(sample.get()))
                .sectionSettings(sample->analyzer()->concreteBoard());
        settings.boardPlays = boardPlays;
        return AnalysisCatalog::sectionKeyMap(settings);
    };
    ASSERT_NE(sectionsWith(true), sectionsWith(false));
    EXPECT_EQ(view.pipelineHost().sectionKeyMap(), sectionsWith(true));

    auto* gear = view.findChild<SpotAnalysisGear*>(u"spot-analysis-gear"_s);
    ASSERT_NE(gear, nullptr);
    ASSERT_TRUE(gear->isVisible());
    QTest::mouseClick(gear, Qt::LeftButton);
    runEventLoopTurns();
    ASSERT_TRUE(gear->popup());
    auto* toggle = qobject_cast<MacToggle*>(gear->popup()->row("analysisBoardPlays")->control());
    ASSERT_NE(toggle, nullptr);
    sample->setHasUnwrittenEdit(false);
    QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->indicatorRect().center().toPoint());
    EXPECT_EQ(sample->analysisOverrides(), (SpotOverrides{{"analysisBoardPlays", "false"}}));
    EXPECT_TRUE(sample->hasUnwrittenEdit());
    EXPECT_EQ(view.pipelineHost().sectionKeyMap(), sectionsWith(false));
    EXPECT_EQ(defaults->boolean(u"analysisBoardPlays"_s), true);
}

namespace workspaceviewtest {

// Where a widget stands on the page.
QRect pageRectOf(const QWidget& widget, const WorkspaceView& view)
{
    return {widget.mapTo(&view, QPoint(0, 0)), widget.size()};
}

} // namespace workspaceviewtest

TEST_F(WorkspaceViewTest, TabWalksTheSampleSpotInThePagesOrderAndCtrlTabLeavesTheNotesAsTheyWere)
{
    ASSERT_TRUE(SampleSpot::seedIfNeeded(*store, *defaults, false, [this] {
        return SampleSpot::make(executor, {}, AnalyticsRecorder{}, RangeStore::openRaises());
    }));
    tabs->open(sampleSpotID);
    SpotSession* spot = tabs->activeSession();
    ASSERT_NE(spot, nullptr);
    auto view = show(*spot);
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    const QString notesBefore = spot->notes();

    const std::vector<QWidget*> stops = view->tabStops();
    ASSERT_GT(stops.size(), 10u);
    HandHeader& header = view->handHeader();
    ASSERT_TRUE(header.isAncestorOf(stops.front()));
    stops.front()->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> walked = {QApplication::focusWidget()};
    for (std::size_t step = 1; step < stops.size(); ++step) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        // Tab stays in the notes as a text editor's key: Ctrl+Tab leaves them.
        const bool inNotes = qobject_cast<BulletNotesEditor*>(focused) != nullptr;
        QTest::keyClick(focused, Qt::Key_Tab, inNotes ? Qt::ControlModifier : Qt::NoModifier);
        walked.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(walked, stops);
    EXPECT_EQ(spot->notes(), notesBefore);

    const auto indexOf = [&](const QWidget* widget) {
        return std::size_t(std::find(walked.begin(), walked.end(), widget) - walked.begin());
    };
    // The Hand header first, left to right, its villain's remove cross among it; then the grid
    // and its tools.
    const std::size_t gridAt = indexOf(&view->grid());
    ASSERT_LT(gridAt, walked.size());
    for (std::size_t at = 0; at < gridAt; ++at)
        EXPECT_TRUE(header.isAncestorOf(walked[at])) << at;
    const auto remove = std::find_if(walked.begin(), walked.begin() + std::ptrdiff_t(gridAt), [](QWidget* w) {
        return w->accessibleName() == u"Remove villain"_s;
    });
    EXPECT_NE(remove, walked.begin() + std::ptrdiff_t(gridAt));
    for (std::size_t at = 1; at < gridAt; ++at)
        EXPECT_LE(pageRectOf(*walked[at - 1], *view).left(), pageRectOf(*walked[at], *view).left()) << at;

    // Every block's controls follow one another, a block's from its top down; Equity's are
    // reached going forward, before the Notes.
    const auto* equity = qobject_cast<Block*>(view->blockColumns().block(u"blockEquityVisible"_s));
    const auto* notes = qobject_cast<Block*>(view->blockColumns().block(u"blockNotesVisible"_s));
    ASSERT_NE(equity, nullptr);
    ASSERT_NE(notes, nullptr);
    std::vector<std::size_t> equityStops;
    for (std::size_t at = 0; at < walked.size(); ++at)
        if (equity->isAncestorOf(walked[at]))
            equityStops.push_back(at);
    ASSERT_GE(equityStops.size(), 2u);
    EXPECT_EQ(equityStops.back() - equityStops.front() + 1, equityStops.size());
    for (std::size_t k = 1; k < equityStops.size(); ++k)
        EXPECT_LE(pageRectOf(*walked[equityStops[k - 1]], *view).top(),
                  pageRectOf(*walked[equityStops[k]], *view).bottom())
            << k;
    const auto notesEditor = std::find_if(walked.begin(), walked.end(), [&](QWidget* w) { return notes->isAncestorOf(w); });
    ASSERT_NE(notesEditor, walked.end());
    if (pageRectOf(*equity, *view).left() == pageRectOf(*notes, *view).left()) {
        EXPECT_LT(equityStops.back(), std::size_t(notesEditor - walked.begin()));
    }
    EXPECT_EQ((*notesEditor)->accessibleName(), u"Notes"_s);
}

TEST_F(WorkspaceViewTest, ByKeysAloneTheGridAddsAHandAndTheTurnSlotTakesAClubKing)
{
    ASSERT_TRUE(SampleSpot::seedIfNeeded(*store, *defaults, false, [this] {
        return SampleSpot::make(executor, {}, AnalyticsRecorder{}, RangeStore::openRaises());
    }));
    tabs->open(sampleSpotID);
    SpotSession* spot = tabs->activeSession();
    ASSERT_NE(spot, nullptr);
    auto view = show(*spot);
    auto* undo = new QAction(view.get());
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    undo->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(undo, &QAction::triggered, [&] { spot->undoManager().undo(); });
    view->addAction(undo);
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));

    MatrixView& grid = view->grid();
    MatrixModel& model = grid.model();
    // AKo sits below AA: the Down arrow reaches it.
    if (model.cellWeights(1, 0).weightedCount > 0)
        model.toggle(1, 0);
    const int before = model.composed().size();
    grid.setFocus(Qt::TabFocusReason);
    ASSERT_EQ(grid.currentCell(), 0);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.currentCell(), 13);
    EXPECT_EQ(grid.cellSpec(1, 0).label, u"AKo"_s);
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_EQ(model.composed().size(), before + 12);
    QTest::keyClick(&grid, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(model.composed().size(), before);
    // Shift+arrows select what they cross; the arrows stop at the grid's edge.
    QTest::keyClick(&grid, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(grid.cellSpec(1, 0).isSelected);
    EXPECT_TRUE(grid.cellSpec(1, 1).isSelected);
    QTest::keyClick(&grid, Qt::Key_Up);
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(grid.currentCell(), 1);
    model.clearSelection();

    // Tab from the grid goes on to the Turn slot; Return opens its picker, which has the keys.
    BoardSelectorView& board = boardEditorOf(*view);
    CardSlotChip* turn = board.chip(3);
    for (int tabs = 0; tabs < 40 && QApplication::focusWidget() != turn; ++tabs)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), turn);
    QTest::keyClick(turn, Qt::Key_Return);
    runEventLoopTurns();
    ASSERT_TRUE(board.pickerAnchor()->panel().isShown());
    CardPickerGrid* cards = board.picker()->grid();
    ASSERT_EQ(QApplication::focusWidget(), cards);
    const int clubKing = CardPickerGrid::indexOf(card("Kc"));
    for (int row = cards->currentIndex() / CardPickerGrid::columns; row < clubKing / CardPickerGrid::columns; ++row)
        QTest::keyClick(cards, Qt::Key_Down);
    while (cards->currentIndex() % CardPickerGrid::columns > clubKing % CardPickerGrid::columns)
        QTest::keyClick(cards, Qt::Key_Left);
    while (cards->currentIndex() % CardPickerGrid::columns < clubKing % CardPickerGrid::columns)
        QTest::keyClick(cards, Qt::Key_Right);
    ASSERT_EQ(cards->currentIndex(), clubKing);
    QTest::keyClick(cards, Qt::Key_Return);
    runEventLoopTurns();
    EXPECT_EQ(spot->boardSlots().cardStrings(), (BoardSlots::Strings{"As", "7d", "2c", "Kc", ""}));
}

// Run by the session test below, under Xvfb with a session bus of its own: a screen reader's
// client toggles a grid cell, types a range into the range field and sets it, hears an
// Analysis row's figures and finds no markup in any description of the page.
TEST_F(WorkspaceViewTest, DISABLED_AScreenReaderActsOnTheSpotPageAndHearsItsFigures)
{
    ASSERT_EQ(QGuiApplication::platformName(), u"xcb"_s);
    EXPECT_TRUE(corvane::test::askAccessibilityClient({u"enable"_s}).endsWith(u"enabled"_s));
    const auto sample = SampleSpot::make(executor, {}, AnalyticsRecorder{}, RangeStore::openRaises());
    tabs->setActiveID(sample->id());
    WorkspaceView::Services withAnalysis = services();
    withAnalysis.compute = AnalysisPipeline::computeAnswer;
    WorkspaceView view(*sample, std::move(withAnalysis));
    view.resize(1240, 760);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            wait.elapse();
            return AnalysisTotals(*sample).landed;
        },
        20000));
    runEventLoopTurns();
    const QString app = QCoreApplication::applicationName();

    MatrixView& grid = view.grid();
    MatrixModel& model = grid.model();
    if (model.cellWeights(1, 0).weightedCount > 0)
        model.toggle(1, 0);
    const QString ako = MatrixCellSpec::accessibleName(grid.cellSpec(1, 0));
    EXPECT_EQ(ako, u"AKo, not in range"_s);
    EXPECT_TRUE(corvane::test::askAccessibilityClient({u"act"_s, app, u"table cell"_s, ako, u"Toggle"_s}).startsWith(u"did"_s));
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.cellWeights(1, 0).weightedCount == 12; }, 5000));

    EXPECT_TRUE(corvane::test::askAccessibilityClient({u"settext"_s, app, u"text"_s, u"Range"_s, u"AA,KK"_s}).startsWith(u"set"_s));
    EXPECT_TRUE(corvane::test::askAccessibilityClient({u"press"_s, app, u"push button"_s, u"Set"_s}).startsWith(u"pressed"_s));
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.composed().size() == 12; }, 5000)) << model.composed().size();

    const auto* analysis = qobject_cast<Block*>(view.blockColumns().block(u"blockAnalysisVisible"_s));
    ASSERT_NE(analysis, nullptr);
    const StatsView* stats = analysis->findChild<StatsView*>();
    ASSERT_NE(stats, nullptr);
    ASSERT_FALSE(stats->currentLayout().rows.empty());
    const AnalysisRow::Spec& first = stats->currentLayout().rows.front().spec;
    // Qt's bridge gives a tree's items the table cell's role.
    const QString heard = corvane::test::askAccessibilityClient({u"named"_s, app, u"table cell"_s, first.name + u", "_s});
    EXPECT_TRUE(QRegularExpression(u"'.+, [0-9.]+%, [0-9.,]+ combos?( ·.*)?'$"_s).match(heard).hasMatch())
        << heard.toStdString();

    EXPECT_EQ(corvane::test::askAccessibilityClient({u"markup"_s, app}), u"no markup"_s);
}

TEST(SpotPageAccessibilitySession, AScreenReaderActsOnTheSpotPageAndHearsItsFigures)
{
    const QString xvfb = QStandardPaths::findExecutable(u"xvfb-run"_s);
    const QString runSession = QStandardPaths::findExecutable(u"dbus-run-session"_s);
    const QString launcher = QStandardPaths::findExecutable(
        u"at-spi-bus-launcher"_s, {u"/usr/libexec"_s, u"/usr/lib/at-spi2-core"_s, u"/usr/lib/at-spi2"_s});
    ASSERT_FALSE(xvfb.isEmpty()) << "xvfb-run is missing: scripts/setup.sh installs it";
    ASSERT_FALSE(runSession.isEmpty()) << "dbus-run-session is missing: scripts/setup.sh installs dbus-daemon";
    ASSERT_FALSE(launcher.isEmpty()) << "at-spi-bus-launcher is missing: scripts/setup.sh installs at-spi2-core";

    // A session bus that starts only the accessibility bus, from a service folder of the test's own.
    childtest::ChildFolders folders;
    QDir().mkpath(folders.path(u"services"_s));
    QFile service(folders.path(u"services/org.a11y.Bus.service"_s));
    ASSERT_TRUE(service.open(QIODevice::WriteOnly));
    service.write("[D-BUS Service]\nName=org.a11y.Bus\nExec=" + launcher.toUtf8() + "\n");
    service.close();
    QFile config(folders.path(u"session.conf"_s));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=)" + QDir::tempPath().toUtf8() + R"(</listen>
  <servicedir>)" + folders.path(u"services"_s).toUtf8() + R"(</servicedir>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)");
    config.close();

    QProcessEnvironment environment = folders.environment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environment.insert(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s, u"1"_s);
    QProcess session;
    session.setProcessEnvironment(environment);
    session.setProcessChannelMode(QProcess::MergedChannels);
    session.start(xvfb, {u"-a"_s, u"-s"_s, u"-screen 0 1440x960x24"_s, runSession, u"--config-file="_s + config.fileName(),
                         u"--"_s, childtest::selfPath(), u"--gtest_also_run_disabled_tests"_s,
                         u"--gtest_filter=WorkspaceViewTest.DISABLED_AScreenReaderActsOnTheSpotPageAndHearsItsFigures"_s});
    ASSERT_TRUE(session.waitForStarted(5000));
    ASSERT_TRUE(session.waitForFinished(180000));
    const QString output = QString::fromLocal8Bit(session.readAll());
    EXPECT_EQ(session.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test"_s)) << output.toStdString();
}

TEST_F(WorkspaceViewTest, RendersTheFocusRingOfEachPaintedStopInLightAndDarkAtTwoScales)
{
    const auto sample = SampleSpot::make(executor, {}, AnalyticsRecorder{}, RangeStore::openRaises());
    tabs->setActiveID(sample->id());
    QDir().mkpath(QStringLiteral(CORVANE_RENDER_DIR));
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        theme.setMode(mode);
        for (const double scale : {1.0, 1.5}) {
            QWidget window;
            WorkspaceView* view = pageAtScale(window, *sample, scale);
            const QSize size = window.size();
            window.show();
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            runEventLoopTurns();
            wait.elapse();
            runEventLoopTurns();
            const auto* analysis = qobject_cast<Block*>(view->blockColumns().block(u"blockAnalysisVisible"_s));
            const auto* nextCard = qobject_cast<Block*>(view->blockColumns().block(u"blockNextCardVisible"_s));
            ASSERT_NE(analysis, nullptr);
            ASSERT_NE(nextCard, nullptr);
            const std::vector<std::pair<QString, QWidget*>> stops = {
                {u"grid"_s, &view->grid()},
                {u"turn"_s, boardEditorOf(*view).chip(3)},
                {u"analysis"_s, analysis->findChild<StatsView*>()},
                {u"nextcard"_s, nextCard->findChild<NextCardView*>()},
            };
            for (const auto& [what, stop] : stops) {
                ASSERT_NE(stop, nullptr) << what.toStdString();
                stop->setFocus(Qt::TabFocusReason);
                QTest::keyClick(stop, what == u"turn"_s ? Qt::Key_Shift : Qt::Key_Down);
                runEventLoopTurns();
                EXPECT_TRUE(stop->hasFocus()) << what.toStdString();
                QImage image(size, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                view->render(&image);
                const QString name = u"workspace-focus-%1-%2-%3x.png"_s.arg(
                    what, mode == ThemeMode::light ? u"light"_s : u"dark"_s, QString::number(scale));
                EXPECT_TRUE(image.save(QStringLiteral(CORVANE_RENDER_DIR) + u'/' + name)) << name.toStdString();
            }
        }
    }
}
