/*
 * Drives the hand entry bar the way a user would, with mouse and key events, and checks the replay
 * plan that ends up in the store rather than the bar's own state. Plans are built in memory by
 * playing moves through the engine, attached to a stored spot, and bound to the bar. A click then
 * makes the bar write a changed plan, which the fixture reads back and binds again, so store and
 * bar stay in step. The tests follow a hand from first action through dealing streets and taking
 * actions back to naming winners, side pots and the Hero's cards. The last two save pictures of
 * the bar in light and dark at two scales.
 */
#include "Corvane/app/AppSettings.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/MacToggle.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PlainTextButton.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/SegmentedControl.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/components/poker/CardGridPicker.h"
#include "Corvane/components/poker/CardPickerGrid.h"
#include "Corvane/components/poker/CardSlotChip.h"
#include "Corvane/hands/HandEntryEngine.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/HandEntryAssembly.h"
#include "Corvane/spots/HandManualEdit.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/updates/AnalyticsRecorder.h"
#include "Corvane/views/hands/HandEntryBar.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace corvane;
using Plan = SpotReplayStore::Plan;
using Move = HandEntryEngine::Move;
using Pick = HandEntryBar::PickTarget;
using namespace Qt::StringLiterals;

namespace handentrybartest {

// Gives a hand with no action in it. The default setup seats six with the Hero on the button and
// stacks of 100 bb; 1 bb is 100 chips throughout, so a stack is 10000 chips.
Plan barTable(HandEntrySetup::Setup setup = {})
{
    return HandEntryAssembly::spotPlan(setup).replay;
}

// Plays moves onto a copy of the plan, leaving the caller's untouched. It does not deal: a street
// that has been closed needs HandEntryEngine::advance before the next moves.
Plan barPlayed(Plan plan, const std::vector<Move>& moves)
{
    // A move names no seat, so its place in the list decides who makes it. Fold, fold, fold, call,
    // fold, check means that the first three seats fold, the button limps, the small blind folds
    // and the big blind checks.
    for (const Move& move : moves)
        plan = HandEntryEngine::record(move, plan);
    return plan;
}

// The bar alone in a window over a stored hand entered by hand, re-bound to the stored plan after
// every click as its host does; the board hooks as the workspace sets them.
class HandEntryBarTest : public spotstoretest::SpotStoreTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the stored spot and the hooks below depend on its
        // store.
        SpotStoreTest::SetUp();
        stored = storedSpot("New hand · 6-max");
        session.setSpotID(stored->id());
        session.setHandEntryOpen(true);
        // These hooks let a card placed straight on the board, without the bar, reach the stored
        // hand too; the turn dealt through the board slots below relies on them.
        session.boardSlots().setOnManualEdit([this] { HandManualEdit::willEditBoard(session, *store); });
        session.boardSlots().setOnManualEditApplied(
            [this](const BoardSlots::Strings& board) { HandManualEdit::boardEdited(board, session, *store); });
        window = std::make_unique<QWidget>();
        // The context and the bar are raw pointers parented to the window, so nothing here deletes
        // them by hand.
        context = new WorkspaceContext(window.get());
        // The last callback counts presses of Finish, which the test of the Hero's row checks.
        bar = new HandEntryBar({session, *store, settings, [this] { ++finished; }}, theme, window.get());
        window->resize(620, 400);
        bar->setGeometry(10, 10, 600, 160);
        window->show();
        // Leaves a replay in the store before a test body starts; storedPlan() dereferences it
        // without a check.
        place(barTable());
    }

    void TearDown() override
    {
        // The bar holds references to the store and the session, so the window that owns it goes
        // before the base fixture takes its own state down.
        window.reset();
        SpotStoreTest::TearDown();
    }

    // Replaces the stored hand outright and binds the bar to it, so a test can jump to any point
    // of a hand without clicking its way there.
    void place(const Plan& plan)
    {
        SpotReplayStore::attach(plan, *store->spotModel(stored->id()), *store, true);
        rebind();
    }
    void rebind()
    {
        // The plan is read back from the store instead of being handed over, so the bar shows what
        // was really written.
        bar->setPlan(storedPlan());
        // The faces differ in height and no layout surrounds the bar here, so its height is set by
        // hand. Events are then processed so that geometry is settled before the next click aims
        // at it.
        bar->resize(bar->width(), bar->sizeHint().height());
        QApplication::processEvents();
    }
    // Goes by the stored spot's own id, not the session's, so it still works after a test has
    // cleared the spot from the session.
    Plan storedPlan() const { return SpotReplayStore::plan(*store->spotModel(stored->id())->replay()); }
    // Needs at least one action in the last street: back() on an empty list is undefined. Right
    // after a deal the new street may have no action yet.
    SpotReplayStore::ActionPlan lastAction() const { return storedPlan().streets.back().actions.back(); }

    void click(QWidget* widget)
    {
        // A fatal assertion leaves this helper but not the test that called it, so a missing
        // widget is reported here and the test runs on to its next check.
        ASSERT_TRUE(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        QApplication::processEvents();
        // Binding again can change the face of the bar, which is why tests ask the bar for a
        // button anew after a click instead of keeping the pointer.
        rebind();
    }
    void press(const QString& title) { click(bar->button(title)); }
    void clickSegment(SegmentedControl* control, int segment)
    {
        ASSERT_TRUE(control);
        // The rectangles are in the control's coordinates, and the index is not checked, so the
        // segment must exist.
        const QPoint at = control->segmentRects()[std::size_t(segment)].center().toPoint();
        // QTest delivers the event straight to the widget it is given, without finding the child
        // under the point. The child is looked up here and the point mapped into its coordinates;
        // with no child there, the control itself takes the click.
        QWidget* target = control->childAt(at) ? control->childAt(at) : control;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(control, at));
        QApplication::processEvents();
        rebind();
    }
    // The stored winners' chips by player.
    std::map<std::string, std::int64_t> won() const
    {
        // Amounts are added up per player, so a player paid from several pots counts once with his
        // total. A player without a winner entry is missing from the map rather than present with
        // 0.
        std::map<std::string, std::int64_t> out;
        for (const SpotReplayStore::WinnerPlan& winner : storedPlan().winners)
            out[winner.playerID] += winner.amountChips;
        return out;
    }
    // Gives an empty text when the bar has no headline, so a comparison fails cleanly instead of
    // dereferencing null.
    QString headline() const { return bar->headline() ? bar->headline()->text() : QString(); }
    CardSlotChip* chip(const Pick& target) const
    {
        // Targets are compared by value, so a freshly made BoardPick{0} finds the chip of the
        // first flop card. The result is null when the present face has no such chip.
        for (const auto& [pick, chip] : bar->chips())
            if (pick == target)
                return chip;
        return nullptr;
    }
    // Opens the picker on the target's chip and picks the card in its grid.
    void pickCard(const Pick& target, const char* code)
    {
        click(chip(target));
        ASSERT_TRUE(bar->picker());
        // The grid exists only once the chip's click has opened the picker. The code must name a
        // real card, since the parsed result is dereferenced unchecked.
        CardPickerGrid* grid = bar->picker()->grid();
        QTest::mouseClick(grid, Qt::LeftButton, {},
                          grid->cellRect(CardPickerGrid::indexOf(*Card::from(code))).center().toPoint());
        QApplication::processEvents();
        rebind();
    }
    // The controls Tab reaches from the window, by title ("undo" and "amount" for the undo button
    // and the amount field), as many as asked for.
    std::vector<QString> tabStops(std::size_t count)
    {
        // Qt reports a focus widget only for the active window, so the window is activated and its
        // events processed before any Tab is sent.
        window->activateWindow();
        QApplication::processEvents();
        // Starting with nothing focused makes the walk begin at the first stop, whatever an
        // earlier step had focused.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        std::vector<QString> stops;
        QWidget* from = window.get();
        // Tab wraps round at the end of the chain, so the walk is bounded by the count instead of
        // waiting for an end.
        for (std::size_t step = 0; step < count; ++step) {
            QTest::keyClick(from, Qt::Key_Tab);
            // The next Tab goes to whichever widget the last one focused, as it would from a real
            // keyboard.
            from = QApplication::focusWidget();
            if (!from)
                break;
            // The undo button and the amount field are told apart by identity first. Focus may
            // land on the editor inside the amount field, hence the ancestor check. Anything
            // unexpected is listed by object name and class, so a mismatch shows what was reached.
            if (from == bar->undoButton())
                stops.push_back(u"undo"_s);
            else if (bar->amountField() && (from == bar->amountField() || bar->amountField()->isAncestorOf(from)))
                stops.push_back(u"amount"_s);
            else if (auto* button = qobject_cast<PushButton*>(from))
                stops.push_back(button->accessibleName());
            else
                stops.push_back(from->objectName() + u"?"_s + QString::fromLatin1(from->metaObject()->className()));
        }
        return stops;
    }
    void type(const QString& text)
    {
        // Needs a face with an amount field; it is not checked for null. The text goes in as key
        // presses, so the editor handles it as typed input, and nothing is committed until the
        // caller sends Return.
        auto* line = qobject_cast<QLineEdit*>(bar->amountField()->editor());
        ASSERT_TRUE(line);
        line->setFocus();
        line->selectAll();
        // With the whole text selected, one Backspace clears the default amount. An empty text to
        // type therefore leaves the field blank.
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, text);
    }

    // Members are built in the order declared, which matters here: the executor precedes the
    // session made from it, and the preferences file precedes the preferences and the settings
    // that read them.
    InlineExecutor executor;
    std::shared_ptr<SpotModel> stored;
    SpotSession session{executor, EquityLiveModel::Compute{}, AnalyticsRecorder{}};
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults = file.open();
    AppSettings settings{*defaults, AppSettings::AppearanceSetter{}};
    Theme theme{ThemeMode::light};
    std::unique_ptr<QWidget> window;
    WorkspaceContext* context = nullptr;
    HandEntryBar* bar = nullptr;
    int finished = 0;
};

