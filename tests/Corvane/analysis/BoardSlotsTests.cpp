/*
 * Checks the five board slots of a spot: how cards are placed, removed, dealt and cleared, and how
 * those edits reach undo and the analyzer. A user edit first calls the manual edit hook, then
 * changes the slots, writes to the analyzer and finally reports the applied board. Edits inside a
 * gesture become one undo step and one report. Setting or reseeding the board skips hooks and
 * undo. One board at a time is active, and just that one exchanges boards with its analyzer, which
 * receives the slots up to the first empty one.
 */
#include "Corvane/analysis/AnalysisInputs.h"
#include "Corvane/analysis/BoardSlots.h"
#include "Corvane/analysis/SpotCards.h"
#include "Corvane/app/UndoManager.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvaneCore/cards/Deck.h"
#include "CorvanePersistence/startup/SystemLog.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"

#include <QUndoStack>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

using Strings = BoardSlots::Strings;

using corvane::test::card;

// The spot's cards besides the board, as the session would give them.
class FakeSpotCards final : public SpotCards {
public:
    CardMask deadCardMask() const override { return dead; }
    CardMask exactEquityCardMask() const override { return equity; }

    // A mask of 0 blocks no card; a test sets these fields to whatever the spot should hold.
    CardMask dead = 0;
    CardMask equity = 0;
};

// A board wired like an open spot's: callbacks logged in order, an undo manager, and the
// analyzer bound, with its writes counted.
class BoardSlotsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        board.setSessionUndoManager(&undo);
        board.setOnManualEdit([this] { events.push_back("edit"); });
        // Logs one text per slot with "-" for an empty one, so the slot positions can be read off
        // the line.
        board.setOnManualEditApplied([this](const Strings& s) {
            std::string line = "applied";
            for (const std::string& text : s)
                line += " " + (text.empty() ? std::string("-") : text);
            events.push_back(line);
        });
        writes = std::make_unique<Signal<>::Connection>(analyzer->boardChanged.connect([this] { ++analyzerWrites; }));
        // Attaching also makes this the active board, without which its edits would not reach the
        // analyzer.
        board.attach(analyzer);
        // Reset after attaching, so a write made while binding is not charged to the test.
        analyzerWrites = 0;
    }

    // Sets the board without any of the edit machinery, and forgets what the setup saw.
    void start(const Strings& strings)
    {
        board.setBoard(strings);
        // setBoard leaves the analyzer alone, so the starting board has to be pushed to bring the
        // two in step.
        board.pushToAnalyzer();
        events.clear();
        analyzerWrites = 0;
    }

    // Declared before the analyzer, whose initializer uses it; members are initialized in
    // declaration order.
    InlineExecutor executor;
    std::shared_ptr<BoardAnalyzer> analyzer = std::make_shared<BoardAnalyzer>(false, nullptr, executor);
    // Declared before the board, which is given its address, so it is destroyed after the board.
    UndoManager undo{200};
    BoardSlots board;
    std::vector<std::string> events;
    int analyzerWrites = 0;
    // Declared last, so the connection goes before the analyzer and the counter its callback
    // changes.
    std::unique_ptr<Signal<>::Connection> writes;
};

const Strings emptyStrings{"", "", "", "", ""};

} // namespace

TEST_F(BoardSlotsTest, ANewBoardIsFiveEmptySlotsWithNothingBound)
{
    BoardSlots fresh;
    EXPECT_EQ(fresh.cardStrings(), emptyStrings);
    EXPECT_EQ(fresh.explicitTarget(), std::nullopt);
    EXPECT_EQ(fresh.sessionUndoManager(), nullptr);
    EXPECT_EQ(fresh.openGestureName(), std::nullopt);
    EXPECT_FALSE(fresh.gestureRecorded());
    EXPECT_FALSE(fresh.gestureEdited());
    EXPECT_FALSE(fresh.hasAnyCard());
    EXPECT_FALSE(fresh.isActive());
    // Slots compare by content: same card equal, another suit different, and an unknown card is
    // not the same as an empty slot.
    EXPECT_EQ(BoardSlots::Slot::of(card("Ah")), BoardSlots::Slot::of(card("Ah")));
    EXPECT_NE(BoardSlots::Slot::of(card("Ah")), BoardSlots::Slot::of(card("Ad")));
    EXPECT_NE(BoardSlots::Slot::unknown(), BoardSlots::Slot::empty());
}

