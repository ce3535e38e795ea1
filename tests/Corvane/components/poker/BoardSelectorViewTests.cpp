/*
 * Drives the board block as a user would, with mouse and key events in a real window, and checks
 * that the chips, the picker popover, the board model and the undo stack agree. The fixture owns
 * the model and everything the view is built from; make() loads a board and builds the view over
 * it, so a test sets its inputs before calling it. The click helpers then send events and turn the
 * event loop, after which a test can read the popover and the board at once.
 */
#include "Corvane/analysis/SpotCards.h"
#include "Corvane/app/UndoManager.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/WorkspaceText.h"
#include "Corvane/components/poker/BoardSelectorView.h"
#include "Corvane/components/poker/CardPicker.h"
#include "Corvane/components/poker/CardSlotChip.h"
#include "CorvaneCore/base/Executor.h"
#include "tests/Corvane/components/poker/PlayingCardTestSupport.h"

#include <QAccessible>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace corvane;
using namespace corvane::cardtest;
using namespace Qt::StringLiterals;

namespace boardselectortests {

using Slot = BoardSlots::Slot;

// Spot cards whose two masks a test sets by hand. Both start at 0, so no card is withheld from a
// random flop unless a test asks for it.
class FakeSpotCards final : public SpotCards {
public:
    CardMask deadCardMask() const override { return dead; }
    CardMask exactEquityCardMask() const override { return exact; }

    CardMask dead = 0;
    CardMask exact = 0;
};

CardMask maskOf(std::initializer_list<const char*> cards)
{
    // Masks are joined with OR, so a card listed twice counts once and an empty list gives 0.
    CardMask mask = 0;
    for (const char* text : cards)
        mask |= card(text).mask();
    return mask;
}

// A hand that went to the river on Ah Kd Qs Jc Th, with its cursor on the given street.
BoardGhosts::Plan riverHand(std::optional<HHStreet> cursor)
{
    // Each street carries the whole board up to that point, so the turn repeats the three flop
    // cards and adds Jc. Without a cursor the plan yields no ghosts.
    return {cursor,
            {{HHStreet::preflop, {}},
             {HHStreet::flop, {"Ah", "Kd", "Qs"}},
             {HHStreet::turn, {"Ah", "Kd", "Qs", "Jc"}},
             {HHStreet::river, {"Ah", "Kd", "Qs", "Jc", "Th"}}}};
}

// Strings are in slot order: 0 to 2 are the flop, 3 the turn and 4 the river.
const BoardSlots::Strings fullBoard{"As", "7d", "2c", "Kh", "9s"};

class BoardSelectorTest : public CardTest {
protected:
    void SetUp() override
    {
        // The base fixture supplies the window, theme, settings and context used below, so it is
        // set up first.
        CardTest::SetUp();
        // Connected before a test can edit the board, so that picks, removals and deals are
        // recorded from the start.
        board.setSessionUndoManager(&undo);
    }
    void TearDown() override
    {
        // The view is a child of the window. Deleting it first takes it out of the window's
        // children, so it is not deleted twice, and ends it while the board and cards it was given
        // are still alive. A test that never called make() leaves null here, which delete accepts.
        delete view;
        CardTest::TearDown();
    }

    // Starts the board at strings without an undo step, then shows the view in a window with
    // room for the popover.
    BoardSelectorView& make(const BoardSlots::Strings& strings = {})
    {
        // Reusing the fixture's board in a loop works because this call overwrites whatever the
        // last round left in it.
        board.setBoard(strings);
        // The analyzer and the next card source are handed over here, so tests that need them fill
        // those fields before calling make().
        view = new BoardSelectorView(
            {.board = board, .cards = cards, .analyzer = analyzer, .nextCard = nextCard, .random = &random}, theme,
            *settings, window.get());
        view->adjustSize();
        // A view made again in a window already up is not shown with it.
        view->show();
        // Large enough that a point near the bottom right corner, such as 740, 620, stays clear of
        // the popover; the test that closes the picker by an outside click depends on it.
        window->resize(760, 640);
        window->show();
        // Key presses go to the focus widget, and Qt reports one only while a window of the
        // application is active.
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *view;
    }