TEST_F(HandEntryBarTest, AFreshHandOffersTheFirstSeatsMovesWithUndoDimmed)
{
    EXPECT_EQ(headline(), u"UTG to act"_s);
    for (const QString& title : {u"Fold"_s, u"Call 1"_s, u"Raise to"_s, u"All-in"_s})
        EXPECT_TRUE(bar->button(title)) << title.toStdString();
    ASSERT_TRUE(bar->amountField());
    EXPECT_EQ(bar->amountText(), u"2.5"_s);
    EXPECT_EQ(bar->amountField()->spec().label, u"Raise to, in big blinds"_s);
    EXPECT_EQ(bar->amountField()->width(), 54);
    ASSERT_TRUE(bar->undoButton());
    EXPECT_EQ(bar->undoButton()->text(), u"↶ undo last"_s);
    EXPECT_EQ(bar->undoButton()->accessibleName(), u"Undo last action"_s);
    EXPECT_TRUE(bar->undoButton()->toolTip().contains(u"Take back the last action"_s));
    EXPECT_FALSE(bar->undoButton()->isEnabled());

    // One click must cause exactly one reported change to the store. A second entry would mean
    // that a single fold was written twice.
    const std::vector<std::string> reasons = reasonsOf([&] { press(u"Fold"_s); });
    EXPECT_EQ(reasons, std::vector<std::string>{"attach replay"});
    rebind();
    EXPECT_TRUE(bar->undoButton()->isEnabled());
    // With the fold above this makes three, for the first three seats, which brings the action to
    // the Hero on the button.
    press(u"Fold"_s);
    press(u"Fold"_s);
    EXPECT_EQ(headline(), u"BTN (you) to act"_s);
}

