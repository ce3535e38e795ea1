/*
 * Tests the block that shows a spot's played hand as text rows, as a felt table with a step rail
 * or as short lines, and the replay cursor these three share. A small fixture stores a hand as a
 * spot's replay, calls the static cursor setter and reads the result back from the store and from
 * the session's board. The widget fixture puts a real block in a shown window, drives it with
 * mouse and key events, and feeds it content from the store or from the test. Later tests write
 * pictures, run autoplay on a hand-moved clock and measure what idle blocks cost.
 */
#include "Corvane/app/AppSettings.h"
#include "Corvane/app/CommandBus.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/FocusRing.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/SegmentedControl.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/Toast.h"
#include "Corvane/components/poker/CardGridPicker.h"
#include "Corvane/components/poker/CardPickerGrid.h"
#include "Corvane/hands/SpotPlayedHand.h"
#include "Corvane/hands/TournamentSummaries.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/updates/AnalyticsRecorder.h"
#include "Corvane/views/analysis/BlockCard.h"
#include "Corvane/views/hands/AliasRenamePopoverView.h"
#include "Corvane/views/hands/HandBlockRows.h"
#include "Corvane/views/hands/HandBlockView.h"
#include "Corvane/views/hands/HandCardPickerView.h"
#include "Corvane/views/hands/HandFeltV4View.h"
#include "Corvane/views/hands/HandRailView.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvanePersistence/handhistory/ParsedTournamentSummary.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "CorvanePersistence/library/TournamentSummary.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/Corvane/support/IdleWork.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"
#include "tests/Corvane/views/hands/ManualRailClock.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGraphicsOpacityEffect>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace corvane;
using Plan = SpotReplayStore::Plan;
using namespace Qt::StringLiterals;

namespace handblockviewtest {

using Cursor = std::pair<std::string, std::int64_t>;
using Board = std::vector<std::string>;

// A hand of two actions preflop, none on the flop (all in) and one on the turn, ending there.
Plan allInHand()
{
    // A street lists the whole board known on it, not just the newly dealt cards, and the pot
    // before its first action: two calls of 100 make the 200. Counted through all streets the
    // actions are 0 and 1 preflop and 2 on the turn, the numbers the cursor cases expect.
    Plan plan;
    const SpotReplayStore::ActionPlan act{"p1", ReplayVerb::call, 100, false};
    plan.streets = {
        {HHStreet::preflop, {}, 0, {act, act}},
        {HHStreet::flop, {"Ah", "7d", "2c"}, 200, {}},
        {HHStreet::turn, {"Ah", "7d", "2c", "Ks"}, 200, {act}},
    };
    return plan;
}

// A stored spot with the hand as its replay, open in a session of its own.
class HandBlockViewTest : public spotstoretest::SpotStoreTest {
protected:
    // The replay is attached before the session opens the spot, so the session never holds this
    // spot without its hand. Widget tests later attach another hand over this one in SetUp.
    HandBlockViewTest()
    {
        stored = storedSpot("River");
        SpotReplayStore::attach(allInHand(), *stored, *store, true);
        session.setSpotID(stored->id());
    }

    // Reads the cursor back from the store's model and not from the session, so a test sees what
    // was really stored. The pair is the raw street and the flat action index; a cleared cursor
    // reads as an empty street and -1. The replay is used unchecked, which holds because the
    // constructor attached one.
    Cursor cursor() const
    {
        const auto replay = store->spotModel(stored->id())->replay();
        return {replay->cursorStreetRaw(), replay->cursorAction()};
    }