TEST_F(BoardSlotsTest, TheTargetIsTheChosenSlotElseTheFirstEmptyOne)
{
    struct Case {
        Strings board;
        std::optional<int> chosen;
        std::optional<int> expected;
    };
    // An unknown card fills its slot, so for Ah, ?, empty, Kd, empty the target is 2. A chosen
    // slot wins even when it is filled, which is how a card on a full board gets replaced.
    const std::vector<Case> cases{
        {emptyStrings, std::nullopt, 0},
        {{"Ah", "?", "", "Kd", ""}, std::nullopt, 2},
        {{"Ah", "Kd", "Qs", "Jc", "Th"}, std::nullopt, std::nullopt},
        {{"Ah", "Kd", "Qs", "Jc", "Th"}, 1, 1},
        {emptyStrings, 4, 4},
        // A slot the board does not have is no choice.
        {{"Ah", "", "", "", ""}, 5, 1},
        {{"Ah", "", "", "", ""}, -1, 1},
    };
    for (const Case& c : cases) {
        board.setBoard(c.board);
        // Set after the board, because setBoard drops the chosen slot.
        board.setExplicitTarget(c.chosen);
        EXPECT_EQ(board.targetSlot(), c.expected);
    }
}

TEST_F(BoardSlotsTest, PlacingIntoAFullBoardChangesNothing)
{
    // With no slot chosen and none empty there is no target, so both ways of placing stop before
    // the edit hook, the undo step and the analyzer.
    start({"Ah", "Kd", "Qs", "Jc", "Th"});
    board.place(card("2c"));
    EXPECT_FALSE(board.placeAdvancing(card("2c")));
    EXPECT_EQ(board.cardStrings(), (Strings{"Ah", "Kd", "Qs", "Jc", "Th"}));
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(analyzerWrites, 0);
}

TEST_F(BoardSlotsTest, PlaceIsOneBoardChangeReportedAfterTheAnalyzerHasIt)
{
    start({"Ah", "", "", "", ""});
    // Choosing slot 2 leaves a gap at slot 1, which the second half of the test fills.
    board.setExplicitTarget(2);
    // No card means the unknown card, which occupies the slot as "?".
    board.place(std::nullopt);

    EXPECT_EQ(board.cardStrings(), (Strings{"Ah", "", "?", "", ""}));
    // The choice is used up by the placement, so the next card goes to the first empty slot again.
    EXPECT_EQ(board.explicitTarget(), std::nullopt);
    EXPECT_EQ(events, (std::vector<std::string>{"edit", "applied Ah - ? - -"}));
    EXPECT_EQ(undo.undoActionName(), u"Board Change"_s);
    // Behind the empty second slot the Unknown card is no part of the analysed board.
    EXPECT_EQ(analyzerWrites, 0);

    std::vector<std::string> seenByAnalyzer;
    // Copies the log at the moment the analyzer changes, which shows which callbacks had run by
    // then: the edit hook, but not yet the applied report.
    auto seen = analyzer->boardChanged.connect([&] { seenByAnalyzer = events; });
    events.clear();
    board.place(card("Kd"));
    // Filling slot 1 closes the gap, so the analyzer now receives the unknown card in slot 2 as
    // well.
    EXPECT_EQ(analyzer->board(), (BoardAnalyzer::Board{card("Ah"), card("Kd"), std::nullopt}));
    EXPECT_EQ(analyzerWrites, 1);
    EXPECT_EQ(seenByAnalyzer, std::vector<std::string>{"edit"});
    EXPECT_EQ(events, (std::vector<std::string>{"edit", "applied Ah Kd ? - -"}));
    EXPECT_EQ(undo.stack()->count(), 2);
}