TEST_F(HandEntryBarTest, ATypedAmountRaisesToItsChipsOrTheDefault)
{
    struct Case {
        std::optional<QString> typed;
        // The total raised to, in chips: 3,5 typed in big blinds is 350.
        std::int64_t to;
        bool allIn;
    };
    // Either decimal mark is read. Text that gives no usable amount, such as abc, 0, -1, inf or a
    // leading space, falls back to the default of 2.5 bb, 250 chips. An amount of 1 bb only
    // matches the big blind, so it is lifted to 101, one chip above. Amounts beyond the stack,
    // 1e30 included, are cut to 10000 and marked all in.
    const Case cases[] = {
        {std::nullopt, 250, false}, {u"2,5"_s, 250, false},  {u"3,5"_s, 350, false},   {u""_s, 250, false},
        {u"abc"_s, 250, false},     {u"0"_s, 250, false},    {u"-1"_s, 250, false},    {u" 3"_s, 250, false},
        {u"1"_s, 101, false},       {u"500"_s, 10000, true}, {u"1e30"_s, 10000, true}, {u"inf"_s, 250, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.value_or(u"(untouched)"_s).toStdString());
        // Starts again from a hand with no action, so that the same seat with the same stack faces
        // the same bet in each case.
        place(barTable());
        if (c.typed)
            type(*c.typed);
        auto* line = qobject_cast<QLineEdit*>(bar->amountField()->editor());
        // Return in the field raises without a click on the button, so this covers the keyboard's
        // way of committing an amount.
        QTest::keyClick(line, Qt::Key_Return);
        QApplication::processEvents();
        rebind();
        const SpotReplayStore::ActionPlan raised = lastAction();
        EXPECT_EQ(raised.verb, ReplayVerb::raise);
        EXPECT_EQ(raised.amountChips, c.to);
        EXPECT_EQ(raised.isAllIn, c.allIn);
    }
}