    // Declared before the session because members are built in this order and the session is
    // handed the executor.
    InlineExecutor executor;
    std::shared_ptr<SpotModel> stored;
    SpotSession session{executor, EquityLiveModel::Compute{}, AnalyticsRecorder{}};
};

// Runs both overloads of the setter, by street and by flat action index, through one table. A case
// checks two effects of one call: the stored pair and the board put into the session.
TEST_F(HandBlockViewTest, TheCursorStoresTheStreetAndActionAndTheBoardKnownThere)
{
    const Board turn = {"Ah", "7d", "2c", "Ks"};
    struct Case {
        const char* name;
        std::function<void(SpotSession&, PlayedHandStore&)> set;
        Cursor stored;
        Board board;
    };
    const Plan plan = allInHand();
    // Wraps the street overload so that a case can hold it as a plain function. The street is
    // captured by value, since the parameter is gone when the case runs; the plan is captured by
    // reference and outlives the cases.
    const auto street = [&plan](std::optional<HHStreet> s) {
        return
            [&plan, s](SpotSession& spot, PlayedHandStore& to) { HandBlockView::setReplayCursor(s, plan, spot, to); };
    };
    const auto action = [&plan](std::optional<std::int64_t> index) {
        return [&plan, index](SpotSession& spot, PlayedHandStore& to) {
            HandBlockView::setReplayCursor(index, plan, spot, to);
        };
    };
    // A street without actions takes the last action before it: the flop of this hand has none, so
    // it stores index 1 from preflop. The river is missing from the plan altogether, yet its name
    // is stored, with the last index 2 and the turn's four cards. Valid indices are 0 to 2, so 3
    // and -1 both clear the cursor, and a cleared cursor shows the board as it stood at the end.
    const Case cases[] = {
        {"the flop of an all-in hand: the last preflop action",
         street(HHStreet::flop),
         {"flop", 1},
         {"Ah", "7d", "2c"}},
        {"the river of a hand ended on the turn: its last action, the whole board",
         street(HHStreet::river),
         {"river", 2},
         turn},
        {"no street clears the cursor", street(std::nullopt), {"", -1}, turn},
        {"action 0: preflop, no board", action(0), {"preflop", 0}, {}},
        {"the turn's action", action(2), {"turn", 2}, turn},
        {"one past the last action clears the cursor", action(3), {"", -1}, turn},
        {"a negative index clears the cursor", action(-1), {"", -1}, turn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three queens that occur nowhere in the hand, so that a setter leaving the board alone
        // would fail even where two neighbouring cases expect the same cards.
        session.boardSlots().setBoard({"Qs", "Qd", "Qc"});
        c.set(session, *store);
        EXPECT_EQ(cursor(), c.stored);
        // The session reports five slots whatever the street, so the expected board is padded with
        // empty strings: the flop becomes three cards and two blanks.
        Board shown = c.board;
        shown.resize(5);
        EXPECT_EQ(session.boardSlots().cardStrings(), shown);
    }
}

// Separates the two effects of a move. Repeating the cursor must cost no save but still put the
// hand's board back, and a session without a stored spot must be left as it is.
TEST_F(HandBlockViewTest, TheSameCursorAgainIsNotSavedAndAnUnstoredSpotKeepsItsBoard)
{
    const Plan plan = allInHand();
    HandBlockView::setReplayCursor(std::optional(HHStreet::turn), plan, session, *store);
    const int saved = saves;
    session.boardSlots().setBoard({"Qs", "Qd", "Qc"});
    HandBlockView::setReplayCursor(std::optional(HHStreet::turn), plan, session, *store);
    EXPECT_EQ(saves, saved);
    EXPECT_EQ(session.boardSlots().cardStrings()[3], "Ks");

    // This session never gets a spot ID, so there is no replay to hold a cursor. The queens must
    // stay and the save count must not move.
    SpotSession unstored{executor, EquityLiveModel::Compute{}, AnalyticsRecorder{}};
    unstored.boardSlots().setBoard({"Qs", "Qd", "Qc"});
    HandBlockView::setReplayCursor(std::optional(HHStreet::turn), plan, unstored, *store);
    EXPECT_EQ(unstored.boardSlots().cardStrings()[0], "Qs");
    EXPECT_EQ(saves, saved);
}

// Moving through a replay changes the board but is navigation, not editing. It must therefore
// leave nothing to undo and call neither of the two manual-edit callbacks, though the same board
// slots are written. The cursor is checked as well, so the zero counts cannot come from moves that
// did nothing.
TEST_F(HandBlockViewTest, AMoveIsNoUndoStepAndNoManualEdit)
{
    const Plan plan = allInHand();
    int edits = 0;
    int applied = 0;
    session.boardSlots().setOnManualEdit([&edits] { ++edits; });
    session.boardSlots().setOnManualEditApplied([&applied](const BoardSlots::Strings&) { ++applied; });
    HandBlockView::setReplayCursor(std::optional(HHStreet::flop), plan, session, *store);
    HandBlockView::setReplayCursor(std::optional<std::int64_t>(2), plan, session, *store);
    EXPECT_EQ(cursor(), (Cursor{"turn", 2}));
    EXPECT_FALSE(session.undoManager().canUndo());
    EXPECT_EQ(edits, 0);
    EXPECT_EQ(applied, 0);
}

// Guards against a reader of the hand being told twice about one move, which would make everything
// that listens to it refresh twice.
TEST_F(HandBlockViewTest, OneCursorSaveMakesTheReaderPublishOnce)
{
    const Plan plan = allInHand();
    SpotPlayedHand reader;
    int published = 0;
    // Connected before attach, so the expected single publish covers attaching too: an
    // announcement from attach would be counted along with the one for the move.
    QObject::connect(&reader, &SpotPlayedHand::aboutToChange, [&published] { ++published; });
    ASSERT_TRUE(reader.attach(session, *store));
    const int saved = saves;

    HandBlockView::setReplayCursor(std::optional(HHStreet::flop), plan, session, *store);
    // Delivers queued events now, so that a publish posted for later is counted before the checks
    // rather than after the test.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(saves, saved + 1);
    EXPECT_EQ(published, 1);
    ASSERT_TRUE(reader.held());
    EXPECT_EQ(reader.held()->cursor, HHStreet::flop);

    // The same cursor again sets the board but changes nothing the hand shows.
    HandBlockView::setReplayCursor(std::optional(HHStreet::flop), plan, session, *store);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(published, 1);
}

// Blinds 50/100, two players; the Hero in the button raises, the big blind calls, checks the
// flop and turn through and folds the river to a bet. Flat indices: posts 0 and 1.
Plan riverHand()
{
    using Act = SpotReplayStore::ActionPlan;
    // The flat indices run on through the streets: preflop 0 to 3, flop 4 to 6, none on the turn,
    // river 7 to 9. Hence a click on the flop is expected to store 6, its last action.
    Plan plan;
    // Figures shown in bb are chips divided by this: the flop pot of 600 reads as 6 bb and the
    // turn pot of 1400 as 14 bb.
    plan.bigBlindChips = 100;
    plan.smallBlindChips = 50;
    plan.tournamentNumber = "4711";
    plan.players = {{"hero", 1, "SB", 10000, true, {"Ah", "Kd"}, {}}, {"villain", 2, "BB", 8000, false, {}, {}}};
    // The raise gives the total put in, the call just the chips added: 300 from the hero and 100 +
    // 200 from the villain make the flop pot of 600. The flop bet and call of 400 then bring it to
    // 1400. The river card is "?", an unknown card that still takes its place as the fifth of the
    // board.
    plan.streets = {
        {HHStreet::preflop,
         {},
         0,
         {Act{"hero", ReplayVerb::post, 50, false}, Act{"villain", ReplayVerb::post, 100, false},
          Act{"hero", ReplayVerb::raise, 300, false}, Act{"villain", ReplayVerb::call, 200, false}}},
        {HHStreet::flop,
         {"Ah", "7d", "2c"},
         600,
         {Act{"villain", ReplayVerb::check, 0, false}, Act{"hero", ReplayVerb::bet, 400, false},
          Act{"villain", ReplayVerb::call, 400, false}}},
        {HHStreet::turn, {"Ah", "7d", "2c", "Ks"}, 1400, {}},
        {HHStreet::river,
         {"Ah", "7d", "2c", "Ks", "?"},
         1400,
         {Act{"villain", ReplayVerb::check, 0, false}, Act{"hero", ReplayVerb::bet, 700, false},
          Act{"villain", ReplayVerb::fold, 0, false}}},
    };
    // The winner takes the 1400 that was matched; the last bet of 700 was not called and is not
    // part of it.
    plan.winners = {{"hero", 1400}};
    return plan;
}

// A Hand block in a window of its own over the stored river hand, whose content is read from
// the store at every refresh unless a test puts its own in its place.
class HandBlockWidgetTest : public HandBlockViewTest {
protected:
    // The block is built after the river hand is attached, because it asks for its content through
    // the function given to it in makeView. The window is shown and the events are processed so
    // that rows have their sizes before a test clicks at positions inside them.
    void SetUp() override
    {
        HandBlockViewTest::SetUp();
        SpotReplayStore::attach(riverHand(), *stored, *store, true);
        window = std::make_unique<QWidget>();
        context = new WorkspaceContext(window.get());
        view = makeView();
        window->resize(520, 900);
        view->setGeometry(0, 0, 520, 900);
        window->show();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        // The block and the workspace context are children of the window and go with it. This has
        // to come before the base TearDown, since the block was handed the session and the store
        // and must not outlive them.
        window.reset();
        HandBlockViewTest::TearDown();
    }

    // Makes a further block over the same store, preferences and command bus, which is how tests
    // compare two blocks. The window owns it, so a test need not delete it. It is neither placed
    // nor shown here.
    HandBlockView* makeView()
    {
        return new HandBlockView({session, *store, *defaults, bus, settings,
                                  [this]() -> std::optional<HandBlockContent> {
                                      // The order decides which source wins: no hand at all, then
                                      // content put in by a test, then the hand as stored at this
                                      // moment. Since the store is read at every call, a stored
                                      // change shows after a refresh.
                                      if (noHand)
                                          return std::nullopt;
                                      if (replaced)
                                          return replaced;
                                      return HandBlockContent::make(*store->spotModel(stored->id()), *store);
                                  }},
                                 theme, window.get());
    }

    // Gives a copy for a test to alter and pass to show. It is dereferenced unchecked, so it needs
    // a spot whose replay makes valid content.
    HandBlockContent storedContent() const { return *HandBlockContent::make(*store->spotModel(stored->id()), *store); }

    // Replaces what the block reads and refreshes it. The replacement stays for the rest of the
    // test, so later changes in the store no longer reach the block. Rows are fetched again by the
    // tests after this call rather than kept.
    void show(std::optional<HandBlockContent> content)
    {
        replaced = std::move(content);
        view->refresh();
        QApplication::processEvents();
    }

    // Clicks in the widget's own coordinates; a negative x, the default, stands for the centre.
    // Events are processed afterwards so that queued refreshes have run when the caller checks.
    static void click(QWidget* widget, QPointF at = {-1, -1})
    {
        // A failed assertion leaves just this helper, not the calling test, which goes on with its
        // next line.
        ASSERT_TRUE(widget);
        const QPoint point = at.x() < 0 ? widget->rect().center() : at.toPoint();
        QTest::mouseClick(widget, Qt::LeftButton, {}, point);
        QApplication::processEvents();
    }

    void chooseMode(int segment) { chooseMode(*view, segment); }
    // Chooses a mode by a real click on the middle of a segment: 0 is text, 1 table, 2 line. Going
    // through the control, and not through a setter, also exercises storing the choice.
    void chooseMode(HandBlockView& block, int segment)
    {
        SegmentedControl* control = block.modeControl();
        const QPoint at = control->segmentRects()[std::size_t(segment)].center().toPoint();
        // QTest sends the event straight to the widget it is given, without looking for a child
        // under the point. So the child there, if there is one, is found first and the point is
        // converted to its coordinates.
        QWidget* target = control->childAt(at) ? control->childAt(at) : control;
        click(target, target->mapFrom(control, at));
    }

    // Finds a text row by its title as built from the hand, or gives null when no row has it.
    // Tests call it again after a click or refresh instead of holding on to the pointer.
    HandStreetRowView* textRow(const std::string& title) const
    {
        for (HandStreetRowView* row : view->textRows())
            if (row->inputs().row.title == title)
                return row;
        return nullptr;
    }

    // The order of these members matters: the preferences are opened from the file and the
    // settings refer to the preferences, so each has to exist before the next is built and is
    // destroyed after it.
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults = file.open();
    AppSettings settings{*defaults, AppSettings::AppearanceSetter{}};
    Theme theme{ThemeMode::light};
    CommandBus bus;
    // While empty, the block reads the stored hand. The function given in makeView reads this and
    // noHand through the fixture, so setting either takes effect at the next refresh.
    std::optional<HandBlockContent> replaced;
    bool noHand = false;
    std::unique_ptr<QWidget> window;
    WorkspaceContext* context = nullptr;
    HandBlockView* view = nullptr;
};

// The mode is a preference read when a block is made, not a state that open blocks share. The test
// also ties the buttons to the mode: text and table copy the text, line copies the compact form,
// and expanding is offered in the table alone.
TEST_F(HandBlockWidgetTest, TheChosenModeIsStoredForBlocksMadeLaterAndNamesTheButtons)
{
    EXPECT_EQ(view->modeControl()->spec().name, u"View"_s);
    EXPECT_EQ(view->modeControl()->spec().titles, (QStringList{u"text"_s, u"table"_s, u"line"_s}));
    EXPECT_EQ(view->copyButton()->spec().title, u"copy text"_s);
    // Visibility is asked relative to the block, so the answer depends on the button and what lies
    // between them, not on whether the window is on screen.
    EXPECT_FALSE(view->expandButton()->isVisibleTo(view));

    chooseMode(1);
    EXPECT_EQ(defaults->string(handBlockViewModeKey), u"table"_s);
    EXPECT_TRUE(view->expandButton()->isVisibleTo(view));
    EXPECT_EQ(view->expandButton()->spec().title, u"Expand ↗"_s);
    EXPECT_EQ(view->copyButton()->spec().title, u"copy text"_s);
    int expands = 0;
    // The block only sends the command; opening the large table is left to whoever listens, here a
    // counter.
    bus.listen(Command::openHandTableLarge, view, [&expands] { ++expands; });
    click(view->expandButton());
    EXPECT_EQ(expands, 1);

    // Made after the table was chosen, so it starts in that mode without a click of its own.
    HandBlockView* later = makeView();
    EXPECT_EQ(later->mode(), HandBlockViewMode::table);
    chooseMode(2);
    EXPECT_EQ(view->copyButton()->spec().title, u"copy compact"_s);
    EXPECT_FALSE(view->expandButton()->isVisibleTo(view));
    // The block that was open keeps its own mode.
    EXPECT_EQ(later->mode(), HandBlockViewMode::table);
}

// Follows the link between rail and cursor in both directions. The rail moves by single steps, the
// cursor by streets, so a step stores something only when it enters another street, and a change
// of mode must not throw the finer position away.
TEST_F(HandBlockWidgetTest, TheTableModeReplaysOnTheFeltAndCrossingAStreetMovesTheCursor)
{
    chooseMode(1);
    HandFeltV4View* felt = view->felt();
    HandRailView* rail = view->railView();
    ASSERT_NE(felt, nullptr);
    ASSERT_NE(rail, nullptr);
    ASSERT_TRUE(felt->isVisibleTo(view));
    ASSERT_TRUE(rail->isVisibleTo(view));
    EXPECT_EQ(felt->accessibleName(), u"Felt table"_s);
    EXPECT_EQ(felt->width(), view->width());
    EXPECT_GE(rail->geometry().top(), felt->geometry().bottom());
    const HandBlockContent content = storedContent();
    // The steps are computed here from the same stored content, so the felt can be compared with
    // what the rail's own functions give for an index instead of with figures written out by hand.
    const std::vector<HandRail::Step> steps =
        HandRail::steps(content.plan, content.rows, content.aliases, content.aliasSource);
    const auto atStep = [&](std::size_t index) {
        return HandRail::feltState(content.plan, content.rows, steps, std::int64_t(index), content.aliases,
                                   content.aliasSource);
    };
    // No cursor: the rail stands at the end of the hand.
    EXPECT_EQ(view->rail().index, steps.size() - 1);
    EXPECT_EQ(felt->state(), atStep(steps.size() - 1));

    // The index of the first deal, which is the flop's. Steps before it belong to preflop, and
    // moving onto it is the moment the cursor must change.
    const auto flopDeal =
        std::size_t(std::find_if(steps.begin(), steps.end(),
                                 [](const HandRail::Step& step) { return step.kind == HandRail::Kind::deal; }) -
                    steps.begin());
    click(rail->button(0));
    ASSERT_EQ(view->rail().index, 0u);
    const int savesBefore = saves;
    // Starting from step 0, flopDeal - 1 presses end on the last preflop step; one more would
    // already deal the flop.
    for (std::size_t k = 1; k < flopDeal; ++k)
        QTest::keyClick(rail, Qt::Key_Right);
    EXPECT_EQ(view->rail().index, flopDeal - 1);
    const Cursor preflop = cursor();
    EXPECT_EQ(preflop.first, "preflop");
    // Onto the flop's deal: the cursor follows and the felt shows the flop; the rail keeps the
    // keyboard through the content change its own move caused.
    rail->setFocus();
    ASSERT_EQ(window->focusWidget(), rail);
    QTest::keyClick(rail, Qt::Key_Right);
    EXPECT_EQ(cursor().first, "flop");
    EXPECT_EQ(window->focusWidget(), rail);
    EXPECT_EQ(view->rail().index, flopDeal);
    EXPECT_EQ(felt->state(), atStep(flopDeal));
    EXPECT_EQ(felt->state().board.size(), 3u);
    EXPECT_EQ(view->felt(), felt);
    // Within the flop nothing more is stored.
    const int flopSaves = saves;
    // One step further is the first action on the flop: the rail advances by one while the save
    // count stands still.
    QTest::keyClick(rail, Qt::Key_Right);
    EXPECT_EQ(saves, flopSaves);
    EXPECT_EQ(view->rail().index, flopDeal + 1);
    EXPECT_GT(flopSaves, savesBefore);

    // Text mode marks the flop; back in table mode the rail has kept its step.
    chooseMode(0);
    ASSERT_TRUE(textRow("FLOP"));
    EXPECT_EQ(textRow("FLOP")->inputs().relation, HandBlockRows::Relation::current);
    chooseMode(1);
    EXPECT_EQ(view->rail().index, flopDeal + 1);

    // The end of the hand stores no street.
    click(rail->button(4));
    EXPECT_EQ(cursor(), (Cursor{"", -1}));
}

// What is copied depends on the mode: full text in text mode, a single line in line mode. The
// toast's generation goes up with each copy, so a second "Copied" counts as a new toast though its
// message is the same.
TEST_F(HandBlockWidgetTest, CopyPutsTheModesTextOnTheClipboardAndShowsCopiedEachTime)
{
    const HandBlockContent content = storedContent();
    click(view->copyButton());
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), HandBlockDisplay::plainText(content.rows));
    ASSERT_TRUE(view->toast().current);
    EXPECT_EQ(view->toast().current->message, u"Copied"_s);
    EXPECT_TRUE(view->toast().current->happened);
    EXPECT_EQ(view->toast().generation, 1);
    ASSERT_TRUE(view->toastHost()->toast());

