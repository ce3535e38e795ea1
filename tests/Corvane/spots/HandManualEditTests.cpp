/*
 * Checks edits to a stored hand that was entered by hand: changing shown cards, changing the
 * board, and the undo steps both leave. Each test starts from the same heads-up river hand,
 * attached to a stored spot that the session points to by ID. Shown-card edits go to the stored
 * replay and are read back from the store, while board edits are followed in the session's board
 * slots. Both kinds of step land in the session's one undo manager.
 */
#include "Corvane/app/UndoManager.h"
#include "Corvane/hands/SpotReplayStore.h"
#include "Corvane/spots/HandManualEdit.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/updates/AnalyticsRecorder.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvanePersistence/library/SpotImportMeta.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane;
using Plan = SpotReplayStore::Plan;
using ManualEditBoard = std::vector<std::string>;
using namespace Qt::StringLiterals;

namespace handmanualedittest {

// Heads-up to the river: the Hero (BTN) shows Kd Ah and wins, the big blind shows nothing.
Plan shownRiverHand()
{
    using Act = SpotReplayStore::ActionPlan;
    Plan plan;
    plan.smallBlindChips = 50;
    plan.bigBlindChips = 100;
    // The button's cards fill both the hole and the shown list, so a test can tell whether an edit
    // changes one or both. The big blind's lists are both empty.
    plan.players = {{"BTN", 1, "BTN", 10000, true, {"Kd", "Ah"}, {"Kd", "Ah"}}, {"BB", 2, "BB", 10000, false, {}, {}}};
    // Each street lists the whole board so far, not just its new cards. The pot is 50 + 100 = 150
    // after the blinds, and the button's call adds 50 more, which gives the 200 that stays through
    // the checks and goes to the winner.
    plan.streets = {
        {HHStreet::preflop,
         {},
         150,
         {Act{"BTN", ReplayVerb::post, 50, false}, Act{"BB", ReplayVerb::post, 100, false},
          Act{"BTN", ReplayVerb::call, 50, false}, Act{"BB", ReplayVerb::check, 0, false}}},
        {HHStreet::flop,
         {"7d", "2c", "9s"},
         200,
         {Act{"BB", ReplayVerb::check, 0, false}, Act{"BTN", ReplayVerb::check, 0, false}}},
        {HHStreet::turn,
         {"7d", "2c", "9s", "Ks"},
         200,
         {Act{"BB", ReplayVerb::check, 0, false}, Act{"BTN", ReplayVerb::check, 0, false}}},
        {HHStreet::river,
         {"7d", "2c", "9s", "Ks", "3h"},
         200,
         {Act{"BB", ReplayVerb::check, 0, false}, Act{"BTN", ReplayVerb::check, 0, false}}},
    };
    plan.winners = {{"BTN", 200}};
    return plan;
}

// An open spot over a stored hand entered by hand.
class HandManualEditTest : public spotstoretest::SpotStoreTest {
protected:
    HandManualEditTest()
    {
        // The spot must be stored and have its replay before the session gets its ID, because the
        // edits under test find the hand through that ID.
        stored = storedSpot("Manual");
        SpotReplayStore::attach(shownRiverHand(), *stored, *store, true);
        session.setSpotID(stored->id());
    }

    // Reads the store afresh on each call, so a plan taken earlier stays as a snapshot to compare
    // with. The spot and its replay must exist, as neither pointer is checked.
    Plan storedPlan() const { return SpotReplayStore::plan(*store->spotModel(stored->id())->replay()); }
    // The reference points into the given plan, so a temporary plan is good only within the same
    // expression. An unknown ID throws, which fails the test instead of returning a wrong player.
    const SpotReplayStore::PlayerPlan& player(const Plan& plan, const std::string& id) const
    {
        for (const auto& seated : plan.players)
            if (seated.playerID == id)
                return seated;
        throw std::out_of_range(id);
    }