    void clickSlot(int slot)
    {
        // Chip coordinates: the click aims at the middle of the card face, wherever that lies
        // inside the chip.
        CardSlotChip* chip = view->chip(slot);
        QTest::mouseClick(chip, Qt::LeftButton, {}, chip->cardRect().center().toPoint());
        // The popover places its card on the next turn of the event loop.
        QApplication::processEvents();
    }
    void pick(const char* text)
    {
        // A failed ASSERT returns from this helper only, so the calling test carries on with its
        // next line. ASSERT also requires a function returning void.
        ASSERT_TRUE(view->picker());
        CardPickerGrid* grid = view->picker()->grid();
        // The grid is one widget that draws all its cards, so a card is clicked by turning it into
        // a cell index and then into a point.
        QTest::mouseClick(grid, Qt::LeftButton, {},
                          grid->cellRect(CardPickerGrid::indexOf(card(text))).center().toPoint());
        QApplication::processEvents();
    }
    void pickUnknown()
    {
        ASSERT_TRUE(view->picker());
        QAbstractButton* unknown = view->picker()->unknownButton();
        ASSERT_TRUE(unknown);
        const QRectF face = view->picker()->rows().unknownCard;
        // The face rectangle is in the picker's coordinates while the click needs the button's
        // own, hence the mapping.
        QTest::mouseClick(unknown, Qt::LeftButton, {}, unknown->mapFromParent(face.center().toPoint()));
        QApplication::processEvents();
    }
    bool pickerShown() const { return view->pickerAnchor()->panel().isShown(); }
    // Gives step texts from oldest to newest. The stack's count includes steps that were undone
    // but can be redone, so this is not a list of what is currently applied.
    std::vector<QString> undoTexts() const
    {
        std::vector<QString> texts;
        for (int step = 0; step < undo.stack()->count(); ++step)
            texts.push_back(undo.stack()->text(step));
        return texts;
    }
    // Collects the slots drawn as the target, which differs from board.targetSlot(): an empty
    // board has slot 0 as its target while no chip shows it.
    std::vector<int> targetLooks() const
    {
        std::vector<int> looks;
        for (int slot = 0; slot < BoardSlots::slotCount; ++slot)
            if (view->chip(slot)->options().isTarget)
                looks.push_back(slot);
        return looks;
    }
    static QString nameOf(QObject* object)
    {
        return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
    }

    // Declared before the analyzer that is built on it, so it is destroyed after it.
    InlineExecutor executor;
    // Bound by the tests that follow the analyzer's board.
    std::shared_ptr<BoardAnalyzer> analyzer;
    // Left empty by default, which gives the view no source of colours.
    std::function<NextCardModel()> nextCard;
    // Declared before the board, which is given this manager, so the manager outlives it.
    UndoManager undo;
    BoardSlots board;
    FakeSpotCards cards;
    // A fixed seed makes a failing deal repeatable. GoogleTest builds a new fixture for each test,
    // so each one starts from the same state.
    std::mt19937 random{20261217};
    BoardSelectorView* view = nullptr;
};

// Checks the resting state, then fills and clears the board to see the hint and Clear follow the
// model.
TEST_F(BoardSelectorTest, AnEmptyBoardInvitesAFlopAndOffersOnlyARandomOne)
{
    make();
    EXPECT_TRUE(view->hint()->isVisible());
    EXPECT_EQ(view->hint()->text(), u"Add a flop: click a slot, or Random Flop."_s);
    EXPECT_FALSE(view->clearButton()->isEnabled());
    EXPECT_TRUE(view->randomButton()->isEnabled());
    EXPECT_EQ(view->clearButton()->toolTip(), plainToolTip(u"Empty the whole board"_s));
    EXPECT_EQ(view->randomButton()->toolTip(), plainToolTip(u"Deal a uniform random flop (replaces the board)"_s));
    // A target exists even with no picker open; it is where the next placed card goes, and it is
    // not highlighted until the user chooses a slot.
    EXPECT_EQ(board.targetSlot(), 0);
    EXPECT_TRUE(targetLooks().empty());
    EXPECT_FALSE(pickerShown());

    const std::vector<QString> emptyHelp{u"Add flop card"_s, u"Add flop card"_s, u"Add flop card"_s, u"Add turn card"_s,
                                         u"Add river card"_s};
    for (int slot = 0; slot < BoardSlots::slotCount; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(view->chip(slot)->toolTip(), plainToolTip(emptyHelp[std::size_t(slot)]));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(view->chip(slot))->role(), QAccessible::Button);
        // The three flop slots share one name, so slots 0, 1 and 2 all read Flop.
        EXPECT_EQ(nameOf(view->chip(slot)), slot < 3 ? u"Flop"_s : slot == 3 ? u"Turn"_s : u"River"_s);
    }