    chooseMode(2);
    click(view->copyButton());
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), HandBlockDisplay::oneLineText(content.rows));
    EXPECT_EQ(view->toast().generation, 2);
    EXPECT_TRUE(view->toastHost()->toast());

    // Without a hand nothing is copied.
    QGuiApplication::clipboard()->setText(u"kept"_s);
    // With no content, copy must neither clear the clipboard nor announce anything, so both the
    // text put there before and the generation of 2 must survive.
    noHand = true;
    view->refresh();
    view->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"kept"_s);
    EXPECT_EQ(view->toast().generation, 2);
}

// Checks the place of the toast at two scales, because an offset that ignores the scale could be
// right at 1.0 and wrong at 1.5.
TEST_F(HandBlockWidgetTest, TheCopiedBubbleSitsOnTheBottomEdgeOfTheBlock)
{
    for (const double ws : {1.0, 1.5}) {
        context->setScale(ws);
        QApplication::processEvents();
        click(view->copyButton());
        Toast* bubble = view->toastHost()->toast();
        ASSERT_TRUE(bubble);
        // The bubble is given in the toast's own coordinates and has to be moved into the block's
        // before it can be compared with the block's edge and middle. One pixel is allowed for
        // rounding.
        const QRectF inView = bubble->bubbleRect().translated(bubble->mapTo(view, QPoint(0, 0)));
        EXPECT_NEAR(inView.bottom(), view->height(), 1.0) << ws;
        EXPECT_NEAR(inView.center().x(), view->width() / 2.0, 1.0) << ws;
    }
}

