/*
 * Builds the spots, services and pages that the workspace view tests share. A test opens a spot,
 * either a draft or a stored one with a hand attached, wraps it in a page made from services(),
 * and drives that page through its event loop. The services refer to members of the fixture, so a
 * page must be gone before the fixture is. Waiting and computing are fakes unless the analyzing
 * services are used, and those replace only the computing.
 */
#include "tests/Corvane/views/main/WorkspaceViewTestSupport.h"

#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Block.h"
#include "Corvane/components/poker/BoardSelectorView.h"
#include "Corvane/components/poker/CardSlotChip.h"
#include "Corvane/hands/SpotReplayStore.h"
#include "Corvane/spots/FilterRecompute.h"
#include "Corvane/spots/SampleSpot.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/views/main/WorkspaceBoardRow.h"
#include "CorvaneCore/preflop/RangeStore.h"
#include "CorvanePersistence/library/SpotReplay.h"

#include <QTest>

#include <gtest/gtest.h>

namespace corvane::workspaceviewtest {

using namespace corvane::test;

// GoogleTest finds this by its name and argument type and uses it in failure messages. The flags
// print as 0 or 1.
void PrintTo(const Calls& calls, std::ostream* out)
{
    *out << "{analyzed " << calls.analyzed << ", recomputed " << calls.recomputed << ", fed " << calls.fed
         << ", edited " << calls.edited << "}";
}

WeightedRange rangeOf(std::initializer_list<const char*> combos)
{
    WeightedRange range;
    // Naming a combination twice does no harm: the second call sets the same weight again.
    for (const char* text : combos)
        range.set(combo(text), 1.0);
    return range;
}

// The request is noted before the answer is looked at, so a cancelled dialog is recorded too. An
// answer reaches the callback before choose() returns. The cast is unchecked and requires the
// window to be a WorkspaceView.
void AnsweringChooser::choose(QWidget& window, const FileChoice& choice, Chosen chosen)
{
    (choice.mode == FileChoice::Mode::save ? saves : opens).push_back(static_cast<WorkspaceView*>(&window));
    choices.push_back(choice);
    if (!answer.isEmpty())
        chosen(answer);
}

WorkspaceViewTest::WorkspaceViewTest()
{
    // Called on the class, not on an object, so it clears state that would otherwise pass from one
    // test to the next.
    AnalysisPipeline::forgetLaunchRebind();
    tabs->setStore(store.get());
}

SpotSession& WorkspaceViewTest::newSpot(const std::vector<std::string>& board, int selected)
{
    SpotSession& spot = tabs->newSpot(SpotStartsWith::hero);
    spot.setVillainsPresent({true, true, false});
    // The three ranges share no card, so no seat blocks another. The board still can: on Ah 7d 2c
    // the Hero's AsAh is impossible and KsKh remains.
    spot.heroModel().applyRange(rangeOf({"AsAh", "KsKh"}));
    spot.seatModel(1)->applyRange(rangeOf({"QsQh", "JsJh"}));
    spot.seatModel(2)->applyRange(rangeOf({"TsTh", "9s9h"}));
    spot.boardSlots().setBoard(board);
    spot.setActiveCast(selected);
    return spot;
}

WorkspaceView::Services WorkspaceViewTest::services(Executor& runs)
{
    return WorkspaceView::Services{
        .tabs = *tabs,
        .spotStore = *store,
        .blocks = blocks,
        .defaults = *defaults,
        .executor = runs,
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

WorkspaceView::Services WorkspaceViewTest::analyzingServices()
{
    // The wait is still the fake one, so an analysis starts only after the test calls
    // wait.elapse().
    WorkspaceView::Services withAnalysis = services();
    withAnalysis.compute = AnalysisPipeline::computeAnswer;
    return withAnalysis;
}

bool WorkspaceViewTest::seedSample()
{
    return SampleSpot::seedIfNeeded(*store, *defaults, false, [this] {
        return SampleSpot::make(executor, {}, AnalyticsRecorder{}, RangeStore::openRaises());
    });
}

std::unique_ptr<SpotSession> WorkspaceViewTest::sampleInFront()
{
    // The caller must keep the returned pointer for as long as a page shows the spot, since the
    // tabs receive only its id.
    auto sample = SampleSpot::make(executor, {}, AnalyticsRecorder{}, RangeStore::openRaises());
    tabs->setActiveID(sample->id());
    return sample;
}

SpotSession& WorkspaceViewTest::openHeadsUpHand()
{
    const auto stored = storedSpot("River");
    SpotReplayStore::Plan plan;
    // Players only, with no streets, so the hand has seats and stacks but no action.
    plan.players = {{"Bob", 4, "BB", 5000, true, {}, {}}, {"Cy", 7, "BTN", 5000, false, {}, {}}};
    SpotReplayStore::attach(plan, *stored, *store, true);
    store->refresh();
    tabs->openInNewTab(stored->id());
    return *tabs->activeSession();
}

std::unique_ptr<WorkspaceView> WorkspaceViewTest::show(SpotSession& spot)
{
    // The page has no parent and no WorkspaceContext of its own, and the caller owns it.
    auto view = std::make_unique<WorkspaceView>(spot, services());
    view->resize(1240, 760);
    view->show();
    runEventLoopTurns();
    return view;
}

WorkspaceView* WorkspaceViewTest::pageAtScale(QWidget& window, SpotSession& spot, double scale)
{
    // The scale is set before the view is built, and the window owns both objects. At 1.5 the page
    // is 1860 x 1140. The caller still has to show the window.
    auto* context = new WorkspaceContext(&window);
    context->setScale(scale);
    auto* view = new WorkspaceView(spot, analyzingServices(), &window);
    const QSize size(int(1240 * scale), int(760 * scale));
    window.resize(size);
    view->resize(size);
    return view;
}

Calls WorkspaceViewTest::callsOf(WorkspaceView& view, const std::function<void()>& action)
{
    SpotSession& spot = view.session();
    // Work left from earlier steps runs out first, so that it is not counted as the action's. The
    // flag and the two counters are then taken as the starting point.
    runEventLoopTurns();
    spot.setHasUnwrittenEdit(false);
    const std::uint64_t round = view.pipeline().analysisRound();
    const std::uint64_t generation = view.pipeline().filterRecompute().generation();
    // Inputs the spot cannot have: only a feed brings the spot's own.
    EquityCalcInputs stale = spot.equityInputs();
    // XOR flips the 2d, so the inputs differ from the spot's whether or not that card was dead
    // already.
    stale.dead ^= card("2d").mask();
    spot.liveEquity().request(stale);
    action();
    runEventLoopTurns();
    return {view.pipeline().analysisRound() != round, view.pipeline().filterRecompute().generation() != generation,
            spot.liveEquity().inputs() == spot.equityInputs(), spot.hasUnwrittenEdit()};
}

void WorkspaceViewTest::post(Command command)
{
    bus.post(command);
    runEventLoopTurns();
}

BoardSelectorView& boardEditorOf(const WorkspaceView& view)
{
    // The Board row is taken to be the first block card.
    const QList<Block*> cards = view.blockCards();
    EXPECT_FALSE(cards.isEmpty());
    BoardSelectorView* editor = cards.isEmpty() ? nullptr : WorkspaceBoardRow::selector(*cards[0]);
    EXPECT_NE(editor, nullptr);
    return *editor;
}

void clickBoardChip(CardSlotChip& chip)
{
    // Aims at the middle of the drawn card, which need not be the middle of the widget.
    QTest::mouseClick(&chip, Qt::LeftButton, {}, chip.cardRect().center().toPoint());
    // The popover places its card on the next turn of the event loop.
    runEventLoopTurns();
}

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
    // The cursor stays on the flop although the streets reach the river, so the hand holds cards
    // beyond the street in view.
    plan.cursorStreet = HHStreet::flop;
    plan.cursorAction = 3;
    SpotReplayStore::attach(plan, stored, store, true);
    store.refresh();
    tabs.openInNewTab(stored.id());
    return *tabs.activeSession();
}

} // namespace corvane::workspaceviewtest