    // A card placed elsewhere turns the hint off and Clear on.
    board.place(card("Ah"));
    EXPECT_FALSE(view->hint()->isVisible());
    EXPECT_TRUE(view->clearButton()->isEnabled());
    QTest::mouseClick(view->clearButton(), Qt::LeftButton);
    EXPECT_FALSE(board.hasAnyCard());
    // Placing the card came first, so this checks the newest step only.
    EXPECT_EQ(undo.undoActionName(), u"Clear Board"_s);
}

TEST_F(BoardSelectorTest, EveryPartHasItsAccessibleNameAndRole)
{
    make();
    struct Case {
        QObject* object;
        QString name;
        QAccessible::Role role;
    };
    // The spoken name can differ from the tooltip: Clear is named by one word while its tooltip
    // tells what it empties.
    for (const Case& c : {Case{view->clearButton(), u"Clear"_s, QAccessible::Button},
                          Case{view->randomButton(), u"Random flop"_s, QAccessible::Button},
                          Case{view->divider(0), u"Street divider"_s, QAccessible::Separator},
                          Case{view->divider(1), u"Street divider"_s, QAccessible::Separator}}) {
        SCOPED_TRACE(c.name.toStdString());
        QAccessibleInterface* readout = QAccessible::queryAccessibleInterface(c.object);
        EXPECT_EQ(readout->text(QAccessible::Name), c.name);
        EXPECT_EQ(readout->role(), c.role);
    }
    EXPECT_EQ(nameOf(view->hint()), u"Add a flop: click a slot, or Random Flop."_s);
    EXPECT_EQ(nameOf(view->slotsRow()), u"Board slots"_s);
    EXPECT_EQ(nameOf(view), u"Board"_s);
}