// An open block keeps its mode when another one changes the preference, but it reads the
// preference again when it is shown after being hidden. The check before setVisible shows that the
// change waits for that moment.
TEST_F(HandBlockWidgetTest, ComingOnScreenAgainTheBlockTakesTheModeChosenLast)
{
    ASSERT_EQ(view->mode(), HandBlockViewMode::text);
    auto* other = makeView();
    other->setVisible(true);
    QApplication::processEvents();
    // Another block chooses the table while this one is away, as in another tab.
    view->hide();
    // The short chooseMode acts on the view member, so the blocks are swapped for the click and
    // swapped back. Both belong to the window, so the exchange does not affect who deletes them.
    std::swap(view, other);
    chooseMode(1);
    std::swap(view, other);
    EXPECT_EQ(view->mode(), HandBlockViewMode::text);
    view->setVisible(true);
    QApplication::processEvents();
    EXPECT_EQ(view->mode(), HandBlockViewMode::table);
    EXPECT_TRUE(view->tableSlot()->isVisibleTo(window.get()));
    EXPECT_TRUE(view->expandButton()->isVisibleTo(window.get()));
}

// A label keeps the colour put into its palette, so a new appearance reaches it only if the rail
// sets the colour again.
TEST_F(HandBlockWidgetTest, TheRailsPositionTextTakesTheNewAppearancesColour)
{
    chooseMode(1);
    ASSERT_TRUE(view->railView());
    const QLabel* position = view->railView()->positionText();
    // The fixture starts in light, so going to dark first makes both rounds a real change.
    for (const ThemeMode mode : {ThemeMode::dark, ThemeMode::light}) {
        theme.setMode(mode);
        QApplication::processEvents();
        EXPECT_EQ(position->palette().color(QPalette::WindowText), Palette::textSecondary.resolve(theme.appearance()));
    }
}

// The switch and the preference have to agree whichever of them changes, since the setting is
// app-wide and can be altered from elsewhere.
TEST_F(HandBlockWidgetTest, TheStripSwitchTogglesThePreferenceAndFollowsIt)
{
    ActionStripSwitch* strip = view->stripSwitch();
    // The expected words are escaped for HTML before the comparison, to match a tooltip kept as
    // rich text. The whole tooltip is printed on failure, since contains alone would not show the
    // difference.
    EXPECT_TRUE(
        strip->toolTip().contains(u"Show the hand's action strip under the cast strip (app-wide)"_s.toHtmlEscaped()))
        << strip->toolTip().toStdString();
    EXPECT_EQ(strip->accessibleName(), u"action strip"_s);
    // The starting value is read rather than assumed, so the test holds whatever the default is.
    const bool before = defaults->readsAsTrue(HandBlockView::stripShownKey);
    click(strip);
    EXPECT_EQ(defaults->readsAsTrue(HandBlockView::stripShownKey), !before);
    EXPECT_EQ(strip->isChecked(), !before);
    click(strip);
    EXPECT_EQ(defaults->readsAsTrue(HandBlockView::stripShownKey), before);
    // Written straight into the preferences without a click: the switch must show it all the same.
    defaults->setBoolean(HandBlockView::stripShownKey, true);
    EXPECT_TRUE(strip->isChecked());
}

// One click on a street has four results: the stored cursor, the session's board, the marked row
// and the rail's street. The five rows are the four streets and a closing row, which stands for
// the end of the hand and so clears the cursor.
TEST_F(HandBlockWidgetTest, ClickingAStreetStoresTheCursorMovesTheBoardAndMarksTheRow)
{
    ASSERT_EQ(view->textRows().size(), 5U);
    // No cursor: the last row is the current one.
    EXPECT_EQ(view->textRows().back()->inputs().relation, HandBlockRows::Relation::current);
    click(textRow("FLOP"), textRow("FLOP")->titleRect().center());
    // The four preflop actions are 0 to 3 and the three on the flop 4 to 6, so the last action of
    // the flop is 6.
    EXPECT_EQ(cursor(), (Cursor{"flop", 6}));
    EXPECT_EQ(session.boardSlots().cardStrings(), (Board{"Ah", "7d", "2c", "", ""}));
    ASSERT_TRUE(textRow("FLOP"));
    EXPECT_EQ(textRow("FLOP")->inputs().relation, HandBlockRows::Relation::current);
    // Rows before the current one are dimmed; those after it keep full opacity and differ by their
    // relation alone.
    EXPECT_DOUBLE_EQ(textRow("PREFLOP")->opacity(), 0.55);
    EXPECT_EQ(textRow("TURN")->inputs().relation, HandBlockRows::Relation::later);
    EXPECT_DOUBLE_EQ(textRow("TURN")->opacity(), 1);
    EXPECT_EQ(view->rail().cursor, HHStreet::flop);

    // The last row clears the cursor.
    click(view->textRows().back(), view->textRows().back()->titleRect().center());
    EXPECT_EQ(cursor(), (Cursor{"", -1}));
}

