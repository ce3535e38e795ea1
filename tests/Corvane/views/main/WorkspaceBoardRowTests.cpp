/*
 * Drives the Board row of a workspace view through chip, picker, fold, hide and menu clicks, and
 * through the session's board slots directly. Most cases open a spot session, show a view on it,
 * make one change and then compare the slots, the undo stack, the row's summary line or the replay
 * kept in the store. Hand cases attach a replay to a stored spot before its tab is opened, and
 * later read the replay back from the store by the spot's id. Event loop turns after clicks let
 * deferred view updates land before anything is read. The last case needs no view and feeds fixed
 * equity numbers to the picker's next-card model.
 */
#include "Corvane/analysis/WorkspaceBlocks.h"
#include "Corvane/components/design/Block.h"
#include "Corvane/components/design/Divider.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/WorkspaceText.h"
#include "Corvane/components/poker/BoardSelectorView.h"
#include "Corvane/components/poker/CardPickerGrid.h"
#include "Corvane/components/poker/CardSlotChip.h"
#include "Corvane/equity/EquityRuns.h"
#include "Corvane/hands/SpotReplayStore.h"
#include "Corvane/spots/HandEntryAssembly.h"
#include "Corvane/views/hands/HandBlockView.h"
#include "Corvane/views/hands/HandEntryBar.h"
#include "Corvane/views/hands/HandEntryForm.h"
#include "Corvane/views/main/BlockColumnsView.h"
#include "Corvane/views/main/WorkspaceBoardRow.h"
#include "CorvanePersistence/library/SpotImportMeta.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "tests/Corvane/views/main/WorkspaceViewTestSupport.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace corvane::workspaceviewtest {

using namespace corvane::test;

// Picks the card in the Board row's open picker.
void pickBoardCard(BoardSelectorView& editor, const char* text)
{
    // A fatal assertion leaves only this helper, so the calling loop goes on; that is why the
    // caller also asserts that the panel is shown before each pick.
    ASSERT_NE(editor.picker(), nullptr);
    CardPickerGrid* grid = editor.picker()->grid();
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(CardPickerGrid::indexOf(card(text))).center().toPoint());
    runEventLoopTurns();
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
    // The same two checks serve the flop, turn and river: no chips go in after the blinds, so the
    // 50 + 100 posted before the flop stays a pot of 150 down to the winner's share.
    const std::vector<Act> checks{Act{"BB", ReplayVerb::check, 0, false}, Act{"BTN", ReplayVerb::check, 0, false}};
    // Each board slice is cumulative, not just the street's new card. A change to one flop card
    // therefore touches indexes 1, 2 and 3 of this list, and the cases below rely on that
    // indexing.
    plan.streets = {
        {HHStreet::preflop,
         {},
         150,
         {Act{"BTN", ReplayVerb::post, 50, false}, Act{"BB", ReplayVerb::post, 100, false}}},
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
    // Stores a fresh spot, attaches the plan as its replay, refreshes the store and only then
    // opens the tab, so the session starts on a spot that already has its hand. The import meta is
    // the only thing that sets an imported hand apart from one entered by hand. A plan with a
    // cursor must have at least two streets.
    SpotSession& openHand(const SpotReplayStore::Plan& plan, bool imported)
    {
        stored = storedSpot("Hand");
        if (imported)
            stored->setImportMeta(std::make_shared<SpotImportMeta>());
        SpotReplayStore::attach(plan, *stored, *store, true);
        store->refresh();
        tabs->openInNewTab(stored->id());
        SpotSession& spot = *tabs->activeSession();
        // With a cursor the slots take the slice at index 1, the flop, whichever street the cursor
        // names. Without one they take the last street's slice, so a hand cut after the flop shows
        // three cards.
        spot.boardSlots().setBoard(plan.cursorStreet ? plan.streets[1].boardSlice : plan.streets.back().boardSlice);
        return spot;
    }

    // Turns the replay now in the store back into a plan, so a whole hand can be compared with one
    // equality check. It looks the spot up by id and must follow openHand, which sets the stored
    // spot.
    SpotReplayStore::Plan storedPlan() const
    {
        return SpotReplayStore::plan(*store->spotModel(stored->id())->replay());
    }

    // Replaced on each openHand call, so in a loop storedPlan reads the hand of the current round.
    std::shared_ptr<SpotModel> stored;
};