// Starting at slot 1 the order is 1, 2, 0: the picker goes on to the end of the flop, then wraps
// to the slot it skipped. It must stay open between picks and close after the third.
TEST_F(BoardSelectorTest, AFlopIsPickedInOneOpenPickerRoundTheStreetFromTheClickedSlot)
{
    struct Case {
        int first;
        std::vector<int> order;
        std::vector<QString> labels;
    };
    for (const Case& c :
         {Case{0, {0, 1, 2}, {u"Flop · card 1 of 3"_s, u"Flop · card 2 of 3"_s, u"Flop · card 3 of 3"_s}},
          Case{1, {1, 2, 0}, {u"Flop · card 2 of 3"_s, u"Flop · card 3 of 3"_s, u"Flop · card 1 of 3"_s}}}) {
        SCOPED_TRACE(c.first);
        // make() overwrites the pointer, so the old view has to go first or it would stay in the
        // window beside the new one. In the first round it is null.
        delete view;
        // Drops the last round's steps, so that the count below covers this case alone.
        undo.removeAll();
        make();
        clickSlot(c.first);
        const std::vector<const char*> picks{"Qh", "8c", "3d"};
        for (std::size_t step = 0; step < picks.size(); ++step) {
            SCOPED_TRACE(step);
            ASSERT_TRUE(pickerShown());
            EXPECT_EQ(view->pickerAnchor()->panel().label(), c.labels[step]);
            EXPECT_EQ(view->picker()->inputs().use, CardPickerUse::board(c.order[step]));
            // Exactly one chip is highlighted, and it moves on with each pick.
            EXPECT_EQ(targetLooks(), std::vector<int>{c.order[step]});
            pick(picks[step]);
        }
        EXPECT_FALSE(pickerShown());
        EXPECT_FALSE(view->isPickerOpen());
        EXPECT_EQ(board.explicitTarget(), std::nullopt);
        EXPECT_TRUE(targetLooks().empty());
        for (std::size_t step = 0; step < picks.size(); ++step)
            EXPECT_EQ(board.cardSlots()[std::size_t(c.order[step])], Slot::of(card(picks[step])));
        // Each card is its own undo step, even though all three came from one opening of the
        // picker.
        EXPECT_EQ(undoTexts(), std::vector<QString>(3, u"Board Change"_s));
    }
}

// In the river case the turn is still empty, so this also shows that a later street can be filled
// first.
TEST_F(BoardSelectorTest, TheTurnAndTheRiverTakeOneCardAndOfferTheUnknownCard)
{
    for (const auto& [slot, label] : {std::pair(3, u"Turn"_s), std::pair(4, u"River"_s)}) {
        SCOPED_TRACE(slot);
        delete view;
        undo.removeAll();
        make({"As", "7d", "2c"});
        clickSlot(slot);
        ASSERT_TRUE(pickerShown());
        EXPECT_EQ(view->pickerAnchor()->panel().label(), label);
        // The flop on the board is taken in the picker.
        EXPECT_EQ(view->picker()->inputs().inUse, maskOf({"As", "7d", "2c"}));
        // Unknown is a value of its own, distinct from an empty slot: it fills the slot and
        // records a step like a real card.
        pickUnknown();
        EXPECT_EQ(board.cardSlots()[std::size_t(slot)], Slot::unknown());
        EXPECT_FALSE(pickerShown());
        EXPECT_EQ(board.explicitTarget(), std::nullopt);
        EXPECT_EQ(undoTexts(), std::vector<QString>{u"Board Change"_s});
    }
}

TEST_F(BoardSelectorTest, AFilledSlotIsReplacedAndAFullBoardLabelsThePickerRiver)
{
    make(fullBoard);
    // No slot has been chosen yet and none is empty, so this is the label the view falls back to.
    EXPECT_EQ(view->pickerLabel(), u"River"_s);
    EXPECT_EQ(view->chip(1)->toolTip(), plainToolTip(u"Click to replace; ✕ to remove"_s));
    clickSlot(1);
    ASSERT_TRUE(pickerShown());
    EXPECT_EQ(view->pickerAnchor()->panel().label(), u"Flop · card 2 of 3"_s);
    // The card being replaced shows as taken too.
    EXPECT_TRUE(view->picker()->inputs().inUse & card("7d").mask());
    // One pick closes the picker here, where an empty flop keeps it open for three.
    pick("Jc");
    EXPECT_EQ(board.cardStrings(), (BoardSlots::Strings{"As", "Jc", "2c", "Kh", "9s"}));
    EXPECT_FALSE(pickerShown());
    EXPECT_EQ(board.explicitTarget(), std::nullopt);
}