TEST_F(BoardSlotsTest, TheStepCapturesTheBoardThatTheManualEditHookLeft)
{
    // A played hand entered by hand puts its full board in place before the edit applies.
    board.setOnManualEdit([this] {
        // The hook runs on undo too; by then the board has cards, so it does not set them a second
        // time.
        events.push_back("edit");
        if (!board.hasAnyCard())
            board.setBoard({"Ah", "Kd", "Qs", "Jc", "Th"});
    });
    int published = 0;
    QObject::connect(&board, &BoardSlots::cardSlotsChanged, [&] { ++published; });
    board.setExplicitTarget(4);
    // The hook's setBoard drops the chosen slot and fills the board, which would leave no target.
    // The card still lands in slot 4, so the target has to be read before the hook is called.
    board.place(card("2c"));
    EXPECT_EQ(board.cardStrings(), (Strings{"Ah", "Kd", "Qs", "Jc", "2c"}));
    // One signal comes from the hook's setBoard and one from the placement.
    EXPECT_EQ(published, 2);

    undo.undo();
    // Undo returns to the board the hook put in place, not to the empty one before it, so the old
    // board must be captured after the hook.
    EXPECT_EQ(board.cardStrings(), (Strings{"Ah", "Kd", "Qs", "Jc", "Th"}));
}

TEST_F(BoardSlotsTest, RemovingTheTurnKeepsTheRiverAndTheNextCardRefillsTheTurn)
{
    start({"Ah", "Kd", "Qs", "Jc", "Th"});
    // The slot is emptied without moving the river forward. The river then sits behind a gap, so
    // the analyzer gets the three flop cards.
    board.remove(3);
    EXPECT_EQ(board.cardStrings(), (Strings{"Ah", "Kd", "Qs", "", "Th"}));
    EXPECT_EQ(analyzer->board(), (BoardAnalyzer::Board{card("Ah"), card("Kd"), card("Qs")}));
    // The emptied slot becomes the chosen one, ready for a replacement card.
    EXPECT_EQ(board.explicitTarget(), 3);
    EXPECT_EQ(undo.undoActionName(), u"Board Change"_s);
    EXPECT_EQ(events, (std::vector<std::string>{"edit", "applied Ah Kd Qs - Th"}));

    board.place(card("2c"));
    EXPECT_EQ(board.cardStrings(), (Strings{"Ah", "Kd", "Qs", "2c", "Th"}));
}

TEST_F(BoardSlotsTest, RemovingAnEmptyOrMissingSlotDoesNothing)
{
    start({"Ah", "", "", "", ""});
    board.setExplicitTarget(4);
    // Slot 1 is empty, and -1 and 5 lie outside the board; none of them may cause a report, an
    // undo step or a change of the chosen slot.
    for (int slot : {1, -1, 5})
        board.remove(slot);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(board.explicitTarget(), 4);
}

TEST_F(BoardSlotsTest, PlaceAdvancingMovesThroughTheFlopOnly)
{
    // A true result means that another flop slot is open and has become the chosen one.
    EXPECT_TRUE(board.placeAdvancing(card("Ah")));
    EXPECT_EQ(board.explicitTarget(), 1);
    EXPECT_TRUE(board.placeAdvancing(card("Kd")));
    EXPECT_EQ(board.explicitTarget(), 2);
    // The flop is full after this card, so there is nowhere to advance and the choice is dropped.
    EXPECT_FALSE(board.placeAdvancing(card("Qs")));
    EXPECT_EQ(board.explicitTarget(), std::nullopt);
    // With no choice the card falls into the first empty slot, the turn. The turn has a single
    // card, so there is no advance to the river.
    EXPECT_FALSE(board.placeAdvancing(card("Jc")));
    EXPECT_EQ(board.cardStrings(), (Strings{"Ah", "Kd", "Qs", "Jc", ""}));
    EXPECT_EQ(undo.stack()->count(), 4);
}

TEST_F(BoardSlotsTest, PlaceAdvancingWrapsRoundTheFlop)
{
    // Starting in the middle, the order is slot 1, then 2, then round to 0.
    board.setExplicitTarget(1);
    EXPECT_TRUE(board.placeAdvancing(card("Ah")));
    EXPECT_EQ(board.explicitTarget(), 2);
    EXPECT_TRUE(board.placeAdvancing(card("Kd")));
    EXPECT_EQ(board.explicitTarget(), 0);
    EXPECT_FALSE(board.placeAdvancing(card("Qs")));
    EXPECT_EQ(board.cardStrings(), (Strings{"Qs", "Ah", "Kd", "", ""}));
}