// Both changes alter the board and are announced, yet only the placed card counts as an edit by
// hand and drops the cursor.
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
    // Fetches the replay anew on each call, so a replay swapped in the store is seen too.
    const auto cursor = [&] {
        const auto replay = store->spotModel(stored->id())->replay();
        return std::pair(replay->cursorStreetRaw(), replay->cursorAction());
    };
    ASSERT_EQ(cursor(), std::pair(std::string("flop"), std::int64_t(2)));

    int announced = 0;
    // Counting the announcements shows that the reseed did reach the listeners, so the cursor that
    // stays put is not just the result of a change nobody heard.
    const auto watch = spot.boardSlotsChanged().connect([&] { ++announced; });
    spot.boardSlots().reseed(board({"Kd", "7c", "2h"}));
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(cursor(), std::pair(std::string("flop"), std::int64_t(2)));

    spot.boardSlots().place(card("Ah"));
    EXPECT_EQ(announced, 2);
    // A cleared cursor reads as an empty street name and an action of -1.
    EXPECT_EQ(cursor(), std::pair(std::string(), std::int64_t(-1)));
}

// For an imported hand the stored streets keep 2c although slot 1 now shows Qs; apart from the
// cleared cursor the replay equals the one attached.
TEST_F(WorkspaceHandEditTest, AnImportedHandsBoardEditChangesOnlyTheSlotsAndTheCursor)
{
    const SpotReplayStore::Plan hand = workspaceFiveCardHand();
    SpotSession& spot = openHand(hand, true);
    const auto view = show(spot);
    // Slots count from zero, so target 1 is the middle flop card. The target has to be set before
    // the card is placed, as it decides where the card goes.
    spot.boardSlots().setExplicitTarget(1);
    spot.boardSlots().place(card("Qs"));

    EXPECT_EQ(spot.boardSlots().cardStrings(), (std::vector<std::string>{"7d", "Qs", "9s", "", ""}));
    SpotReplayStore::Plan expected = hand;
    expected.cursorStreet.reset();
    expected.cursorAction.reset();
    EXPECT_EQ(storedPlan(), expected);
}

// The same edit as for the imported hand, but here the replay is rewritten. The slots showed only
// the flop, and once the cursor is gone the hand's turn and river, Ks and 3h, appear behind the
// edited flop.
TEST_F(WorkspaceHandEditTest, AFlopCardChangedAtTheFlopCursorKeepsTheTurnAndRiverOfAHandEnteredByHand)
{
    SpotSession& spot = openHand(workspaceFiveCardHand(), false);
    const auto view = show(spot);
    const std::vector<std::string> reasons = reasonsOf([&] {
        spot.boardSlots().setExplicitTarget(1);
        spot.boardSlots().place(card("Qs"));
    });
    // The exact list fixes both the order and the number of store changes: the cursor is cleared
    // first, then the edited replay is attached once.
    EXPECT_EQ(reasons, (std::vector<std::string>{"set replay cursor", "attach replay"}));
    EXPECT_EQ(spot.boardSlots().cardStrings(), (std::vector<std::string>{"7d", "Qs", "9s", "Ks", "3h"}));
    const SpotReplayStore::Plan edited = storedPlan();
    EXPECT_FALSE(edited.cursorStreet);
    // Qs must replace 2c in each slice from the flop on, or the streets would disagree about the
    // same board.
    EXPECT_EQ(edited.streets[1].boardSlice, (std::vector<std::string>{"7d", "Qs", "9s"}));
    EXPECT_EQ(edited.streets[2].boardSlice, (std::vector<std::string>{"7d", "Qs", "9s", "Ks"}));
    EXPECT_EQ(edited.streets[3].boardSlice, (std::vector<std::string>{"7d", "Qs", "9s", "Ks", "3h"}));
    EXPECT_EQ(edited.players, workspaceFiveCardHand().players);
}