TEST_F(BoardSelectorTest, RemovingTheFirstFlopCardLeavesTheLaterCardsInTheirSlots)
{
    make(fullBoard);
    CardSlotChip* first = view->chip(0);
    // The remove button is looked up only after the pointer is over the card, since it has to be
    // visible to be clicked.
    QTest::mouseMove(first, first->cardRect().center().toPoint());
    PlayingCardRemoveButton* remove = first->removeButton();
    ASSERT_TRUE(remove && remove->isVisible());
    EXPECT_EQ(remove->toolTip(), plainToolTip(u"Remove this card (later cards keep their streets)"_s));
    QTest::mouseMove(remove, remove->circle().center().toPoint());
    QTest::mouseClick(remove, Qt::LeftButton, {}, remove->circle().center().toPoint());
    // Slot 0 becomes empty and the other four cards do not shift down to fill it.
    EXPECT_EQ(board.cardStrings(), (BoardSlots::Strings{"", "7d", "2c", "Kh", "9s"}));
    EXPECT_FALSE(pickerShown());
    EXPECT_EQ(view->chip(0)->toolTip(), plainToolTip(u"Add flop card"_s));
    EXPECT_EQ(undoTexts(), std::vector<QString>{u"Board Change"_s});
}

// The second case withholds eight dead and four exact cards, twelve in all, so a flop may come
// only from the other forty.
TEST_F(BoardSelectorTest, ARandomFlopReplacesTheBoardInOneStepAndAvoidsTakenCards)
{
    struct Case {
        const char* name;
        BoardSlots::Strings start;
        CardMask dead;
        CardMask exact;
    };
    for (const Case& c :
         {Case{"full board", fullBoard, 0, 0}, Case{"eight dead cards",
                                                    {},
                                                    maskOf({"Qs", "Qh", "9d", "8d", "5c", "4c", "3h", "Ts"}),
                                                    maskOf({"Ah", "Ad", "Kc", "Kd"})}}) {
        SCOPED_TRACE(c.name);
        delete view;
        undo.removeAll();
        cards.dead = c.dead;
        cards.exact = c.exact;
        make(c.start);
        const BoardSlots::Strings before = board.cardStrings();
        // One undo brings the whole board back.
        QTest::mouseClick(view->randomButton(), Qt::LeftButton);
        // With the full board this holds for any deal, because the turn and river are emptied.
        EXPECT_NE(board.cardStrings(), before);
        undo.undo();
        EXPECT_EQ(board.cardStrings(), before);
        undo.removeAll();
        for (int deal = 0; deal < 20; ++deal) {
            QTest::mouseClick(view->randomButton(), Qt::LeftButton);
            const BoardSlots::Slots& dealt = board.cardSlots();
            CardMask flop = 0;
            for (int slot = 0; slot < 3; ++slot) {
                // Stops the test before the next line reads a card that is not there.
                ASSERT_TRUE(dealt[std::size_t(slot)].card());
                flop |= dealt[std::size_t(slot)].card()->mask();
            }
            // Shows the three cards differ: had one been dealt twice, the joined mask would hold
            // fewer than three bits.
            EXPECT_EQ(popCount(flop), 3);
            EXPECT_EQ(flop & (c.dead | c.exact), CardMask(0));
            EXPECT_TRUE(dealt[3].isEmpty() && dealt[4].isEmpty());
        }
        // Twenty clicks leave twenty steps, so repeated deals are not merged into one.
        EXPECT_EQ(undoTexts(), std::vector<QString>(20, u"Random Flop"_s));
        while (undo.canUndo())
            undo.undo();
        EXPECT_EQ(board.cardStrings(), before);
    }
}