TEST_F(BoardSlotsTest, RandomFlopIsOneStepThatUndoesToTheOldBoard)
{
    start({"Ah", "Kd", "Qs", "Jc", ""});
    FakeSpotCards spot;
    // A fixed seed keeps the deal the same on each run with the same library.
    std::mt19937 random(7);
    board.dealRandomFlop(spot, random);

    EXPECT_EQ(undo.stack()->count(), 1);
    EXPECT_EQ(undo.undoActionName(), u"Random Flop"_s);
    const Strings dealt = board.cardStrings();
    // Three distinct bits in the mask show that no card was dealt twice; the old turn must be gone
    // as well.
    EXPECT_EQ(popCount(board.knownCards()), 3);
    EXPECT_EQ((Strings{dealt[3], dealt[4]}), (Strings{"", ""}));
    EXPECT_EQ(board.openGestureName(), std::nullopt);
    // Each change is announced before it happens; the board is reported once, at the end.
    ASSERT_EQ(events.size(), 5u);
    // The count fits one clear and three placed cards.
    EXPECT_EQ(std::count(events.begin(), events.end(), "edit"), 4);
    EXPECT_EQ(events.back().substr(0, 7), "applied");
    EXPECT_EQ(analyzer->board().size(), 3u);

    undo.undo();
    EXPECT_EQ(board.cardStrings(), (Strings{"Ah", "Kd", "Qs", "Jc", ""}));
    EXPECT_EQ(analyzer->board(), (BoardAnalyzer::Board{card("Ah"), card("Kd"), card("Qs"), card("Jc")}));
    // One applied report came from the deal and one from the undo.
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e != "edit"; }), 2);
    EXPECT_EQ(events.back(), "applied Ah Kd Qs Jc -");

    undo.redo();
    EXPECT_EQ(board.cardStrings(), dealt);
}

TEST_F(BoardSlotsTest, ClearingAnEmptyBoardStillMakesAClearBoardStep)
{
    board.clear();
    // Clearing records a step and reports even with nothing to clear, unlike a gesture in which no
    // edit was made.
    EXPECT_EQ(undo.stack()->count(), 1);
    EXPECT_EQ(undo.undoActionName(), u"Clear Board"_s);
    EXPECT_EQ(events, (std::vector<std::string>{"edit", "applied - - - - -"}));
}

TEST_F(BoardSlotsTest, UndoAndRedoReportAroundTheChangeAndDropTheTarget)
{
    start({"Ah", "Kd", "", "", ""});
    board.place(card("Qs"));
    // Chosen after the placement, to show that the undo drops it.
    board.setExplicitTarget(4);
    events.clear();

    undo.undo();
    EXPECT_EQ(board.cardStrings(), (Strings{"Ah", "Kd", "", "", ""}));
    EXPECT_EQ(board.explicitTarget(), std::nullopt);
    EXPECT_EQ(events, (std::vector<std::string>{"edit", "applied Ah Kd - - -"}));
    EXPECT_EQ(undo.redoActionName(), u"Board Change"_s);

    board.setExplicitTarget(0);
    events.clear();
    undo.redo();
    EXPECT_EQ(board.cardStrings(), (Strings{"Ah", "Kd", "Qs", "", ""}));
    EXPECT_EQ(board.explicitTarget(), std::nullopt);
    EXPECT_EQ(events, (std::vector<std::string>{"edit", "applied Ah Kd Qs - -"}));
    EXPECT_EQ(analyzer->board().size(), 3u);

    // The redo must leave the step undoable again.
    undo.undo();
    EXPECT_EQ(board.cardStrings(), (Strings{"Ah", "Kd", "", "", ""}));
}