TEST_F(HandEntryBarTest, TheRaiseButtonReadsBetOnAnOpenStreetAndIsGoneForAShortStack)
{
    // The button limps and the big blind checks, so two players see the flop and the big blind
    // acts first with nothing to call.
    Plan flop = barPlayed(
        barTable(), {Move::fold(), Move::fold(), Move::fold(), Move::checkOrCall(), Move::fold(), Move::checkOrCall()});
    place(HandEntryEngine::advance(flop, {"7d", "2c", "9s", "", ""}));
    EXPECT_EQ(headline(), u"BB to act"_s);
    EXPECT_TRUE(bar->button(u"Bet"_s));
    EXPECT_TRUE(bar->button(u"Check"_s));
    // Once there is a bet on the street, the same button turns into a raise for the next player.
    press(u"Bet"_s);
    EXPECT_TRUE(bar->button(u"Raise to"_s));

    HandEntrySetup::Setup shortHJ;
    // Overrides are stacks in big blinds by position: 2 bb is 200 chips, less than the 250 he
    // faces. He cannot raise, so the raise button and its amount field are both left out.
    shortHJ.overrides = {{"HJ", 2}};
    place(barPlayed(barTable(shortHJ), {Move::raiseTo(250)}));
    EXPECT_EQ(headline(), u"HJ to act"_s);
    EXPECT_FALSE(bar->button(u"Raise to"_s));
    EXPECT_FALSE(bar->amountField());
    press(u"All-in"_s);
    // Going all in for 200 against 250 does not raise the bet, so the engine stores it as a call
    // that is all in.
    EXPECT_EQ(lastAction().verb, ReplayVerb::call);
    EXPECT_EQ(lastAction().amountChips, 200);
    EXPECT_TRUE(lastAction().isAllIn);
}

TEST_F(HandEntryBarTest, TheBoardFaceSkipsOrDealsAndTheThirdFlopCardDeals)
{
    const Plan preflopDone = barPlayed(
        barTable(), {Move::fold(), Move::fold(), Move::fold(), Move::checkOrCall(), Move::fold(), Move::checkOrCall()});
    place(preflopDone);
    EXPECT_EQ(headline(), u"Deal the flop — pick 3 cards"_s);
    EXPECT_TRUE(bar->button(u"Skip"_s));
    ASSERT_TRUE(bar->skipNote());
    EXPECT_EQ(bar->skipNote()->text(), u"— BOARD fills it later"_s);
    ASSERT_TRUE(chip(HandEntryBar::BoardPick{0}));
    EXPECT_EQ(chip(HandEntryBar::BoardPick{0})->options().size, (PlayingCard::Size{36, 46, 13, 14}));

    // Reads the chip through its accessible name, which tells an empty slot from a filled one
    // without looking at pixels. A chip that is not there yields an empty text.
    const auto nameOf = [this](const Pick& target) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(chip(target));
        return face ? face->text(QAccessible::Name) : QString();
    };
    EXPECT_EQ(nameOf(HandEntryBar::BoardPick{0}), u"Add a card"_s);
    pickCard(HandEntryBar::BoardPick{0}, "7d");
    EXPECT_EQ(nameOf(HandEntryBar::BoardPick{0}), u"7♦"_s);
    pickCard(HandEntryBar::BoardPick{1}, "2c");
    // Two flop cards are not enough: the stored hand still has its preflop street alone until the
    // third is picked.
    EXPECT_EQ(storedPlan().streets.size(), 1u);
    EXPECT_EQ(headline(), u"Deal the flop — pick 3 cards"_s);
    pickCard(HandEntryBar::BoardPick{2}, "9s");
    ASSERT_EQ(storedPlan().streets.size(), 2u);
    EXPECT_EQ(storedPlan().streets[1].boardSlice, (std::vector<std::string>{"7d", "2c", "9s"}));
    EXPECT_EQ(headline(), u"BB to act"_s);

    // Taking back right after the deal asks for the flop again, its cards still on the board.
    click(bar->undoButton());
    EXPECT_EQ(headline(), u"Deal the flop — pick 3 cards"_s);
    // With the cards still in place, the button offers Deal instead of Skip, and the note about
    // filling the board later goes away.
    EXPECT_TRUE(bar->button(u"Deal"_s));
    EXPECT_FALSE(bar->skipNote());

    press(u"Deal"_s);
    press(u"Check"_s);
    press(u"Check"_s);
    EXPECT_EQ(headline(), u"Deal the turn — pick 1 card"_s);
    // The Unknown card put into the turn's slot through the board counts as a card: it deals.
    session.boardSlots().setExplicitTarget(3);
    session.boardSlots().place(std::nullopt);
    // The card went in through the board slots and not through click(), so the bar has to be bound
    // again by hand.
    rebind();
    EXPECT_EQ(storedPlan().streets.back().street, HHStreet::turn);
    EXPECT_EQ(headline(), u"BB to act"_s);
    click(bar->undoButton());
    EXPECT_EQ(headline(), u"Deal the turn — pick 1 card"_s);
    EXPECT_TRUE(bar->button(u"Deal"_s));
}