// A street without actions must not look like an error, so its row carries a dash, while a street
// with actions has no such text. The second half checks the column that holds the street names.
TEST_F(HandBlockWidgetTest, RowsWithoutActionsSayWhyAndTheLabelColumnHoldsEveryTitle)
{
    ASSERT_TRUE(textRow("TURN"));
    // Checked through without a bet but nobody all in: no runout.
    EXPECT_EQ(textRow("TURN")->emptyText(), u"—"_s);
    EXPECT_EQ(textRow("RIVER")->emptyText(), QString());
    EXPECT_EQ(textRow("TURN")->potText().left(4), u"pot "_s);
    // A screen reader hears the pot and every stack as the figures a sighted user reads.
    EXPECT_EQ(textRow("TURN")->accessibleName(), u"TURN, pot 14 bb"_s);
    ASSERT_TRUE(textRow("FLOP"));
    EXPECT_EQ(textRow("FLOP")->accessibleName(), u"FLOP, pot 6 bb"_s);
    const QList<HandEntryText*> entries = textRow("FLOP")->findChildren<HandEntryText*>();
    ASSERT_EQ(entries.size(), 3);
    // The stack is what remains after the action: the villain began with 8000 and put in 300,
    // leaving 7700 or 77 bb. The hero in the next entry had 10000, put in 300 and now 400, leaving
    // 9300 or 93 bb.
    EXPECT_EQ(entries[0]->accessibleName(), u"77 bb behind, Check"_s);
    EXPECT_EQ(entries[1]->accessibleName(), u"93 bb behind, Bet 4"_s);
    HandBlockContent bare = storedContent();
    // Takes both the actions and the new cards from the flop's row, so that the dash is also
    // tested on a row without cards to show.
    bare.rows[1].entries.clear();
    bare.rows[1].boardSlice.clear();
    show(bare);
    EXPECT_EQ(view->textRows()[1]->emptyText(), u"—"_s);

    for (const double ws : {1.0, 2.0}) {
        const double width = HandBlockView::streetLabelWidth(ws);
        // The width must be a whole number of pixels, rounded up so that the longest titles are
        // not cut off.
        EXPECT_EQ(width, std::ceil(width));
        const QFontMetricsF metrics(HandBlockRows::streetLabelStyle().font(ws));
        EXPECT_GE(width, metrics.horizontalAdvance(u"HAND OVER"_s));
        EXPECT_GE(width, metrics.horizontalAdvance(u"SHOWDOWN"_s));
    }
    // Doubling a width that was rounded up does not give the same as rounding the doubled width,
    // so the two may differ by a few pixels. For example 61.2 gives 2 × 62 = 124 against 123.
    EXPECT_NEAR(HandBlockView::streetLabelWidth(2), 2 * HandBlockView::streetLabelWidth(1), 3);
}

// A name on the label can be clicked without the click also reaching the row, which would move the
// cursor; hence the cursor is compared after both clicks. The alias belongs to the source "4711",
// and the rows are built again because the names are already written into them.
TEST_F(HandBlockWidgetTest, AnAliasedVillainOpensTheLabelPopoverAtThatLabelOnlyAndHeroNothing)
{
    HandBlockContent content = storedContent();
    content.aliasSource = "4711";
    content.aliases = {{"villain", "Reg"}};
    content.rows = HandBlockDisplay::rows(content.plan, content.aliases, content.aliasSource);
    show(content);
    // Row 1 is the flop, whose actions are villain, hero, villain, giving labels 0 to 2. The key
    // joins the two numbers, so the villain's second label is "row1-2" and his first, "row1-0",
    // must stay closed although it names the same player.
    HandStreetRowView* flop = view->textRows()[1];
    ASSERT_EQ(flop->labels().size(), 3U);
    HandPlayerLabel* villain = flop->labels()[2];
    EXPECT_EQ(villain->key(), u"row1-2"_s);
    // Compares addresses, so it tests which palette entry is used and not merely whether two
    // colours happen to look alike.
    EXPECT_EQ(&villain->color(), &Palette::accent);
    const Cursor before = cursor();
    click(villain);
    ASSERT_TRUE(view->renamePop());
    EXPECT_EQ(view->renamePop()->key, u"row1-2"_s);
    ASSERT_TRUE(view->renamePopover(u"row1-2"_s));
    EXPECT_TRUE(view->renamePopover(u"row1-2"_s)->isShown());
    EXPECT_FALSE(view->renamePopover(u"row1-0"_s)->isShown());
    EXPECT_EQ(cursor(), before);

    HandPlayerLabel* hero = flop->labels()[1];
    EXPECT_TRUE(hero->isBold());
    EXPECT_EQ(&hero->color(), &Palette::textPrimary);
    show(content);
    click(view->textRows()[1]->labels()[1]);
    EXPECT_FALSE(view->renamePop());
    EXPECT_EQ(cursor(), before);
}

// The visible ring overlay drawn beside the widget in its parent, if any.
const FocusRingOverlay* handBlockRingOf(const QWidget* widget)
{
    // The ring is a sibling of the widget, not a child, so the parent's direct children are
    // searched. Both rectangles are in the parent's coordinates and can be compared as they are.
    for (const FocusRingOverlay* ring :
         widget->parentWidget()->findChildren<FocusRingOverlay*>(Qt::FindDirectChildrenOnly))
        if (ring->isVisible() && ring->geometry().intersects(widget->geometry()))
            return ring;
    return nullptr;
}

// Walks the real focus chain with Tab and compares it with an order built from the rows: a row
// first, then those of its names that have a rename target. Reaching a stop must also show the
// focus ring.
TEST_F(HandBlockWidgetTest, TabReachesEachRowAndEachNameThatCanBeRenamedInOrderWithTheRing)
{
    HandBlockContent content = storedContent();
    content.aliasSource = "4711";
    content.aliases = {{"villain", "Reg"}};
    content.rows = HandBlockDisplay::rows(content.plan, content.aliases, content.aliasSource);
    show(content);
    std::vector<QWidget*> expected;
    for (HandStreetRowView* row : view->textRows()) {
        if (!row->isVisible())
            continue;
        expected.push_back(row);
        for (HandPlayerLabel* label : row->labels())
            if (label->renameTarget())
                expected.push_back(label);
    }
    // Makes sure at least one name is among the stops; with rows alone the test would say nothing
    // about names.
    ASSERT_GT(expected.size(), view->textRows().size());

    // The application has a focus widget only while one of its windows is active, so without this
    // the walk could start from null.
    window->activateWindow();
    expected.front()->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> walked;
    // Other widgets may take the focus between the expected ones and are passed over without being
    // recorded. The limit of three times the expected number ends the walk if the chain never
    // reaches them all.
    for (std::size_t step = 0; step < 3 * expected.size() && walked.size() < expected.size(); ++step) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        if (qobject_cast<HandStreetRowView*>(focused) || qobject_cast<HandPlayerLabel*>(focused)) {
            walked.push_back(focused);
            EXPECT_TRUE(handBlockRingOf(focused)) << focused->accessibleName().toStdString();
        }
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    EXPECT_EQ(walked, expected);

    // A click focuses without a ring, as everywhere else.
    click(view->textRows()[0]);
    EXPECT_FALSE(handBlockRingOf(view->textRows()[0]));
}

// The same chip does different things by the origin of the hand: in one entered by hand it opens
// the picker for that card, in an imported one it acts like a click on its street.
TEST_F(HandBlockWidgetTest, AManualRiverChipIsPickedAndAnImportedOneMovesTheCursor)
{
    HandStreetRowView* river = textRow("RIVER");
    ASSERT_TRUE(river && river->board());
    HandBoardChips* chips = river->board();
    ASSERT_EQ(chips->count(), 5);
    EXPECT_EQ(chips->chipRect(0).size(), QSizeF(19, 26));
    EXPECT_EQ(HandBlockRows::chipFace("?"), PlayingCard::Face::unknown());
    EXPECT_EQ(HandBlockRows::chipFace(""), PlayingCard::Face::blank());
    const Cursor before = cursor();
    // Chips are counted from 0, so 4 is the river. Its card is unknown, but it has a chip to click
    // and a slot to fill. The cursor must stay, since the click was used for picking.
    click(chips, chips->chipRect(4).center());
    ASSERT_TRUE(view->picking());
    EXPECT_EQ(*view->picking(), HandManualEdit::Target(HandManualEdit::BoardSlot{4}));
    EXPECT_EQ(cursor(), before);

    HandBlockContent imported = storedContent();
    imported.isManual = false;
    show(imported);
    chips = textRow("RIVER")->board();
    click(chips, chips->chipRect(4).center());
    EXPECT_EQ(cursor().first, "river");
}

