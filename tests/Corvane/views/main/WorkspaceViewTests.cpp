#include "Corvane/views/main/WorkspaceView.h"

#include "Corvane/analysis/BlockVisibility.h"
#include "Corvane/analysis/WorkspaceBlocks.h"
#include "Corvane/app/CommandBus.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Block.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/equity/EquityRuns.h"
#include "Corvane/hands/SpotReplayStore.h"
#include "Corvane/onboarding/OnboardingTour.h"
#include "Corvane/ranges/StrengthGroupsState.h"
#include "Corvane/spots/FilterRecompute.h"
#include "Corvane/spots/SampleSpot.h"
#include "Corvane/spots/SpotAnalysisTree.h"
#include "Corvane/spots/TabManager.h"
#include "Corvane/analysis/AnalysisTotals.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/views/analysis/BulletNotesEditor.h"
#include "Corvane/views/analysis/CustomizePanelView.h"
#include "Corvane/views/analysis/NotesBlockView.h"
#include "Corvane/views/equity/EquityView.h"
#include "Corvane/views/equity/NextCardView.h"
#include "Corvane/views/main/BlockColumnsView.h"
#include "Corvane/views/main/ActionStripView.h"
#include "Corvane/views/main/LiveResizePicture.h"
#include "Corvane/platform/FileChooser.h"
#include "Corvane/ranges/RangeFile.h"
#include "Corvane/spots/SpotSessionRangeFile.h"
#include "CorvanePersistence/rangefiles/CrangeFileDocument.h"
#include "Corvane/views/main/WorkspaceRangeColumn.h"
#include "Corvane/views/main/WorkspaceBlockCards.h"
#include "Corvane/views/main/WorkspaceStandIns.h"
#include "Corvane/views/ranges/MatrixView.h"
#include "Corvane/spots/SampleSpot.h"
#include "CorvaneCore/preflop/RangeStore.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvaneCore/preflop/RangeStore.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "tests/Corvane/hands/StripHand.h"
#include "tests/Corvane/spots/PipelineTestSupport.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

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

TEST_F(WorkspaceViewTest, SelectAllIsOneUndoStepAndTheRangeColumnShowsIt)
{
    SpotSession& spot = newSpot({}, 1);
    const auto view = show(spot);
    const WeightedRange before = spot.seatModel(1)->weighted();

    post(Command::selectAll);
    EXPECT_DOUBLE_EQ(spot.seatModel(1)->totalWeight(), 1326);
    EXPECT_EQ(spot.undoManager().undoActionName(), u"Select All"_s);
    EXPECT_EQ(view->rangeColumn().range().text(), RangeField::rangeString(spot.seatModel(1)->composed()));
    EXPECT_EQ(view->rangeColumn().count().text(), spot.liveComboCountLine(1));

    spot.undoManager().undo();
    runEventLoopTurns();
    EXPECT_EQ(spot.seatModel(1)->weighted(), before);
    EXPECT_EQ(view->rangeColumn().range().text(), RangeField::rangeString(before));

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
        std::optional<OnboardingTour::Target> step;
        bool inFront;
        bool tourEnds;
        bool selectionKept;
    };
    const Case cases[] = {
        {"no tour", std::nullopt, true, false, false},
        {"the tour shows the grid", OnboardingTour::Target::grid, true, true, true},
        {"the tour shows the Analysis", OnboardingTour::Target::analysis, true, false, false},
        {"the page is not in front", OnboardingTour::Target::grid, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpotSession& spot = newSpot();
        const auto view = show(spot);
        if (c.step)
            tour.show(OnboardingTour::Phase::guided, OnboardingTour::Step{*c.step}, spot.id(), true);
        else
            tour.end();
        if (!c.inFront)
            tabs->setActiveID(std::nullopt);
        spot.heroModel().toggleSelection(2, 2);
        QTest::keyClick(view.get(), Qt::Key_Escape);
        EXPECT_EQ(tour.isRunning(), c.step.has_value() && !c.tourEnds);
        EXPECT_EQ(spot.heroModel().selectedCells().empty(), !c.selectionKept);
    }
}

TEST_F(WorkspaceViewTest, SeesTheTourOnlyInItsOwnTabInFront)
{
    SpotSession& spot = newSpot();
    const auto view = show(spot);
    EXPECT_EQ(view->tour(), nullptr);
    tour.show(OnboardingTour::Phase::guided, OnboardingTour::Step{OnboardingTour::Target::grid}, spot.id(), true);
    EXPECT_EQ(view->tour(), &tour);
    tabs->setActiveID(std::nullopt);
    EXPECT_EQ(view->tour(), nullptr);
    tabs->setActiveID(spot.id());
    tour.show(OnboardingTour::Phase::guided, OnboardingTour::Step{OnboardingTour::Target::grid}, Uuid::random(), true);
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
    for (const WorkspaceSeatChip* chip : view->castRow().chips())
        names.push_back(chip->accessibleName());
    EXPECT_EQ(names, (std::vector<QString>{u"Hero · BB"_s, u"Villain 1 · BTN"_s, u"Villain 3"_s}));
    EXPECT_EQ(view->castRow().height(), 52);
    EXPECT_TRUE(view->castRow().chips()[0]->isChecked());

    QTest::mouseClick(view->castRow().chips()[2], Qt::LeftButton);
    runEventLoopTurns();
    EXPECT_EQ(spot.activeCast(), 3);
    EXPECT_TRUE(view->castRow().chips()[2]->isChecked());
    EXPECT_FALSE(view->castRow().chips()[0]->isChecked());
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
    EXPECT_EQ(view->blockCards()[0]->content()->accessibleName(), u"A♥ 7♦ 2♣"_s);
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
    EXPECT_EQ(shown->castRow().height(), 62);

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
            auto* context = new WorkspaceContext(&window);
            context->setScale(scale);
            WorkspaceView::Services withAnalysis = services();
            withAnalysis.compute = AnalysisPipeline::computeAnswer;
            auto* view = new WorkspaceView(spot, std::move(withAnalysis), &window);
            const QSize size(int(1240 * scale), int(760 * scale));
            window.resize(size);
            view->resize(size);
            window.show();
            runEventLoopTurns();
            wait.elapse();
            runEventLoopTurns();
            EXPECT_EQ(view->castRow().height(), int(std::lround(52 * scale)));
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
    const auto* next = nextBlock->content()->findChild<NextCardView*>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->inputs().names, view->castLabels());
    EXPECT_EQ(next->inputs().villainColor(3), Palette::villain3);
    EXPECT_EQ(next->inputs().villainColor(4), Palette::accent);
    const std::uint64_t round = spot.liveEquity().round();
    next->inputs().onPickVillain(2);
    EXPECT_EQ(spot.liveEquity().nextCardVillain(), 2);
    EXPECT_GT(spot.liveEquity().round(), round);
    next->inputs().onDeal(card("Kd"));
    EXPECT_EQ(spot.boardSlots().cardStrings()[3], "Kd");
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
        EXPECT_NEAR(column.toolsCard().height(), 100 * ws, 1);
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
    const WorkspaceRangeToolsCard::Actions& tools = view->rangeColumn().toolsCard().actions();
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
    EXPECT_EQ(view->rangeColumn().range().text(), villain);
}

} // namespace workspaceviewtest