TEST_F(HandEntryBarTest, TakingBackTheOnlyPreflopActionLeavesNoStreet)
{
    // The fold creates the preflop street. Taking it back must remove the street as well, so the
    // stored hand equals one that was never started and the undo button is disabled again.
    press(u"Fold"_s);
    click(bar->undoButton());
    EXPECT_TRUE(storedPlan().streets.empty());
    EXPECT_FALSE(bar->undoButton()->isEnabled());
    EXPECT_EQ(headline(), u"UTG to act"_s);
}

TEST_F(HandEntryBarTest, TabReachesTheUndoButtonFirstWithKeyboardFocusAndSkipsItWhileDisabled)
{
    const std::vector<QString> row = {u"Fold"_s, u"Call 1"_s, u"Raise to"_s, u"amount"_s, u"All-in"_s};
    std::vector<QString> withUndo = {u"undo"_s};
    withUndo.insert(withUndo.end(), row.begin(), row.end());

    // Nothing to take back yet: the dimmed button is no Tab stop.
    EXPECT_EQ(tabStops(row.size()), row);

    place(barPlayed(barTable(), {Move::fold()}));
    // Checked first because a disabled button takes no focus, which would make the walk below fail
    // for a different reason.
    ASSERT_TRUE(bar->undoButton()->isEnabled());
    EXPECT_EQ(tabStops(withUndo.size()), withUndo);
    bar->undoButton()->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(bar->undoButton()->hasFocus());
    EXPECT_EQ(QApplication::focusWidget(), bar->undoButton());
}

TEST_F(HandEntryBarTest, TheUndoButtonLeavesRoomForTheRingAroundItsTitle)
{
    for (const double ws : {1.0, 2.0}) {
        context->setScale(ws);
        place(barPlayed(barTable(), {Move::fold()}));
        PlainTextButton* undo = bar->undoButton();
        ASSERT_TRUE(undo);
        // Measured in the font at the window's scale, so the expected width follows both the text
        // and the scale.
        const double advance = QFontMetricsF(TypeStyle::caption.font(ws)).horizontalAdvance(undo->text());
        // The ring lies 3 pixels in from the edge; the title's box starts 5 points in at the sides
        // and 3 at the top and bottom.
        EXPECT_EQ(undo->size(), QSize(int(std::ceil(advance + 10 * ws)), int(std::ceil(14 * ws + 6 * ws))));
        EXPECT_EQ(undo->font(), TypeStyle::caption.font(ws));
        // The row centres it beside the headline, 7 apart.
        EXPECT_EQ(undo->geometry().left(), bar->headline()->geometry().right() + 1 + int(std::lround(7 * ws)));
        EXPECT_LE(std::abs(undo->geometry().center().y() - bar->headline()->geometry().center().y()), 1);
    }
}

TEST_F(HandEntryBarTest, ReturnEnterAndSpaceOnTheFocusedUndoButtonTakeBackTheLastAction)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        // Two folds are placed afresh for each key, so one undo leaves the first fold standing:
        // the preflop street stays and the second seat is to act.
        place(barPlayed(barTable(), {Move::fold(), Move::fold()}));
        window->activateWindow();
        bar->undoButton()->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(bar->undoButton()->hasFocus());
        QTest::keyClick(bar->undoButton(), key);
        QApplication::processEvents();
        rebind();
        ASSERT_EQ(storedPlan().streets.size(), 1u) << key;
        EXPECT_EQ(headline(), u"HJ to act"_s) << key;
    }
}