// The replay stands on the flop, so only the turn and river have cards to come.
TEST_F(BoardSelectorTest, GhostsShowTheHandsCardsStillToComeAndAskToMoveTheReplay)
{
    make({"Ah", "Kd", "Qs"});
    std::vector<HHStreet> requests;
    QObject::connect(view, &BoardSelectorView::replayCursorRequested, view,
                     [&requests](HHStreet street) { requests.push_back(street); });
    view->setGhostPlan(riverHand(HHStreet::flop));
    struct Expected {
        int slot;
        const char* card;
        QString help;
        HHStreet street;
    };
    for (const Expected& e : {Expected{3, "Jc", u"Jump to the turn"_s, HHStreet::turn},
                              Expected{4, "Th", u"Jump to the river"_s, HHStreet::river}}) {
        SCOPED_TRACE(e.slot);
        CardSlotChip* chip = view->chip(e.slot);
        EXPECT_TRUE(chip->options().isGhost);
        EXPECT_EQ(chip->options().slot, Slot::of(card(e.card)));
        EXPECT_EQ(chip->toolTip(), plainToolTip(e.help));
        // Cleared each round, so the check below also proves that a click asks exactly once.
        requests.clear();
        clickSlot(e.slot);
        EXPECT_EQ(requests, std::vector<HHStreet>{e.street});
        EXPECT_FALSE(pickerShown());
    }
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_FALSE(view->chip(slot)->options().isGhost) << slot;
    // Clicking a ghost only sends the request; neither the board nor the undo stack moves.
    EXPECT_EQ(board.cardStrings(), (BoardSlots::Strings{"Ah", "Kd", "Qs", "", ""}));
    EXPECT_FALSE(undo.canUndo());

    // A filled turn shows its own card; the river's ghost stays.
    board.place(card("2c"));
    EXPECT_FALSE(view->chip(3)->options().isGhost);
    EXPECT_TRUE(view->chip(4)->options().isGhost);

    // Without a cursor street the empty slots are plain again and open the picker.
    view->setGhostPlan(riverHand(std::nullopt));
    EXPECT_FALSE(view->ghosts());
    EXPECT_FALSE(view->chip(4)->options().isGhost);
    // Starts from an empty list so that the last check sees only a request sent by this click.
    requests.clear();
    clickSlot(4);
    EXPECT_TRUE(pickerShown());
    EXPECT_TRUE(requests.empty());
}

// A divider is a one pixel line with a margin of 5 on each side. The margins scale and the line
// does not: 11 wide at scale 1 and 16 at 1.5.
TEST_F(BoardSelectorTest, StreetDividersAreOnePixelLinesBetweenTheStreetsAtEveryScale)
{
    EXPECT_EQ(BoardSelectorView::dividerColor, lightDark(0xE3E6EA, 0x2A323A));
    make();
    for (const double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        context->setScale(scale);
        QApplication::processEvents();
        // Runs the pending layouts now, the outer one before the row inside it, so the geometry
        // read below is for the new scale.
        view->layout()->activate();
        view->slotsRow()->layout()->activate();
        for (const int index : {0, 1}) {
            SCOPED_TRACE(index);
            QWidget* divider = view->divider(index);
            EXPECT_EQ(divider->width(), qRound(1 + 2 * 5 * scale));
            EXPECT_EQ(divider->height(), qRound(52 * scale));
            // Between the street before it and the one after.
            EXPECT_EQ(divider->geometry().left(), view->chip(2 + index)->geometry().right() + 1);
            // QRect's right() is the last pixel inside, so adding 1 means the two touch. Divider 0
            // sits between slots 2 and 3, divider 1 between 3 and 4.
            EXPECT_EQ(view->chip(3 + index)->geometry().left(), divider->geometry().right() + 1);
        }
        EXPECT_EQ(view->chip(1)->geometry().left(), view->chip(0)->geometry().right() + 1);
    }
}