// The tooltip text a help request at the point shows, or none.
std::optional<QString> handBlockToolTipAt(QWidget* widget, QPointF at)
{
    // A tooltip still showing from an earlier call would be taken for the answer to this one, so
    // it is hidden and waited out first.
    QToolTip::hideText();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    // Sent directly to the widget, so no hovering and no delay is needed. The event carries the
    // point twice, in the widget's coordinates and on the screen.
    QHelpEvent help(QEvent::ToolTip, at.toPoint(), widget->mapToGlobal(at.toPoint()));
    QCoreApplication::sendEvent(widget, &help);
    if (!QToolTip::isVisible())
        return std::nullopt;
    return QToolTip::text();
}

// The hint must match what a click does: a card of a hand entered by hand can be changed and says
// so, while an imported card and the gap between chips stay silent.
TEST_F(HandBlockWidgetTest, OnlyACardOfAHandEnteredByHandSaysItCanBeChanged)
{
    HandBoardChips* chips = textRow("RIVER")->board();
    ASSERT_TRUE(chips);
    const std::optional<QString> shown = handBlockToolTipAt(chips, chips->chipRect(4).center());
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->contains(u"Click to change this card"_s)) << shown->toStdString();
    // Between two chips there is nothing to say.
    EXPECT_FALSE(handBlockToolTipAt(chips, {chips->chipRect(0).right() + 1, chips->chipRect(0).center().y()}));

    HandBlockContent imported = storedContent();
    imported.isManual = false;
    show(imported);
    chips = textRow("RIVER")->board();
    EXPECT_FALSE(handBlockToolTipAt(chips, chips->chipRect(4).center()));
    QToolTip::hideText();
}

// Covers the picker from opening to undo: which cards it offers, the two ways to leave without a
// change, and a pick that sets the card, closes the picker and makes one undo step.
TEST_F(HandBlockWidgetTest, TheCardPickerOffersTheFreeCardsAndOnePickIsOneStepThatCloses)
{
    session.boardSlots().setBoard({"Ah", "7d", "2c", "Ks", "?"});
    session.setDeadCards({"9c"});
    // Attached again over the stored hand so that the villain has one shown card. The picker is
    // then opened for the second, index 1, and the first has to count as taken.
    Plan shown = riverHand();
    shown.players[1].shownCards = {"Qh"};
    SpotReplayStore::attach(shown, *store->spotModel(stored->id()), *store, true);
    view->refresh();

    view->setPicking(HandManualEdit::ShownCard{"villain", 1});
    QApplication::processEvents();
    ASSERT_TRUE(view->picker());
    CardGridPicker* picker = view->picker()->grid();
    EXPECT_EQ(picker->statusText(), u"BB shows"_s);
    const CardPickerGrid& grid = *picker->grid();
    // The grid runs suit by suit from ace down to two, 13 cards in a row: 12 is the two of spades,
    // 13 starts hearts with the ace, and 51 is the last card, the two of clubs.
    EXPECT_EQ(CardPickerGrid::cardAt(0), *Card::from("As"));
    EXPECT_EQ(CardPickerGrid::cardAt(12), *Card::from("2s"));
    EXPECT_EQ(CardPickerGrid::cardAt(13), *Card::from("Ah"));
    EXPECT_EQ(CardPickerGrid::cardAt(51), *Card::from("2c"));
    // One card from each place where it may be in use: the villain's shown card, the dead cards,
    // the hero's hand, and the turn and flop of the board.
    for (const char* taken : {"Qh", "9c", "Kd", "Ks", "7d"})
        EXPECT_FALSE(grid.cell(*Card::from(taken)).isPickable()) << taken;
    EXPECT_TRUE(grid.cell(*Card::from("Jc")).isPickable());

    // Done and Escape close the picker and change nothing.
    click(picker->doneButton());
    EXPECT_FALSE(view->picking());
    view->setPicking(HandManualEdit::BoardSlot{3});
    QApplication::processEvents();
    ASSERT_TRUE(view->picker());
    EXPECT_EQ(view->picker()->grid()->statusText(), u"Deal the turn"_s);
    QTest::keyClick(view->picker()->grid()->grid(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(view->picking());
    EXPECT_FALSE(session.undoManager().canUndo());

    view->setPicking(HandManualEdit::BoardSlot{3});
    QApplication::processEvents();
    CardPickerGrid* cards = view->picker()->grid()->grid();
    // The cells are painted by one widget, so the click goes to the rectangle of the card's index
    // and not to a widget of its own.
    QTest::mouseClick(cards, Qt::LeftButton, {},
                      cards->cellRect(CardPickerGrid::indexOf(*Card::from("Jc"))).center().toPoint());
    QApplication::processEvents();
    EXPECT_FALSE(view->picking());
    EXPECT_FALSE(view->pickerAnchor()->isPresented());
    // The Unknown river is no card to place: the board ends at the new turn.
    EXPECT_EQ(session.boardSlots().cardStrings(), (Board{"Ah", "7d", "2c", "Jc", ""}));
    EXPECT_EQ(session.undoManager().undoActionName(), u"Board Change"_s);
    // A single undo must exhaust the stack; a second entry would mean that the one pick was
    // recorded as several changes.
    session.undoManager().undo();
    EXPECT_FALSE(session.undoManager().canUndo());
}

// Writes four pictures for a person to look at; what the test itself checks is that the picker
// opens, that it is no wider than the window and that the files are saved.
TEST_F(HandBlockWidgetTest, RendersTheCardPickerOverTheBlockInBothAppearancesAndTwoScales)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    session.boardSlots().setBoard({"Ah", "7d", "2c", "Ks", "?"});
    for (auto [mode, name] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        theme.setMode(mode);
        for (const double ws : {1.0, 1.5}) {
            context->setScale(ws);
            // As wide as a workspace column: the grid is wider than the fixture's block.
            window->resize(int(std::lround(720 * ws)), 900);
            view->setGeometry(0, 0, window->width(), 900);
            view->setPicking(HandManualEdit::BoardSlot{3});
            QApplication::processEvents();
            ASSERT_TRUE(view->picker());
            EXPECT_LE(view->picker()->window()->geometry().width(), window->width());
            // Just the children are drawn, without the window's own background, so the image is
            // first filled with the canvas colour of the appearance being shown.
            QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Palette::canvas.resolve(theme.appearance()));
            window->render(&image, {}, {}, QWidget::DrawChildren);
            // For the dark appearance at scale 1.5 this gives hand-card-picker-dark-1.5x.png;
            // scale 1.0 is written as 1x.
            const QString file = u"hand-card-picker-%1-%2x.png"_s.arg(QString::fromLatin1(name), QString::number(ws));
            EXPECT_TRUE(image.save(folder.filePath(file)));
            // Closes the picker so that the next round opens it afresh at its own scale and
            // appearance.
            view->setPicking(std::nullopt);
            QApplication::processEvents();
        }
    }
}