TEST_F(HandEntryBarTest, AHandFoldedOutHasItsWinnerAndTwoWinnersShareTheOddChipFirst)
{
    // The first seat raises and the other five fold, so one player is left and the hand ends
    // before any flop.
    press(u"Raise to"_s);
    for (int i = 0; i < 5; ++i)
        press(u"Fold"_s);
    EXPECT_EQ(headline(), u"Hand over — who won?"_s);
    ASSERT_TRUE(bar->winners());
    EXPECT_EQ(bar->winners()->spec().titles, QStringList{u"UTG"_s});
    EXPECT_EQ(bar->winners()->spec().chosen, std::vector<int>{0});
    // The winner is stored without a click on the winners control, since there is nobody else to
    // choose.
    EXPECT_EQ(storedPlan().winners.size(), 1u);

    HandEntrySetup::Setup headsUp;
    headsUp.handed = 2;
    headsUp.heroPosition = "SB";
    // An ante of 0.01 bb puts a single chip in. With 500 from either player the pot is 1001, which
    // two winners cannot split evenly.
    headsUp.anteBB = 0.01;
    Plan river = barPlayed(barTable(headsUp), {Move::raiseTo(500), Move::checkOrCall()});
    for (const std::vector<std::string>& board : {std::vector<std::string>{"7d", "2c", "9s", "", ""},
                                                  {"7d", "2c", "9s", "Ks", ""},
                                                  {"7d", "2c", "9s", "Ks", "3h"}}) {
        river = HandEntryEngine::advance(river, board);
        river = barPlayed(river, {Move::checkOrCall(), Move::checkOrCall()});
    }
    // Goes in ahead of place(), so the bar is bound to the finished hand with the matching cards
    // already on the board.
    session.boardSlots().setBoard({"7d", "2c", "9s", "Ks", "3h"});
    place(river);
    EXPECT_EQ(headline(), u"River complete — who won?"_s);
    const auto toggle = [this](int segment) { clickSegment(bar->winners(), segment); };
    // The Hero in the small blind first, then the big blind: the odd chip goes to the first.
    ASSERT_EQ(bar->winners()->spec().titles, (QStringList{u"SB (H)"_s, u"BB"_s}));
    toggle(0);
    toggle(1);
    EXPECT_EQ(won(), (std::map<std::string, std::int64_t>{{"SB", 501}, {"BB", 500}}));
    // Off and on again puts the Hero last.
    toggle(0);
    EXPECT_EQ(won(), (std::map<std::string, std::int64_t>{{"BB", 1001}}));
    toggle(0);
    // Now the big blind was marked first and gets 501, although the control lists him second. The
    // order of marking decides the odd chip, not the order of the seats.
    EXPECT_EQ(won(), (std::map<std::string, std::int64_t>{{"SB", 500}, {"BB", 501}}));
}

TEST_F(HandEntryBarTest, ASidePotNoMarkedWinnerWasInIsAskedForOnItsOwn)
{
    // SB 40 bb and BB 25 bb all in against the button, the board run out.
    HandEntrySetup::Setup setup;
    // In chips that is 4000 and 2500. The button's call covers both, so the main pot is 3 × 2500 =
    // 7500 and the side pot 2 × 1500 = 3000, without the big blind.
    setup.overrides = {{"SB", 40}, {"BB", 25}};
    Plan plan = barPlayed(barTable(setup), {Move::fold(), Move::fold(), Move::fold(), Move::raiseTo(300), Move::allIn(),
                                            Move::allIn(), Move::checkOrCall()});
    const std::vector<std::string> board{"7d", "2c", "9s", "Ks", "3h"};
    // With the betting over before the flop, the three streets are dealt in a row with no moves
    // between them.
    for (int street = 0; street < 3; ++street)
        plan = HandEntryEngine::advance(plan, board);
    session.boardSlots().setBoard(board);
    place(plan);
    ASSERT_TRUE(bar->winners());
    ASSERT_EQ(bar->winners()->spec().titles, (QStringList{u"BTN (H)"_s, u"SB"_s, u"BB"_s}));
    EXPECT_FALSE(bar->potWinner()) << "nobody marked yet";

    // Segment 2 is the big blind. He can win the main pot only, so 3000 chips are left without an
    // owner and the bar asks about them separately.
    clickSegment(bar->winners(), 2);
    EXPECT_EQ(won(), (std::map<std::string, std::int64_t>{{"BB", 7500}}));
    ASSERT_TRUE(bar->potWinner());
    EXPECT_EQ(bar->potWinner()->accessibleName(), u"Who won the side pot (30 bb)?"_s);
    // The big blind is missing from the choices because he put nothing into this pot.
    EXPECT_EQ(bar->potWinner()->spec().titles, (QStringList{u"BTN (H)"_s, u"SB"_s}));
    clickSegment(bar->potWinner(), 0);
    EXPECT_EQ(won(), (std::map<std::string, std::int64_t>{{"BB", 7500}, {"BTN", 3000}}));
    EXPECT_FALSE(bar->potWinner());
    // The winners read back from the stored chips: the big blind, then the button, both marked.
    EXPECT_EQ(bar->winners()->spec().chosen, (std::vector<int>{0, 2}));

    // The big blind off leaves the button the best hand: every pot is his.
    clickSegment(bar->winners(), 2);
    // 7500 from the main pot and 3000 from the side pot.
    EXPECT_EQ(won(), (std::map<std::string, std::int64_t>{{"BTN", 10500}}));
}