// The river is chosen although the turn is empty, so the chosen slot and the default target differ
// and a leftover choice would show.
TEST_F(BoardSelectorTest, ClosingThePickerAnyWayDropsTheChosenSlot)
{
    make({"As", "7d", "2c"});
    // Escape, and a click in the window outside the picker.
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape);
        clickSlot(4);
        ASSERT_TRUE(pickerShown());
        EXPECT_EQ(board.explicitTarget(), 4);
        if (escape)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Escape);
        else
            QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(740, 620));
        QApplication::processEvents();
        EXPECT_FALSE(pickerShown());
        EXPECT_FALSE(view->isPickerOpen());
        EXPECT_EQ(board.explicitTarget(), std::nullopt);
        // With the choice gone the target is the first empty slot again, the turn.
        EXPECT_EQ(board.targetSlot(), 3);
        EXPECT_TRUE(targetLooks().empty());
    }
    EXPECT_FALSE(undo.canUndo());
}

// The change comes from the analyzer's side, so it must reach the slots without becoming something
// the user can undo.
TEST_F(BoardSelectorTest, ABoardChangedInTheAnalyzerShowsInTheSlotsWithoutAnUndoStep)
{
    analyzer = std::make_shared<BoardAnalyzer>(false, nullptr, executor);
    board.attach(analyzer);
    make();
    // The missing fourth card stands for a turn that was dealt but not known, shown as a question
    // mark. The river is not in the list at all, so its slot stays empty.
    analyzer->setBoard({card("Ah"), card("Kd"), card("Qs"), std::nullopt});
    EXPECT_EQ(board.cardStrings(), (BoardSlots::Strings{"Ah", "Kd", "Qs", "?", ""}));
    EXPECT_EQ(view->chip(3)->options().slot, Slot::unknown());
    EXPECT_FALSE(view->hint()->isVisible());
    EXPECT_TRUE(view->clearButton()->isEnabled());
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(BoardSelectorTest, OnlyTheNextStreetsPickerIsColouredByTheNextCardGrid)
{
    // A turn grid computed for As 7d 2c.
    const BoardPickerColors turnColors = pickerColors({{card("Kh").index(), {61.0, NextCard::Tint::win(0.5)}}});
    nextCard = [turnColors] {
        return NextCardModel{
            .body = *turnColors.grid, .matchup = turnColors.matchup, .villainChoices = {}, .villainSlot = std::nullopt};
    };
    make({"As", "7d", "2c"});
    // With three cards down only the turn is the next street. The river is one street too far, and
    // slot 1 replaces a flop card, so neither may use the turn's colours.
    for (const auto& [slot, coloured] : {std::pair(3, true), std::pair(4, false), std::pair(1, false)}) {
        SCOPED_TRACE(slot);
        clickSlot(slot);
        ASSERT_TRUE(pickerShown());
        EXPECT_EQ(view->picker()->inputs().colors, coloured ? turnColors : BoardPickerColors::none());
        EXPECT_EQ(view->picker()->showsColors(), coloured);
        // Closes the picker so that the next round opens its own.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Escape);
        QApplication::processEvents();
        ASSERT_FALSE(pickerShown());
    }
}

TEST_F(BoardSelectorTest, AnOpenTurnPickerTakesTheColoursOfANextCardGridThatLandsLater)
{
    const BoardPickerColors turnColors = pickerColors({{card("Kh").index(), {61.0, NextCard::Tint::win(0.5)}}});
    std::optional<BoardPickerColors> landed;
    // Captures by reference, so the same function gives an empty model now and the grid once
    // landed is filled.
    nextCard = [&landed] {
        if (!landed)
            return NextCardModel{};
        return NextCardModel{
            .body = *landed->grid, .matchup = landed->matchup, .villainChoices = {}, .villainSlot = std::nullopt};
    };
    make({"As", "7d", "2c"});
    clickSlot(3);
    ASSERT_TRUE(pickerShown());
    EXPECT_FALSE(view->picker()->hasColors());

    landed = turnColors;
    // Tells the view to ask its source again; the open picker must take the new colours without
    // closing.
    view->nextCardChanged();
    EXPECT_EQ(view->picker()->inputs().colors, turnColors);
    EXPECT_TRUE(pickerShown());
}

} // namespace boardselectortests