// Whether the block shows the entry form depends on three things: the hand's origin, whether it
// has any streets, and whether entry is open in the session. The button's word follows from the
// hand being finished or not.
TEST_F(HandBlockWidgetTest, TheFormFollowsTheEntryOfAHandEnteredByHand)
{
    // A finished hand entered by hand, entry closed: the played hand with "Edit".
    EXPECT_FALSE(view->showsEntryForm());
    ASSERT_TRUE(view->editButton()->isVisibleTo(view->accessory()));
    EXPECT_EQ(view->editButton()->spec().title, u"Edit"_s);
    click(view->editButton());
    EXPECT_TRUE(session.handEntryOpen());
    EXPECT_TRUE(view->showsEntryForm());
    EXPECT_TRUE(view->entrySlot()->isVisibleTo(view));
    session.setHandEntryOpen(false);
    EXPECT_FALSE(view->showsEntryForm());

    HandBlockContent unfinished = storedContent();
    // Without winners and without the closing fold the river is left waiting for an answer to the
    // bet of 700, which makes the hand unfinished.
    unfinished.plan.winners.clear();
    unfinished.plan.streets.back().actions.pop_back();
    show(unfinished);
    EXPECT_EQ(view->editButton()->spec().title, u"Resume"_s);

    // A hand without streets has nothing to show, so the form appears even though entry was closed
    // in the session above.
    HandBlockContent empty = storedContent();
    empty.plan.streets.clear();
    show(empty);
    EXPECT_TRUE(view->showsEntryForm());

    HandBlockContent imported = storedContent();
    imported.isManual = false;
    show(imported);
    EXPECT_FALSE(view->showsEntryForm());
    EXPECT_FALSE(view->editButton()->isVisibleTo(view->accessory()));
}

// The note belongs to the tournament and not to the hand: the field appears once a summary with
// the hand's tournament number is stored, and typing writes to that summary.
TEST_F(HandBlockWidgetTest, TheContextNoteStoresEachKeystrokeAndKeepsItsTextWhileFocused)
{
    EXPECT_FALSE(view->noteField()->isVisibleTo(view));
    ParsedTournamentSummary summary;
    summary.tournamentNumber = "4711";
    summary.name = "Bounty Hunters";
    summary.entries = 120;
    TournamentSummaries::record(summary, "summary.txt", *store);
    HandBlockContent content = storedContent();
    ASSERT_EQ(content.summaryNumber, std::optional<std::string>("4711"));
    show(content);
    MacTextField* note = view->noteField();
    ASSERT_TRUE(note->isVisibleTo(view));
    EXPECT_EQ(note->spec().label, u"Context note"_s);
    EXPECT_EQ(note->spec().prompt, u"context note — e.g. ITM soon, table tough…"_s);
    note->editor()->setFocus();
    QTest::keyClicks(note->editor(), u"ITM"_s);
    // Read from the store with the focus still in the field, so the text must have been saved
    // while typing and not on leaving it. The local name hides the fixture's stored spot.
    const auto stored = TournamentSummaries::summaries("4711", *store);
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.front()->contextNote(), "ITM");
    // A refresh while the field has focus leaves the typed text alone.
    content.contextNote = "older";
    // Changes something besides the note, so that the new content differs in what the block
    // displays and the older note arrives with a real update.
    content.meta.pieces.push_back({"changed", false});
    show(content);
    EXPECT_EQ(view->noteText(), u"ITM"_s);
}

// The compact mode has its own row type but the same cursor: a click on a line stores its street,
// and the closing line clears it.
TEST_F(HandBlockWidgetTest, LineModeShowsShortLinesAndItsLastLineClearsTheCursor)
{
    chooseMode(2);
    ASSERT_EQ(view->lineRows().size(), 5U);
    HandLineRowView* flop = view->lineRows()[1];
    EXPECT_EQ(flop->row().name, "FLO");
    EXPECT_EQ(flop->nameRect().width(), 30);
    ASSERT_TRUE(flop->board());
    EXPECT_EQ(flop->board()->chipRect(0).size(), QSizeF(15, 20));
    // Built from the pot of 600 and the actions in big blinds: (6), a check, the hero's bet of 400
    // as b4, and a call. The turn has no actions, so just its pot of 1400 remains, as (14).
    EXPECT_EQ(flop->actsText(), u"(6) BB:x SB (H):b4 BB:c"_s);
    EXPECT_EQ(flop->actRuns()[0].color, &Palette::textSecondary);
    EXPECT_TRUE(flop->actRuns()[3].weight);
    EXPECT_EQ(view->lineRows()[2]->actsText(), u"(14)"_s);
    HandLineRowView* last = view->lineRows().back();
    EXPECT_EQ(last->row().name, "SD");
    EXPECT_FALSE(last->board());
    EXPECT_TRUE(last->isCurrent());
    EXPECT_FALSE(flop->isCurrent());

    click(flop, flop->nameRect().center());
    EXPECT_EQ(cursor(), (Cursor{"flop", 6}));
    EXPECT_TRUE(view->lineRows()[1]->isCurrent());
    EXPECT_FALSE(view->lineRows().back()->isCurrent());
    // Line mode tints the current line and dims none.
    for (const HandLineRowView* row : view->lineRows())
        EXPECT_FALSE(row->graphicsEffect()) << row->row().name;
    click(view->lineRows().back(), view->lineRows().back()->nameRect().center());
    EXPECT_EQ(cursor(), (Cursor{"", -1}));
}

// Pictures the block inside its card, with title row and accessory, as text and as lines; the
// table has a test of its own. The cursor is set to the flop beforehand so that a middle row is
// marked.
TEST_F(HandBlockWidgetTest, RendersTextAndLineModesWithTheNoteAndToastInBothAppearancesAndTwoScales)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    ParsedTournamentSummary summary;
    summary.tournamentNumber = "4711";
    summary.name = "Bounty Hunters";
    summary.entries = 120;
    TournamentSummaries::record(summary, "summary.txt", *store);
    TournamentSummaries::setContextNote("ITM soon", "4711", *store);
    HandBlockView::setReplayCursor(std::optional(HHStreet::flop), riverHand(), session, *store);
    bool visible = true;
    // The block is handed to the card together with its accessory, so from here on the card's size
    // decides the block's, and the fixture's fixed geometry no longer counts.
    auto* card = new BlockCard(u"Hand"_s, Binding<bool>::of(visible), {}, view->accessory(), view, theme, window.get());
    // Shown, as in the workspace: a hidden card never lays out what a mode switch changed.
    card->show();
    for (auto [mode, name] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        theme.setMode(mode);
        for (const double ws : {1.0, 1.5}) {
            context->setScale(ws);
            for (const int segment : {0, 2}) {
                chooseMode(segment);
                view->refresh();
                if (segment == 2) {
                    view->copy();
                    // The picture shows the toast once it has faded in.
                    EXPECT_TRUE(QTest::qWaitFor([this] {
                        // Looked up anew at each poll, because the toast may not exist yet. A
                        // toast without an opacity effect counts as fully visible.
                        const Toast* toast = view->toastHost()->toast();
                        const auto* fade =
                            toast ? qobject_cast<QGraphicsOpacityEffect*>(toast->graphicsEffect()) : nullptr;
                        return toast && (!fade || fade->opacity() >= 1);
                    }));
                }
                const int width = int(std::lround(440 * ws));
                // The new scale reaches the title row and the rows' sizes over two passes.
                for (int pass = 0; pass < 2; ++pass) {
                    QApplication::processEvents();
                    // The height follows from the width, and the width from the scale: 440 at 1.0
                    // and 660 at 1.5. It is asked for again in the second pass because the rows
                    // may have changed their sizes by then.
                    card->setGeometry(0, 0, width, card->heightForWidth(width));
                }
                QApplication::processEvents();
                for (HandLineRowView* row : view->lineRows())
                    if (row->isVisible()) {
                        // A row lower or higher than its text needs at this width would cut lines
                        // off or leave gaps. Hidden rows are left out, since in text mode the
                        // lines are not laid out.
                        EXPECT_EQ(row->height(), row->heightForWidth(row->width()));
                    }
                for (HandStreetRowView* row : view->textRows())
                    EXPECT_LE(row->geometry().right(), view->width());
                QImage image(card->size(), QImage::Format_ARGB32_Premultiplied);
                image.fill(Palette::canvas.resolve(theme.appearance()));
                card->render(&image, {}, {}, QWidget::DrawChildren);
                const QString file = u"hand-block-%1-%2-%3x.png"_s.arg(segment == 0 ? u"text"_s : u"line"_s,
                                                                       QString::fromLatin1(name), QString::number(ws));
                EXPECT_TRUE(image.save(folder.filePath(file)));
            }
        }
    }
}

} // namespace handblockviewtest