TEST_F(HandEntryBarTest, TheHerosRowShowsTheCheckboxOnlyWhileHeIsInAndHisSecondCardFirstIsHisOnlyCard)
{
    // The Hero on the button folds; the blinds see it through.
    Plan folded = barPlayed(
        barTable(), {Move::fold(), Move::fold(), Move::fold(), Move::fold(), Move::checkOrCall(), Move::checkOrCall()});
    for (const std::vector<std::string>& board : {std::vector<std::string>{"7d", "2c", "9s", "", ""},
                                                  {"7d", "2c", "9s", "Ks", ""},
                                                  {"7d", "2c", "9s", "Ks", "3h"}}) {
        folded = HandEntryEngine::advance(folded, board);
        folded = barPlayed(folded, {Move::checkOrCall(), Move::checkOrCall()});
    }
    session.boardSlots().setBoard({"7d", "2c", "9s", "Ks", "3h"});
    place(folded);
    ASSERT_EQ(headline(), u"River complete — who won?"_s);
    // The Hero's cards can still be entered after his fold; only the question whether he showed
    // them is dropped.
    EXPECT_TRUE(chip(HandEntryBar::HeroPick{0}));
    EXPECT_FALSE(bar->showedToggle());

    HandEntrySetup::Setup headsUp;
    headsUp.handed = 2;
    headsUp.heroPosition = "SB";
    Plan in = barPlayed(barTable(headsUp), {Move::checkOrCall(), Move::checkOrCall()});
    for (const std::vector<std::string>& board : {std::vector<std::string>{"7d", "2c", "9s", "", ""},
                                                  {"7d", "2c", "9s", "Ks", ""},
                                                  {"7d", "2c", "9s", "Ks", "3h"}}) {
        in = HandEntryEngine::advance(in, board);
        in = barPlayed(in, {Move::checkOrCall(), Move::checkOrCall()});
    }
    // The board set for the first hand still stands in the session and suits this one, which runs
    // out the same five cards.
    place(in);
    ASSERT_TRUE(bar->showedToggle());
    // Without any hole cards there is nothing he could have shown, so the box is there but cannot
    // be ticked.
    EXPECT_FALSE(bar->showedToggle()->isEnabled());
    EXPECT_TRUE(bar->showedToggle()->options().help->startsWith(u"Off: you mucked."_s));

    // Fills the second slot while the first is blank. The stored list must then hold just this one
    // card, with no gap in front of it.
    pickCard(HandEntryBar::HeroPick{1}, "Ah");
    const auto hero = [this] {
        for (const auto& player : storedPlan().players)
            if (player.isHero)
                return player;
        // If no player is marked as the Hero, an empty player comes back, so the checks on his
        // cards fail instead of reading a missing entry.
        return SpotReplayStore::PlayerPlan{};
    };
    EXPECT_EQ(hero().holeCards, std::vector<std::string>{"Ah"});
    ASSERT_TRUE(bar->showedToggle());
    EXPECT_TRUE(bar->showedToggle()->isEnabled());
    // The starting state is remembered instead of assumed, so the test checks that a click flips
    // the box and that the help text follows, whichever way it began.
    const bool showed = bar->showedToggle()->isChecked();
    click(bar->showedToggle());
    EXPECT_NE(bar->showedToggle()->isChecked(), showed);
    EXPECT_EQ(bar->showedToggle()->options().help, bar->showedToggle()->isChecked()
                                                       ? u"On: you turned these over. Click if you mucked."_s
                                                       : u"Off: you mucked. Click if you showed them."_s);
    press(u"Finish"_s);
    EXPECT_EQ(finished, 1);
}

TEST_F(HandEntryBarTest, WithoutAStoredSpotAClickWritesNothing)
{
    // The bar stays bound to the plan it had, so the Fold button is still there to press, but the
    // session no longer points to a spot to write to.
    session.setSpotID(std::nullopt);
    const int saved = saves;
    press(u"Fold"_s);
    EXPECT_EQ(saves, saved);
    EXPECT_TRUE(storedPlan().streets.empty());
}

TEST_F(HandEntryBarTest, TheFrameIsInsetByTheScale)
{
    for (const double ws : {1.0, 1.5}) {
        context->setScale(ws);
        QApplication::processEvents();
        const QMargins margins = bar->layout()->contentsMargins();
        // At scale 1.5 the margins come to 13.5 and 10.5, which lround takes away from zero to 14
        // and 11.
        EXPECT_EQ(margins.left(), int(std::lround(9 * ws)));
        EXPECT_EQ(margins.top(), int(std::lround(7 * ws)));
    }
}