    // Must come before the session, which is constructed with it.
    InlineExecutor executor;
    std::shared_ptr<SpotModel> stored;
    SpotSession session{executor, EquityLiveModel::Compute{}, AnalyticsRecorder{}};
};

TEST_F(HandManualEditTest, OnlyAStoredHandEnteredByHandCanBeEdited)
{
    EXPECT_TRUE(HandManualEdit::canEdit(*stored));

    // The same hand attached in the same way is refused once the spot has import metadata, so that
    // metadata alone makes the difference here.
    const auto imported = storedSpot("Imported");
    imported->setImportMeta(std::make_shared<SpotImportMeta>());
    SpotReplayStore::attach(shownRiverHand(), *imported, *store, true);
    EXPECT_FALSE(HandManualEdit::canEdit(*imported));

    const auto bare = storedSpot("No hand");
    EXPECT_FALSE(HandManualEdit::canEdit(*bare));

    // A spot never stored: nothing is written and no step registered.
    SpotSession unstored{executor, EquityLiveModel::Compute{}, AnalyticsRecorder{}};
    EXPECT_FALSE(HandManualEdit::setShown({"BB", {"Qs"}, std::nullopt}, unstored, *store));
    EXPECT_FALSE(HandManualEdit::boardEdited({"Qs", "Qd", "Qc", "", ""}, unstored, *store));
    EXPECT_FALSE(HandManualEdit::willEditBoard(unstored, *store));
    EXPECT_FALSE(unstored.undoManager().canUndo());
}

TEST_F(HandManualEditTest, PromptsNameTheStreetOrThePlayerWhoShows)
{
    const Plan plan = shownRiverHand();
    // Slots 0 to 2 belong to the flop, 3 to the turn and 4 to the river. The hero is marked with
    // (H), and an ID that is not in the plan is shown as it stands.
    const std::pair<HandManualEdit::Target, std::string> cases[] = {
        {HandManualEdit::BoardSlot{0}, "Deal the flop"},        {HandManualEdit::BoardSlot{2}, "Deal the flop"},
        {HandManualEdit::BoardSlot{3}, "Deal the turn"},        {HandManualEdit::BoardSlot{4}, "Deal the river"},
        {HandManualEdit::ShownCard{"BTN", 0}, "BTN (H) shows"}, {HandManualEdit::ShownCard{"BB", 1}, "BB shows"},
        {HandManualEdit::ShownCard{"p9", 0}, "p9 shows"},
    };
    for (const auto& [target, text] : cases)
        EXPECT_EQ(HandManualEdit::prompt(target, plan), text);
}

TEST_F(HandManualEditTest, UsedCardsAreTheKnownBoardDeadHoleAndShownCards)
{
    // The board comes from the session's slots and not from the plan's streets, so Ks and 3h are
    // not in the expected mask. "?", "x9" and "zz" are no cards and are skipped. Kd and Ah are
    // both hole and shown cards but set their bits once.
    Plan plan = shownRiverHand();
    plan.players[1].shownCards = {"Qh", "x9"};
    session.boardSlots().setBoard({"7d", "?", "9s"});
    session.setDeadCards({"2s", "zz"});
    const auto mask = [](std::vector<std::string> texts) {
        CardMask out = 0;
        for (const std::string& text : texts)
            out |= Card::from(text)->mask();
        return out;
    };
    EXPECT_EQ(HandManualEdit::usedCards(plan, session), mask({"7d", "9s", "2s", "Kd", "Ah", "Qh"}));
}

TEST_F(HandManualEditTest, AShownCardAtIndexOneOfAPlayerShowingNothingIsHisOnlyCard)
{
    // Index 1 with nothing at index 0 must not leave an empty first entry, so the list ends up as
    // just Qs. The big blind is not the hero, so his hole cards stay empty.
    HandManualEdit::apply(*Card::from("Qs"), HandManualEdit::ShownCard{"BB", 1}, storedPlan(), session, *store);
    const Plan after = storedPlan();
    EXPECT_EQ(player(after, "BB").shownCards, ManualEditBoard{"Qs"});
    EXPECT_TRUE(player(after, "BB").holeCards.empty());
    EXPECT_EQ(session.undoManager().undoActionName(), u"Change Shown Cards"_s);
}

TEST_F(HandManualEditTest, TheHerosShownCardChangesHisHoleCardsAndUndoAndRedoFollow)
{
    const Plan before = storedPlan();
    // Index 0 replaces Kd in both of the hero's lists and leaves Ah alone. The winners stay as
    // stored: changing a card does not work out the result again.
    HandManualEdit::apply(*Card::from("Qc"), HandManualEdit::ShownCard{"BTN", 0}, before, session, *store);
    const Plan edited = storedPlan();
    EXPECT_EQ(player(edited, "BTN").shownCards, (ManualEditBoard{"Qc", "Ah"}));
    EXPECT_EQ(player(edited, "BTN").holeCards, (ManualEditBoard{"Qc", "Ah"}));
    EXPECT_EQ(edited.winners, before.winners);

    session.undoManager().undo();
    EXPECT_EQ(player(storedPlan(), "BTN").shownCards, (ManualEditBoard{"Kd", "Ah"}));
    EXPECT_EQ(player(storedPlan(), "BTN").holeCards, (ManualEditBoard{"Kd", "Ah"}));
    ASSERT_TRUE(session.undoManager().canRedo());
    session.undoManager().redo();
    EXPECT_EQ(storedPlan(), edited);
    EXPECT_EQ(session.undoManager().undoActionName(), u"Change Shown Cards"_s);
}

TEST_F(HandManualEditTest, AnUnchangedStepAnswersFalseAndRegistersNothing)
{
    const int saved = saves;
    // The first call passes the cards already stored and the second names a player who is not in
    // the hand. Both must return before writing, which the save counter confirms.
    EXPECT_FALSE(HandManualEdit::setShown({"BTN", {"Kd", "Ah"}, ManualEditBoard{"Kd", "Ah"}}, session, *store));
    EXPECT_FALSE(HandManualEdit::setShown({"p9", {"Qs"}, std::nullopt}, session, *store));
    EXPECT_FALSE(session.undoManager().canUndo());
    EXPECT_EQ(saves, saved);

    // With registration off the edit is written but leaves no step.
    session.undoManager().disableRegistration();
    EXPECT_TRUE(HandManualEdit::setShown({"BB", {"Qs"}, std::nullopt}, session, *store));
    session.undoManager().enableRegistration();
    EXPECT_FALSE(session.undoManager().canUndo());
}

TEST_F(HandManualEditTest, ARiverPickBeyondTheFlopStopsAtTheGapInOneBoardChange)
{
    // Keeping two streets leaves preflop and flop, so the board has three cards and slot 3 is
    // empty.
    Plan flopOnly = shownRiverHand();
    flopOnly.streets.resize(2);
    // The computed board keeps the gap as an empty string and still holds the pick in slot 4. In
    // the full hand, slot 1 simply swaps 2c for Qs and the later cards stay.
    EXPECT_EQ(HandManualEdit::board("Qs", 4, flopOnly), (ManualEditBoard{"7d", "2c", "9s", "", "Qs"}));
    EXPECT_EQ(HandManualEdit::board("Qs", 1, shownRiverHand()), (ManualEditBoard{"7d", "Qs", "9s", "Ks", "3h"}));

    int edits = 0;
    std::vector<BoardSlots::Strings> applied;
    session.boardSlots().setOnManualEdit([&edits] { ++edits; });
    session.boardSlots().setOnManualEditApplied(
        [&applied](const BoardSlots::Strings& board) { applied.push_back(board); });
    HandManualEdit::apply(*Card::from("Qs"), HandManualEdit::BoardSlot{4}, flopOnly, session, *store);
    // Applying stops at the empty turn slot, so the river pick Qs does not reach the session's
    // board.
    const ManualEditBoard expected{"7d", "2c", "9s", "", ""};
    EXPECT_EQ(session.boardSlots().cardStrings(), expected);
    // Announced before each change (the clear and three cards), reported once at the end.
    EXPECT_EQ(edits, 4);
    EXPECT_EQ(applied, std::vector<BoardSlots::Strings>{expected});
    EXPECT_EQ(session.undoManager().undoActionName(), u"Board Change"_s);
    // One undo empties the stack, which shows that the clear and the three cards were registered
    // as a single step.
    session.undoManager().undo();
    EXPECT_FALSE(session.undoManager().canUndo());
}

TEST_F(HandManualEditTest, BeforeABoardEditTheWholeBoardComesBackAndTheCursorGoes)
{
    // The cursor stands on the flop and the slots show three cards, although the stored hand runs
    // to the river.
    auto replay = store->spotModel(stored->id())->replay();
    replay->setCursorStreetRaw("flop");
    replay->setCursorAction(5);
    store->persist("set replay cursor");
    session.boardSlots().setBoard({"7d", "2c", "9s"});

    EXPECT_TRUE(HandManualEdit::willEditBoard(session, *store));
    EXPECT_EQ(session.boardSlots().cardStrings(), (ManualEditBoard{"7d", "2c", "9s", "Ks", "3h"}));
    // The replay is fetched again to see the stored cursor, whose cleared state is an empty street
    // and action -1. That cleared cursor is also why the next call answers false.
    replay = store->spotModel(stored->id())->replay();
    EXPECT_EQ(replay->cursorStreetRaw(), "");
    EXPECT_EQ(replay->cursorAction(), -1);

    // Without a cursor on a street the slots stay as the user has them.
    session.boardSlots().setBoard({"7d"});
    EXPECT_FALSE(HandManualEdit::willEditBoard(session, *store));
    EXPECT_EQ(session.boardSlots().cardStrings()[1], "");
}

} // namespace handmanualedittest