// The board and the stored replay share one undo step, so a single undo must bring back both.
TEST_F(WorkspaceHandEditTest, UndoOfTheBoardChangeTakesTheReplayBackWithTheBoard)
{
    SpotSession& spot = openHand(workspaceFiveCardHand(), false);
    const auto view = show(spot);
    spot.boardSlots().setExplicitTarget(0);
    spot.boardSlots().place(card("Qs"));
    // Proves that the edit reached the replay first; otherwise the check after the undo would pass
    // on a replay that had never changed.
    ASSERT_EQ(storedPlan().streets[3].boardSlice[0], "Qs");
    spot.undoManager().undo();
    EXPECT_EQ(spot.boardSlots().cardStrings(), (std::vector<std::string>{"7d", "2c", "9s", "Ks", "3h"}));
    EXPECT_EQ(storedPlan().streets[3].boardSlice, (std::vector<std::string>{"7d", "2c", "9s", "Ks", "3h"}));
}

// Two edits that give the replay nothing new to hold: a card equal to the one already in its slot,
// and a turn card for a hand with no turn street. The slots take the card, and the stored plan
// stays equal to the one attached.
TEST_F(WorkspaceHandEditTest, TheSameCardBackOrATurnAfterTheLastStreetStoresNoReplay)
{
    // With no cursor, openHand puts the last street's board on the slots, and there is no cursor
    // left for the edit to clear, so the plan can be compared unchanged.
    SpotReplayStore::Plan uncursored = workspaceFiveCardHand();
    uncursored.cursorStreet.reset();
    uncursored.cursorAction.reset();
    SpotReplayStore::Plan flopHand = uncursored;
    // Keeps the preflop and flop entries, so slot 3 starts empty and Ks lands beyond the last
    // stored street.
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
        // Only the attaching of a replay is ruled out; other reasons may appear in the list.
        EXPECT_EQ(std::ranges::count(reasons, std::string("attach replay")), 0);
        EXPECT_EQ(spot.boardSlots().cardStrings()[std::size_t(c.slot)], c.card);
        EXPECT_EQ(storedPlan(), c.plan);
    }
}

// A new hand from a default setup shows the entry form inside the hand block, and a click on Fold
// passes the action from UTG to HJ.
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
    // The headline is asked for again rather than kept from before the click, so the check holds
    // even if the bar was rebuilt for the next player.
    ASSERT_TRUE(bar->headline());
    EXPECT_EQ(bar->headline()->text(), u"HJ to act"_s);
    EXPECT_EQ(hand->entryForm()->finishButton()->spec().title, u"Finish early"_s);
}

// Follows one board through picking, dismissing, folding and undoing; each stage starts from the
// state the previous one left.
TEST_F(WorkspaceViewTest, TheBoardRowBuildsTheSpotsBoardThroughItsPickerAndFoldsToItsLine)
{
    SpotSession& spot = newSpot();
    // Empties the undo stack so that the count of 3 below comes from the three picks alone.
    spot.undoManager().removeAll();
    const auto view = show(spot);
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    BoardSelectorView& editor = boardEditorOf(*view);
    EXPECT_TRUE(editor.hint()->isVisible());

    // One click on the first chip is enough for the whole flop: the picker stays open as the picks
    // move on, and closes by itself after the third card.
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
    // Checked before the event loop runs, so the target has to be dropped during the click itself
    // and not in a later update.
    EXPECT_EQ(spot.boardSlots().explicitTarget(), std::nullopt);
    runEventLoopTurns();
    EXPECT_EQ(defaults->boolean(u"blockBoardFolded"_s), true);
    EXPECT_EQ(board.content(), nullptr);
    EXPECT_EQ(board.spec().summary, u"A♠ K♥ 2♣"_s);
    // Neither the Escape nor the fold added an undo step, so the newest step is still the pick of
    // 2c, and undoing it shortens the folded line to two cards.
    spot.undoManager().undo();
    runEventLoopTurns();
    EXPECT_EQ(board.spec().summary, u"A♠ K♥"_s);
}