namespace handblockviewtest {

// Playing through the whole hand must store as often as stepping by hand would: once on entering a
// street, not once per step. A clock moved by the test replaces waiting.
TEST_F(HandBlockWidgetTest, AutoplayStoresTheCursorOncePerStreetItCrosses)
{
    const RailClock::Factory timer = RailClock::factory();
    std::int64_t now = 0;
    test::ManualRailClock* clock = nullptr;
    // The factory is shared by all rails, so it is replaced only while the block under test is
    // built. The raw pointer is kept for moving the clock; the unique pointer goes to the rail, so
    // the clock must not be used after the rail is gone.
    RailClock::factory() = [&now, &clock](QObject*) -> std::unique_ptr<RailClock> {
        auto made = std::make_unique<test::ManualRailClock>(now);
        clock = made.get();
        return made;
    };
    // The block from SetUp already has a clock from the ordinary factory, so a new one is needed
    // to receive the manual clock.
    delete view;
    view = makeView();
    // Put back before the first assertion, since a failing one would leave the test and pass the
    // replaced factory, with its references to local variables, on to later tests.
    RailClock::factory() = timer;
    view->setGeometry(0, 0, 520, 900);
    static_cast<QWidget*>(view)->show();
    QApplication::processEvents();
    chooseMode(1);
    HandRailView* rail = view->railView();
    ASSERT_TRUE(rail && clock);
    click(rail->button(0));
    ASSERT_EQ(cursor().first, "preflop");
    // Counted after the jump to the first step, which already stored preflop, so that this save is
    // not among the four expected below.
    const int before = saves;
    click(rail->button(2));
    // Moves the clock by 1200 for each step and once more. Playback must then have stopped by
    // itself on the last step instead of running on or starting over.
    clock->advance(1200 * std::int64_t(rail->steps().size() + 1));
    EXPECT_FALSE(rail->isPlaying());
    EXPECT_EQ(view->rail().index, rail->steps().size() - 1);
    // Flop, turn, river, then the end of the hand.
    EXPECT_EQ(saves - before, 4);
    EXPECT_EQ(cursor(), (Cursor{"", -1}));
}

using HandBlockTableRender = HandBlockWidgetTest;

// The alias gives these pictures a suite name of their own, so they can be selected by it, while
// setup and teardown remain those of the widget fixture.
TEST_F(HandBlockTableRender, TheTableModeInBothAppearancesAtTwoScales)
{
    QDir().mkpath(QStringLiteral(CORVANE_RENDER_DIR));
    chooseMode(1);
    for (const auto& [mode, name] : {std::pair{ThemeMode::light, u"light"_s}, std::pair{ThemeMode::dark, u"dark"_s}})
        for (const double ws : {1.0, 1.5}) {
            theme.setMode(mode);
            context->setScale(ws);
            view->setGeometry(0, 0, int(520 * ws), int(900 * ws));
            window->resize(view->size());
            QApplication::processEvents();
            ASSERT_TRUE(view->felt());
            // The felt fills the block's width but for 6 units, and that margin grows with the
            // scale: 514 of 520 at 1.0 and 771 of 780 at 1.5.
            EXPECT_DOUBLE_EQ(view->felt()->scene().felt.width(), 514 * ws);
            // Twice as many pixels with a ratio of 2 keep the layout the same and make the picture
            // sharper, as on a high-density screen.
            QImage image(view->size() * 2, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(2);
            image.fill(mode == ThemeMode::light ? QColor(0xFFFFFF) : QColor(0x232A31));
            view->render(&image, {}, {}, QWidget::DrawChildren);
            EXPECT_TRUE(
                image.save(QStringLiteral(CORVANE_RENDER_DIR) + u"/hand-block-table-%1x-%2.png"_s.arg(ws).arg(name)));
        }
}

} // namespace handblockviewtest

namespace handblockviewtest {

// Waits in a running event loop and not in a sleep, so timers, layout requests and repaints go on
// as in the real program. That is what the idle test has to observe.
void idleFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// A layout that keeps asking for itself looks right on screen but never rests. Two measurements
// look for that: layout requests inside a text row over one second, and the processor time with
// all three modes open over ten.
TEST_F(HandBlockWidgetTest, AnIdleBlockInEachModeDoesNoWork)
{
    // One block per mode side by side, the table's with its felt and rail.
    std::vector<HandBlockView*> blocks{view, makeView(), makeView()};
    window->resize(3 * 520, 900);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        blocks[i]->setGeometry(int(i) * 520, 0, 520, 900);
        static_cast<QWidget*>(blocks[i])->show();
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The modes are chosen after the blocks are shown, because a block coming on screen takes the
    // mode stored last and all three would otherwise agree.
    chooseMode(*blocks[1], 1);
    chooseMode(*blocks[2], 2);
    chooseMode(*blocks[0], 0);
    EXPECT_EQ(blocks[1]->mode(), HandBlockViewMode::table);
    EXPECT_EQ(blocks[2]->mode(), HandBlockViewMode::line);
    ASSERT_TRUE(blocks[1]->felt() && blocks[1]->felt()->isVisible());
    ASSERT_TRUE(textRow("FLOP") && textRow("FLOP")->isVisible());
    ASSERT_TRUE(blocks[2]->lineRows()[1]->isVisible());
    // Lets the work of showing the blocks and changing modes finish, so that it is not counted as
    // idle work.
    idleFor(300);

    test::LayoutRequestCounter requests;
    HandStreetRowView* flop = textRow("FLOP");
    flop->installEventFilter(&requests);
    // An event filter sees the events of the one object it is installed on, so every widget inside
    // the row needs it as well.
    for (QWidget* inside : flop->findChildren<QWidget*>())
        inside->installEventFilter(&requests);
    idleFor(1000);
    EXPECT_EQ(requests.requests, 0);

    const double start = test::processCpuSeconds();
    ASSERT_GE(start, 0);
    QElapsedTimer clock;
    clock.start();
    idleFor(10000);
    // Processor seconds divided by the time that really passed, since the wait may last longer
    // than asked. Half a second of work in ten seconds gives 0.05, the limit below.
    const double share = (test::processCpuSeconds() - start) / (double(clock.elapsed()) / 1000.0);
    std::printf("idle processor share of three Hand blocks over 10 s: %.2f %%\n", share * 100);
    // Well under 1 % settled; the layout loop this guards against took a whole core. The bound
    // leaves room for a loaded machine's timer and paint wake-ups without letting a loop through.
    EXPECT_LT(share, 0.05);
}

} // namespace handblockviewtest