TEST_F(HandEntryBarTest, RendersTheFacesAndTheGridInBothAppearancesAndTwoScales)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    const Plan board = barPlayed(
        barTable(), {Move::fold(), Move::fold(), Move::fold(), Move::checkOrCall(), Move::fold(), Move::checkOrCall()});
    // The first seat raises, the second calls and the rest fold, so the Hero on the button is out
    // when the winners are asked for.
    Plan showdown = barPlayed(
        barTable(), {Move::raiseTo(250), Move::checkOrCall(), Move::fold(), Move::fold(), Move::fold(), Move::fold()});
    for (const std::vector<std::string>& cards : {std::vector<std::string>{"7d", "2c", "9s", "", ""},
                                                  {"7d", "2c", "9s", "Ks", ""},
                                                  {"7d", "2c", "9s", "Ks", "3h"}}) {
        showdown = HandEntryEngine::advance(showdown, cards);
        showdown = barPlayed(showdown, {Move::checkOrCall(), Move::checkOrCall()});
    }
    // Two short all-ins and the big blind marked: the side pot's own question.
    HandEntrySetup::Setup shortBlinds;
    shortBlinds.overrides = {{"SB", 40}, {"BB", 25}};
    Plan sidePot = barPlayed(barTable(shortBlinds), {Move::fold(), Move::fold(), Move::fold(), Move::raiseTo(300),
                                                     Move::allIn(), Move::allIn(), Move::checkOrCall()});
    for (int street = 0; street < 3; ++street)
        sidePot = HandEntryEngine::advance(sidePot, {"7d", "2c", "9s", "Ks", "3h"});
    sidePot = HandEntryEngine::rebuild(sidePot, {"BB"}, {}, std::nullopt);
    // Four faces in two appearances at two scales give 16 pictures, with names such as
    // hand-entry-bar-acting-light-1x.png and hand-entry-bar-sidepot-dark-1.5x.png.
    const std::pair<const char*, Plan> faces[] = {
        {"acting", barTable()}, {"board", board}, {"showdown", showdown}, {"sidepot", sidePot}};
    for (auto [mode, name] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        theme.setMode(mode);
        for (const double ws : {1.0, 1.5}) {
            context->setScale(ws);
            for (const auto& [face, plan] : faces) {
                const bool over = std::string(face) == "showdown" || std::string(face) == "sidepot";
                // The board slots belong to the session and outlast a change of plan, so each face
                // sets its own cards; otherwise those of the face before would remain.
                session.boardSlots().setBoard(over ? std::vector<std::string>{"7d", "2c", "9s", "Ks", "3h"}
                                                   : std::vector<std::string>{});
                place(plan);
                const bool grid = std::string(face) == "board";
                if (grid) {
                    click(chip(HandEntryBar::BoardPick{0}));
                    ASSERT_TRUE(bar->picker());
                }
                // The grid opens above the rows.
                const int top = int(std::lround((grid ? 300 : 10) * ws));
                // place() adjusts the height alone, so position and width are scaled here, and the
                // window is then sized to leave a margin below the bar.
                bar->setGeometry(int(std::lround(10 * ws)), top, int(std::lround(560 * ws)), bar->sizeHint().height());
                window->resize(int(std::lround(620 * ws)), top + bar->height() + int(std::lround(10 * ws)));
                QApplication::processEvents();
                QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
                // DrawChildren leaves out the window's own background, so the canvas colour of the
                // current appearance is painted in first.
                image.fill(Palette::canvas.resolve(theme.appearance()));
                window->render(&image, {}, {}, QWidget::DrawChildren);
                const QString file = u"hand-entry-bar-%1-%2-%3x.png"_s.arg(
                    QString::fromLatin1(face), QString::fromLatin1(name), QString::number(ws));
                EXPECT_TRUE(image.save(folder.filePath(file)));
                // Closes the picker so that the grid does not carry over into the next face.
                if (grid)
                    bar->setPicking(std::nullopt);
            }
        }
    }
}

TEST_F(HandEntryBarTest, RendersTheFocusedUndoButtonInBothAppearancesAndTwoScales)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    for (auto [mode, name] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        theme.setMode(mode);
        for (const double ws : {1.0, 2.0}) {
            context->setScale(ws);
            // One fold is needed because the undo button is disabled in a fresh hand and could not
            // take the focus.
            place(barPlayed(barTable(), {Move::fold()}));
            bar->setGeometry(int(std::lround(10 * ws)), int(std::lround(10 * ws)), int(std::lround(560 * ws)),
                             bar->sizeHint().height());
            window->resize(int(std::lround(580 * ws)), bar->height() + int(std::lround(20 * ws)));
            // The focus ring is the point of these pictures, so the window is activated and focus
            // given with the Tab reason, as from the keyboard. Checking it here keeps a picture
            // without focus from being saved.
            window->activateWindow();
            bar->undoButton()->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(bar->undoButton()->hasFocus());
            QApplication::processEvents();
            QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Palette::canvas.resolve(theme.appearance()));
            window->render(&image, {}, {}, QWidget::DrawChildren);
            const QString file =
                u"hand-entry-bar-undo-focused-%1-%2x.png"_s.arg(QString::fromLatin1(name), QString::number(ws));
            EXPECT_TRUE(image.save(folder.filePath(file)));
        }
    }
}

} // namespace handentrybartest