TEST_F(BoardSlotsTest, AnUndoDropsAnOpenGesture)
{
    board.place(card("Ah"));
    board.openGesture(u"Random Flop"_s);
    // Clearing inside the open gesture marks it as both recorded and edited, the state the undo
    // has to reset.
    board.clear();
    EXPECT_TRUE(board.gestureRecorded());
    EXPECT_TRUE(board.gestureEdited());
    // Takes back the clear but not the placement made before the gesture, so Ah returns.
    undo.undo();
    EXPECT_EQ(board.openGestureName(), std::nullopt);
    EXPECT_FALSE(board.gestureRecorded());
    EXPECT_FALSE(board.gestureEdited());
    EXPECT_EQ(board.cardStrings(), (Strings{"Ah", "", "", "", ""}));
}

TEST_F(BoardSlotsTest, AGestureThatChangedNothingReportsNothing)
{
    board.openGesture(u"Board Change"_s);
    // Reports wait for the close, and with no edit in between there is nothing to report or undo.
    board.closeGesture();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(BoardSlotsTest, ThePlayedHandBoardChangeStopsAtTheFirstTextThatIsNoCard)
{
    start({"2c", "3c", "4c", "5c", "6c"});
    // Reading ends at "?", so Tc is not placed although it is a card. The old cards in the last
    // two slots are cleared and not kept.
    board.placeBoard({"Ah", "Kd", "Qs", "?", "Tc"});
    EXPECT_EQ(board.cardStrings(), (Strings{"Ah", "Kd", "Qs", "", ""}));
    EXPECT_EQ(undo.stack()->count(), 1);
    EXPECT_EQ(undo.undoActionName(), u"Board Change"_s);
    EXPECT_EQ(events.back(), "applied Ah Kd Qs - -");
    // As with a random flop, this fits one clear and three cards, all undone by a single step.
    EXPECT_EQ(std::count(events.begin(), events.end(), "edit"), 4);
    undo.undo();
    EXPECT_EQ(board.cardStrings(), (Strings{"2c", "3c", "4c", "5c", "6c"}));
}

TEST_F(BoardSlotsTest, SetBoardReadsFiveStringsAndNothingElseHappens)
{
    board.setExplicitTarget(3);
    // Covers the odd inputs: "Zz" is no card and leaves its slot empty, "kd" is read in either
    // case and given back as "Kd", and the sixth text is dropped.
    board.setBoard({"Ah", "?", "Zz", "", "kd", "Qs"});
    EXPECT_EQ(board.cardStrings(), (Strings{"Ah", "?", "", "", "Kd"}));
    EXPECT_EQ(board.explicitTarget(), std::nullopt);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(analyzerWrites, 0);
    EXPECT_TRUE(analyzer->board().empty());

    // A short list leaves the remaining slots empty.
    board.setBoard({"Ah"});
    EXPECT_EQ(board.cardStrings(), (Strings{"Ah", "", "", "", ""}));
}

TEST_F(BoardSlotsTest, OnlyTheActiveBoardWritesAndTakesItsAnalyzersBoard)
{
    auto otherAnalyzer = std::make_shared<BoardAnalyzer>(false, nullptr, executor);
    BoardSlots other;
    other.setSessionUndoManager(&undo);
    // Takes the active role from the fixture's board, which stays attached but goes quiet.
    other.attach(otherAnalyzer);
    EXPECT_TRUE(other.isActive());
    EXPECT_FALSE(board.isActive());
    EXPECT_EQ(BoardSlots::activeBoard(), &other);

    // The hidden board keeps its slots and leaves its analyzer alone.
    board.place(card("Ah"));
    // A reseed is ignored too while the board is not active, so Ah stays in place.
    board.reseed({card("Kd"), card("Qs"), card("Jc")});
    EXPECT_EQ(board.cardStrings(), (Strings{"Ah", "", "", "", ""}));
    EXPECT_EQ(analyzerWrites, 0);
    EXPECT_TRUE(analyzer->board().empty());

    // Becoming active again pushes the card placed in the meantime, in one write.
    board.attach(analyzer);
    EXPECT_EQ(analyzerWrites, 1);
    EXPECT_EQ(analyzer->board(), (BoardAnalyzer::Board{card("Ah")}));
    // Neither attaching again nor pushing writes a board the analyzer already has.
    board.attach(analyzer);
    board.pushToAnalyzer();
    EXPECT_EQ(analyzerWrites, 1);
}

TEST_F(BoardSlotsTest, TheActiveBoardReadsAsNoneOnceItIsGone)
{
    {
        BoardSlots passing;
        passing.attach(analyzer);
        EXPECT_EQ(BoardSlots::activeBoard(), &passing);
    }
    // Destroying the active board clears the shared pointer; the role does not fall back to the
    // fixture's board.
    EXPECT_EQ(BoardSlots::activeBoard(), nullptr);
}

TEST_F(BoardSlotsTest, ReseedTakesADifferentBoardQuietlyAndTracesIt)
{
    std::vector<std::string> lines;
    SystemLog::setSink([&](const std::string& line) { lines.push_back(line); });
    // The trace switch is static and outlives this test, so its value is kept and put back at the
    // end.
    const bool traced = BoardSlots::traceReseeds();
    BoardSlots::setTraceReseeds(true);
    board.setTraceName(u"47787F7A-10BB-426A-8AA7-AEFEACEEB519"_s);
    start({"Ah", "Kd", "Qs", "", "2c"});
    board.setExplicitTarget(3);

    // The board the slots would push themselves: nothing changes, nothing is traced.
    board.reseed({card("Ah"), card("Kd"), card("Qs")});
    EXPECT_EQ(board.explicitTarget(), 3);
    EXPECT_EQ(board.cardStrings(), (Strings{"Ah", "Kd", "Qs", "", "2c"}));
    EXPECT_TRUE(lines.empty());

    // A different board replaces all five slots, so the 2c is lost. A missing card becomes the
    // unknown card.
    board.reseed({card("Ah"), std::nullopt, card("Jc"), card("Th")});
    EXPECT_EQ(board.cardStrings(), (Strings{"Ah", "?", "Jc", "Th", ""}));
    EXPECT_EQ(board.explicitTarget(), std::nullopt);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(analyzerWrites, 0);
    // The left side prints the five old slots, the right side the incoming board at its own
    // length, with "nil" for the unknown card.
    EXPECT_EQ(lines, std::vector<std::string>{"[P8TRACE] reseed 47787F7A-10BB-426A-8AA7-AEFEACEEB519: "
                                              "[\"Ah\", \"Kd\", \"Qs\", \"\", \"2c\"] -> "
                                              "[\"Ah\", \"nil\", \"Jc\", \"Th\"]"});

    BoardSlots::setTraceReseeds(false);
    board.reseed({card("9s")});
    EXPECT_EQ(lines.size(), 1u);
    BoardSlots::setTraceReseeds(traced);
    // The sink refers to the local list above, so it has to be replaced before the test returns.
    SystemLog::setSink({});
}

TEST_F(BoardSlotsTest, WithoutUndoTheBoardStillChanges)
{
    undo.disableRegistration();
    board.place(card("Ah"));
    board.openGesture(u"Random Flop"_s);
    board.clear();
    // The clear did edit the board, but with registration off no step was made, and the flag
    // tracks the step.
    EXPECT_FALSE(board.gestureRecorded());
    board.closeGesture();
    // Switched back on before the query, so the answer reflects an empty stack.
    undo.enableRegistration();
    EXPECT_FALSE(undo.canUndo());

    // A board with no undo manager, analyzer or callbacks still takes edits; after the clear, the
    // next card starts at slot 0 again.
    BoardSlots alone;
    alone.place(card("Kd"));
    alone.clear();
    alone.place(card("Qs"));
    EXPECT_EQ(alone.cardStrings(), (Strings{"Qs", "", "", "", ""}));
}

TEST_F(BoardSlotsTest, AnAnalyzerThatWentAwayIsSkipped)
{
    // Gives up the fixture's reference while the board is still attached and active.
    analyzer.reset();
    board.place(card("Ah"));
    board.pushToAnalyzer();
    // The board still accepts the reseed, so Kd replaces the Ah placed before.
    board.reseed({card("Kd")});
    EXPECT_EQ(board.cardStrings(), (Strings{"Kd", "", "", "", ""}));
}

TEST_F(BoardSlotsTest, KnownCardsAndUsedCardsLeaveOutEmptyAndUnknownSlots)
{
    start({"Ah", "?", "Qs", "", "2c"});
    EXPECT_EQ(board.knownCards(), card("Ah").mask() | card("Qs").mask() | card("2c").mask());
    EXPECT_TRUE(board.hasAnyCard());
    board.setBoard({"", "?", "", "", ""});
    // An unknown card counts as a card on the board but adds nothing to the mask, as it names no
    // card to block.
    EXPECT_TRUE(board.hasAnyCard());
    EXPECT_EQ(board.knownCards(), 0u);

    board.setBoard({"Ah", "", "", "", "2c"});
    FakeSpotCards spot;
    spot.dead = card("9d").mask();
    spot.equity = card("Ks").mask() | card("Kh").mask();
    // The union of three sources: the known board cards, the dead cards and the exact Equity
    // hands.
    EXPECT_EQ(usedCards(board, spot),
              card("Ah").mask() | card("2c").mask() | card("9d").mask() | card("Ks").mask() | card("Kh").mask());
}

TEST(AnalysisInputs, FlopIsKnownUnlessAFlopCardIsUnknown)
{
    const Card ah = *Card::from("Ah");
    const Card kd = *Card::from("Kd");
    struct Case {
        BoardAnalyzer::Board board;
        bool known;
    };
    // Only the first three entries matter, so an unknown turn or river is fine, and so is an empty
    // board. Repeated cards do no harm here, as the rule looks just for missing ones.
    const std::vector<Case> cases{
        {{}, true},
        {{ah, kd, ah}, true},
        {{ah, kd, ah, std::nullopt}, true},
        {{ah, kd, ah, kd, std::nullopt}, true},
        {{ah, kd, ah, std::nullopt, std::nullopt}, true},
        {{std::nullopt}, false},
        {{ah, kd, std::nullopt}, false},
        {{ah, std::nullopt, kd, kd, kd}, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(AnalysisInputs::flopIsKnown(cases[i].board), cases[i].known) << "case " << i;
}

// Random flops dealt over random dead cards and Equity hands never repeat a card, and deal
// only from what is left.
TEST(BoardSlotsRandomFlop, TenThousandFlopsNeverRepeatACard)
{
    // Separate generators with fixed seeds: one sets up the rounds and the other deals the flops.
    std::mt19937 random(20261217);
    std::mt19937 dealer(9);
    BoardSlots board;
    FakeSpotCards spot;
    CardMask seen = 0;
    for (int round = 0; round < 10000; ++round) {
        std::vector<Card> deck(Deck::all.begin(), Deck::all.end());
        std::shuffle(deck.begin(), deck.end(), random);
        auto next = deck.begin();
        spot.dead = 0;
        spot.equity = 0;
        // Gives 0 to 8 dead cards. With up to 4 Equity cards and 2 board cards, a round takes at
        // most 14 from the shuffled deck, so the iterator stays inside it.
        for (int i = int(random() % 9); i > 0; --i)
            spot.dead |= (next++)->mask();
        // Hero's two cards, and sometimes a villain's.
        for (int i = random() % 2 ? 4 : 2; i > 0; --i)
            spot.equity |= (next++)->mask();
        // A braced list is evaluated left to right, so the two increments take different cards.
        // The old board mixes cards, an unknown and gaps, which the deal has to replace.
        board.setBoard({(next++)->description(), "?", "", (next++)->description(), ""});

        board.dealRandomFlop(spot, dealer);
        const BoardAnalyzer::Board flop = board.analyzerBoard();
        ASSERT_EQ(flop.size(), 3u) << "round " << round;
        const CardMask dealt = board.knownCards();
        // Together with the size of 3 above, this means three different known cards on the flop
        // and none behind it.
        ASSERT_EQ(popCount(dealt), 3) << "round " << round;
        ASSERT_EQ(dealt & (spot.dead | spot.equity), 0u) << "round " << round;
        seen |= dealt;
    }
    // Over the whole run each card of the deck has to turn up at least once, so none is wrongly
    // kept out of the deal.
    EXPECT_EQ(seen, FULL_DECK);
}