// The folded line comes from the slots: an empty board has its own wording, an unknown card shows
// as a question mark in its place, and empty slots at the end are left out.
TEST_F(WorkspaceViewTest, TheFoldedBoardRowReadsItsCardsAndItsMenuMovesNothing)
{
    // Folded before any view exists, so the rows are built folded and never go through the fold
    // click.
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
        // The spec holds the text asked for and drawnSummary the text as drawn; they must agree,
        // so the line is not cut short.
        EXPECT_EQ(board.drawnSummary(), c.line);
    }

    const auto view = show(newSpot());
    Block& board = *view->blockCards()[0];
    // Emits the title row's signal directly, which opens the menu without a real right click.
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

// Hiding the row must also give back the space it took, so the columns move up to the top edge of
// their parent.
TEST_F(WorkspaceViewTest, AHiddenBoardLeavesNeitherItsRowNorItsDividerAndTheColumnsStartAtTheTop)
{
    const auto view = show(newSpot({"Ah", "7d", "2c"}));
    QWidget& area = *view->blockColumns().parentWidget();
    // Counts direct children only, which leaves out any divider nested inside a block.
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
    // The first card may now be another block, or there may be none at all; either way it is not
    // the Board.
    EXPECT_TRUE(view->blockCards().isEmpty() || view->blockCards()[0]->objectName() != Blocks::boardKey);
    EXPECT_EQ(shownDividers(), 0);
    EXPECT_EQ(view->blockColumns().geometry().top(), 0);
}

// Ghosts are the cards the played hand deals after the shown flop. Clicking one moves the replay
// cursor instead of opening the picker.
TEST_F(WorkspaceViewTest, AGhostCardOfThePlayedHandMovesItsReplayAndTheBoardFollowsWithoutAnUndoStep)
{
    const std::shared_ptr<SpotModel> stored = storedSpot("Played");
    SpotSession& spot = openPlayedHand(*tabs, *store, *stored);
    spot.boardSlots().setBoard({"Ah", "Kd", "Qs"});
    // Drops the step that setting the flop may have left, so canUndo below speaks only of the
    // jump.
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

    // The river ghost is clicked straight from the flop, so the jump has to fill the turn slot as
    // well as the river.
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

// Starting from five cards shows that the random flop clears the turn and river too, and that one
// undo brings all five back.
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
    // Each dealt card must parse as a real card, which rules out empty and unknown slots, and must
    // not be among the dead ones.
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_TRUE(Card::from(dealt[std::size_t(slot)])) << dealt[std::size_t(slot)];
        EXPECT_EQ(std::ranges::count(dead, dealt[std::size_t(slot)]), 0) << dealt[std::size_t(slot)];
    }
    EXPECT_EQ(spot.undoManager().stack()->count(), 1);
    EXPECT_EQ(spot.undoManager().undoActionName(), u"Random Flop"_s);
    spot.undoManager().undo();
    EXPECT_EQ(spot.boardSlots().cardStrings(), full);
}

// The matchup text and the picker's colors are both drawn from the live equity result, with the
// villain's label looked up by id.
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
            // Against 52.3 now, the A♠ gains 2.5 points and the J♦ loses 11.1, so the turn cards
            // differ and there is something to color.
            next.after = {{card("As"), 54.8}, {card("Jd"), 41.2}};
            round.nextCard = next;
            return round;
        },
        AnalyticsRecorder{});
    EquityCalcInputs inputs;
    inputs.hero = EquityCalcInputs::Hand{card("Ah"), card("Kh")};
    const std::vector<WeightedCombination> range{{combo("QcQd"), 1.0}, {combo("JsTs"), 0.5}};
    // The id 1 given here is the one the names list below uses; that match is what puts Villain 1
    // · BTN into the matchup.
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
    // Slot 3 is the turn, asked for with the three flop cards already down.
    EXPECT_FALSE(BoardPickerColors::make(model, 3, flop).isNone());
    // No villain named: no matchup, so the turn picker stays plain.
    EXPECT_TRUE(BoardPickerColors::make(WorkspaceBoardRow::nextCard(live, {u"Hero"_s, {}}), 3, flop).isNone());
}

} // namespace corvane::workspaceviewtest
