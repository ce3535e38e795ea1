/*
 * Drives the equity page through real clicks and through its choose calls, then checks what it
 * shows and what it writes back. Each test sets a spot in the session, changes the sides if it
 * needs to, and only then makes the page; the sides live in the session, and the page follows
 * them. The changes the page causes are gathered in edits, so the tests can check their number and
 * order as well as the final state. The last tests cover the price meter by itself, the filling of
 * the ranges menu and what a screen reader is given.
 */
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/SegmentedControl.h"
#include "Corvane/components/poker/CardPicker.h"
#include "Corvane/components/poker/EquityResultView.h"
#include "Corvane/views/equity/EquityPriceMeter.h"
#include "Corvane/views/equity/EquityTexts.h"
#include "Corvane/views/equity/EquityView.h"
#include "tests/Corvane/views/equity/EquityPageTestSupport.h"

#include <QAccessible>
#include <QMenu>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::equitypagetest;
using namespace Qt::StringLiterals;

namespace equityviewtests {

const std::vector<std::optional<Card>> flop{card("2c"), card("7h"), card("9d")};
const std::array<Card, 2> aceKing{card("As"), card("Kd")};

// Three combos, two of queens and one of jacks. None of them shares a card with the flop or with
// As Kd, so Hero's cards and the board block nothing.
WeightedRange queens()
{
    return rangeOf({"QsQh", "QdQc", "JsJh"});
}

// Texts come in the order findChildren walks the widgets, and the tests compare against that
// order. Visibility is asked relative to the window, so a text inside a hidden body is left out
// even though its widget still exists.
QStringList textsIn(const QWidget* widget)
{
    QStringList texts;
    for (const EquityText* text : widget->findChildren<EquityText*>())
        if (text->isVisibleTo(widget->window()))
            texts << text->text();
    return texts;
}

// Segments count from 0 in the order of the control's child buttons. A failed ASSERT leaves only
// this helper, not the test that called it.
void clickSegment(SegmentedControl* control, int segment)
{
    ASSERT_NE(control, nullptr);
    QTest::mouseClick(control->findChildren<QAbstractButton*>().at(segment), Qt::LeftButton);
    QApplication::processEvents();
}

class EquityViewTest : public EquityPageTest {
protected:
    // Picks a card in the open picker with a real click.
    void pickInPicker(Card picked)
    {
        CardPicker* picker = page->picker();
        ASSERT_NE(picker, nullptr);
        CardPickerGrid* grid = picker->grid();
        // The grid is one widget, so the card is hit by its place: its index gives the cell, and
        // the centre of that cell is clicked in the grid's own coordinates.
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(CardPickerGrid::indexOf(picked)).center().toPoint());
        QApplication::processEvents();
    }
};

TEST_F(EquityViewTest, TheSidesRowFollowsTheVillainsAndHowHeIsGiven)
{
    spot({}, flop, aceKing);
    makePage({});
    // No villain: "Hero", the switch and "vs", no pop-up.
    EXPECT_EQ(textsIn(page->sidesRow()), (QStringList{u"Hero"_s, u"vs"_s}));
    EXPECT_NE(page->heroSwitch(), nullptr);
    EXPECT_EQ(page->villainPopUp(), nullptr);
    EXPECT_EQ(page->villainSwitch(), nullptr);
    EXPECT_EQ(page->number()->text(), u"–"_s);
    // The page is made anew for the next spot; the pointer is cleared at once so that nothing can
    // reach the deleted page in between.
    delete page;
    page = nullptr;

    spot({queens()}, flop, aceKing);
    makePage(villainsUpTo(1));
    // A range villain: one line, no villain switch.
    ASSERT_NE(page->villainPopUp(), nullptr);
    EXPECT_EQ(page->villainSwitch(), nullptr);
    // Equal centres mean one line, even if the pop-up and the switch differ in height.
    EXPECT_EQ(page->villainPopUp()->geometry().center().y(), page->heroSwitch()->geometry().center().y());
    EXPECT_EQ(page->villainPopUp()->spec().help, u"Hero’s equity against Villain 1"_s);
    EXPECT_EQ(page->villainPopUp()->spec().title, u"Villain 1"_s);

    page->choose(EquityHeadline::PopUpChoice::onHand());
    QApplication::processEvents();
    // On a hand: the two-row grid, its switch on "Hand" below the Hero switch.
    ASSERT_NE(page->villainSwitch(), nullptr);
    // On the villain's switch "Hand" is segment 1, while on Hero's it is segment 0, as the test
    // that clicks his switch shows.
    EXPECT_EQ(page->villainSwitch()->spec().chosen, (std::vector<int>{1}));
    // Both tops are mapped to the page first, since positions relative to different parents can't
    // be compared.
    EXPECT_GT(page->villainSwitch()->mapTo(page, QPoint(0, 0)).y(), page->heroSwitch()->mapTo(page, QPoint(0, 0)).y());
    EXPECT_TRUE(page->villainSlots()->isVisible());
}

TEST_F(EquityViewTest, EachVillainShowsSmallHeroSlotsAndOneRowPerVillainOnly)
{
    spot({queens(), rangeOf({"8s8h", "8d8c"})}, flop, aceKing);
    makePage(villainsUpTo(2));
    // From here on the main body is hidden but not destroyed, so number() can still be asked for
    // its visibility, while the price box doesn't exist at all.
    page->choose(EquityHeadline::PopUpChoice::each());
    QApplication::processEvents();
    ASSERT_TRUE(std::holds_alternative<EquityHeadline::EachVillain>(page->headline().body));
    EXPECT_EQ(page->villainPopUp()->spec().help, u"Hero’s equity against each villain alone"_s);
    EXPECT_TRUE(page->eachBody()->isVisible());
    EXPECT_FALSE(page->mainBody()->isVisible());
    EXPECT_EQ(page->heroSlot(0)->options().size, EquityCardSlot::smallSize);
    EXPECT_EQ(page->heroSlot(0)->cardRect().size(), QSizeF(30, 34));
    EXPECT_FALSE(page->villainSlots()->isVisible());
    EXPECT_FALSE(page->number()->isVisible());
    EXPECT_EQ(page->priceBox(), nullptr);
    // Only direct children count as rows; a box nested inside a row would otherwise raise the
    // number above the two villains.
    EXPECT_EQ(page->eachRows()->findChildren<EquityPanelBox*>(Qt::FindDirectChildrenOnly).size(), 2);
}

TEST_F(EquityViewTest, ChoosingAVillainSelectsHimThenLeavesEachVillain)
{
    spot({queens(), rangeOf({"8s8h", "8d8c"})}, flop, aceKing);
    makePage(villainsUpTo(2));
    page->choose(EquityHeadline::PopUpChoice::each());
    // Drops the edit made by going to each villain, so that only those of the next choice are
    // counted.
    edits.clear();
    page->choose(EquityHeadline::PopUpChoice::villain(2));
    // The choice is written in two steps: villain 2 is selected while the page is still on each
    // villain, and only then is that mode left. The state between the two is visible to whoever
    // follows the sides.
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits[0].selectedVillain, 2);
    EXPECT_TRUE(edits[0].eachVillain);
    EXPECT_EQ(edits[1].selectedVillain, 2);
    EXPECT_FALSE(edits[1].eachVillain);
    EXPECT_EQ(page->villainPopUp()->spec().help, u"Hero’s equity against Villain 2"_s);
}

TEST_F(EquityViewTest, SwitchingHeroToHandSeatsThePlayedHandsCardsOrKeepsHisOwn)
{
    SpotReplayStore::Plan plan;
    // The played hand gives Hero Ac Ad, while the spot has him on As Kd, so it is plain which of
    // the two pairs ends up in his slots.
    plan.players = {SpotReplayStore::PlayerPlan{"me", 1, "BB", 100, true, {"Ac", "Ad"}, {}}};
    struct Case {
        std::optional<SpotReplayStore::Plan> plan;
        std::optional<Card> first;
        std::optional<Card> second;
        // Edits that changed the sides; writing back the cards he holds changes nothing.
        std::size_t changes;
    };
    // With a plan there are three changes: the switch, Ad as second card, Ac as first. Without one
    // Hero keeps As Kd and only the switch counts.
    for (const Case& c : {Case{plan, card("Ac"), card("Ad"), 3}, Case{std::nullopt, card("As"), card("Kd"), 1}}) {
        SCOPED_TRACE(c.plan.has_value());
        spot({queens()}, flop, aceKing);
        // Hero starts as a range but still holds As Kd underneath, and these are the cards he
        // falls back on when there is no played hand.
        EquitySides range = session->liveEquity().sides();
        range.heroIsRange = true;
        session->updateLiveEquitySides(range);
        makePage(villainsUpTo(1), std::nullopt, c.plan);
        clickSegment(page->heroSwitch(), 0);
        const EquitySides& now = session->liveEquity().sides();
        EXPECT_FALSE(now.heroIsRange);
        EXPECT_EQ(now.heroCard1, c.first);
        EXPECT_EQ(now.heroCard2, c.second);
        // The switch, then the second card, then the first.
        ASSERT_EQ(edits.size(), c.changes);
        // After the second edit Hero holds As Ad for a moment: the new second card is in, and the
        // first is still the old one.
        if (c.changes == 3) {
            EXPECT_EQ(edits[1].heroCard2, c.second);
            EXPECT_EQ(edits[1].heroCard1, card("As"));
        }
        // The loop needs a fresh page for each case, so this one is deleted before the next spot
        // is set.
        delete page;
        page = nullptr;
    }
}

TEST_F(EquityViewTest, BackToHisRangeKeepsHisCards)
{
    spot({queens()}, flop, aceKing);
    EquitySides onHand = session->liveEquity().sides();
    // He is put on the same two cards that the played hand below says he showed, so the page opens
    // with the way back to his range on offer.
    onHand.villain = {EquityVillainRegime::hand, card("Qs"), card("Qh")};
    session->updateLiveEquitySides(onHand);
    SpotReplayStore::Plan plan;
    plan.players = {SpotReplayStore::PlayerPlan{"me", 1, "BB", 100, true, {"As", "Kd"}, {}},
                    SpotReplayStore::PlayerPlan{"him", 2, "BTN", 100, false, {}, {"Qs", "Qh"}}};
    EquityPlayedHand played;
    played.shown = {{1, {card("Qs"), card("Qh")}}};
    makePage(villainsUpTo(1), played, plan);
    ASSERT_TRUE(page->backToRange()->isVisible());
    click(page->backToRange());
    ASSERT_EQ(edits.size(), 1u);
    // A single edit changes the regime and leaves Qs Qh in place, so going back on a hand later
    // would find them again.
    EXPECT_EQ(edits[0].villain, (EquityVillainHandState{EquityVillainRegime::range, card("Qs"), card("Qh")}));
    // Now he is offered his shown cards again.
    ASSERT_NE(page->useHisCards(), nullptr);
    EXPECT_FALSE(page->backToRange()->isVisible());
}

TEST_F(EquityViewTest, SlotsShowTheTargetAndTheClashAndTheTargetWins)
{
    spot({queens()}, flop, std::nullopt);
    makePage(villainsUpTo(1));
    // No cards: the first slot is the one to fill.
    EXPECT_TRUE(page->heroSlot(0)->card().isTarget);
    // A target is outlined at width 2 and a clash at 1.5, so the width alone tells which of the
    // two is drawn.
    EXPECT_EQ(page->heroSlot(0)->card().borderWidth(), 2);
    EXPECT_FALSE(page->heroSlot(1)->card().isTarget);
    EXPECT_EQ(page->heroSlot(0)->card().face, PlayingCard::Face::unknownSlot());

    // Hero holds a card the board also holds: his slot shows the clash in error red.
    EquitySides sides = session->liveEquity().sides();
    // The 7h is also on the flop, while the Kd is nowhere else, so only the first slot may show a
    // clash.
    sides.heroCard1 = card("7h");
    sides.heroCard2 = card("Kd");
    session->updateLiveEquitySides(sides);
    // Read straight after the update, so the slot has to follow the session's sides before that
    // call returns.
    const PlayingCard::Spec blocked = page->heroSlot(0)->card();
    EXPECT_TRUE(blocked.usedTwice.has_value());
    EXPECT_FALSE(blocked.note().has_value());
    EXPECT_EQ(blocked.borderWidth(), 1.5);
    EXPECT_EQ(blocked.border(), Palette::danger);
    EXPECT_FALSE(page->heroSlot(1)->card().usedTwice.has_value());

    // Opening its picker makes it the target too: the target outline wins.
    clickSlot(page->heroSlot(0));
    const PlayingCard::Spec both = page->heroSlot(0)->card();
    // The clash is still recorded on the card; only its outline gives way to that of the target.
    EXPECT_TRUE(both.usedTwice.has_value());
    EXPECT_EQ(both.borderWidth(), 2);
    EXPECT_EQ(both.border(), Palette::accent);
}

TEST_F(EquityViewTest, TheRemoveButtonShowsOnAHoveredFilledSlotAndClearsThatCardAlone)
{
    spot({queens()}, flop, std::nullopt);
    EquitySides sides = session->liveEquity().sides();
    sides.heroCard1 = card("As");
    session->updateLiveEquitySides(sides);
    makePage(villainsUpTo(1));
    EquityCardSlot* filled = page->heroSlot(0);
    EquityCardSlot* empty = page->heroSlot(1);
    // The empty slot is pointed at first, to show that hovering alone isn't enough: there has to
    // be a card to remove.
    QTest::mouseMove(empty, empty->cardRect().center().toPoint());
    EXPECT_FALSE(empty->removeButton()->isVisible());
    QTest::mouseMove(filled, filled->cardRect().center().toPoint());
    ASSERT_TRUE(filled->removeButton()->isVisible());
    EXPECT_EQ(filled->removeButton()->help(), u"Remove this card"_s);
    // The click is aimed at the button's round part, in the button's own coordinates.
    click(filled->removeButton(), filled->removeButton()->circle().center().toPoint());
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].heroCard1, std::nullopt);
    EXPECT_EQ(edits[0].heroCard2, std::nullopt);
    EXPECT_EQ(edits[0].villain, sides.villain);
    // The button lies on the slot, and a click on the slot opens the picker, so this shows that
    // the click went no further than the button.
    EXPECT_FALSE(page->heroPicker()->isPresented());
}

TEST_F(EquityViewTest, HerosPickerMovesOnAndClosesAndTakesTheCardsInUse)
{
    // Filled before the page is made, so the picker counts the 5s among the cards in use from its
    // first opening.
    dead = {card("5s")};
    spot({queens()}, flop, std::nullopt);
    EquitySides sides = session->liveEquity().sides();
    // He has two cards stored but is on his range, so they must not be taken from Hero yet.
    sides.villain = {EquityVillainRegime::range, card("Qs"), card("Qh")};
    session->updateLiveEquitySides(sides);
    makePage(villainsUpTo(1));

    clickSlot(page->heroSlot(0));
    ASSERT_TRUE(page->heroPicker()->isPresented());
    EXPECT_EQ(page->heroPicker()->panel().label(), u"Hero · card 1 of 2"_s);
    // The index counts from 0 and the label from 1, so 0 goes with "card 1 of 2".
    EXPECT_EQ(page->heroPicking(), 0);
    // The board and the dead card; the villain's cards only while he is on a hand.
    EXPECT_EQ(page->pickerInUse(true), cards({"2c", "7h", "9d", "5s"}));

    pickInPicker(card("Ah"));
    EXPECT_EQ(session->liveEquity().sides().heroCard1, card("Ah"));
    EXPECT_EQ(page->heroPicking(), 1);
    EXPECT_EQ(page->heroPicker()->panel().label(), u"Hero · card 2 of 2"_s);
    // The picker now fills the second slot, so Hero's own Ah has joined the cards in use: four
    // before, five now.
    EXPECT_EQ(page->picker()->inputs().inUse, cards({"2c", "7h", "9d", "5s", "Ah"}));

    // Changes the villain's regime while the picker is open; its cards in use have to grow from
    // five to seven without opening it again.
    page->choose(EquityHeadline::PopUpChoice::onHand());
    EXPECT_EQ(page->picker()->inputs().inUse, cards({"2c", "7h", "9d", "5s", "Ah", "Qs", "Qh"}));

    // With the second card in there is no slot to move on to, so the picker closes and no slot is
    // being filled.
    pickInPicker(card("Kh"));
    EXPECT_EQ(session->liveEquity().sides().heroCard2, card("Kh"));
    EXPECT_FALSE(page->heroPicker()->isPresented());
    EXPECT_EQ(page->heroPicking(), std::nullopt);
}

TEST_F(EquityViewTest, AClickOnTheOpenSlotClosesItsPickerAndOnTheOtherMovesIt)
{
    spot({queens()}, flop, std::nullopt);
    makePage(villainsUpTo(1));
    clickSlot(page->heroSlot(0));
    ASSERT_TRUE(page->heroPicker()->isPresented());
    clickSlot(page->heroSlot(1));
    EXPECT_TRUE(page->heroPicker()->isPresented());
    EXPECT_EQ(page->heroPicking(), 1);
    EXPECT_TRUE(page->heroSlot(1)->card().isTarget);
    EXPECT_FALSE(page->heroSlot(0)->card().isTarget);
    clickSlot(page->heroSlot(1));
    EXPECT_FALSE(page->heroPicker()->isPresented());
    EXPECT_EQ(page->heroPicking(), std::nullopt);
    // Opening, moving and closing the picker are not edits; only a picked or removed card would
    // change the sides.
    EXPECT_TRUE(edits.empty());
}

TEST_F(EquityViewTest, APriceShowsItsLinesAndItsMeter)
{
    spot({queens()}, flop, aceKing);
    // Heads-up, the small blind completes and Hero checks; on the flop Hero checks and faces a
    // bet of 1 bb into 3 bb.
    SpotReplayStore::Plan plan;
    // Chip amounts turn into big blinds by this 100, so the 100 to call reads as 1 bb.
    plan.smallBlindChips = 50;
    plan.bigBlindChips = 100;
    plan.players = {SpotReplayStore::PlayerPlan{"me", 1, "BB", 10000, true, {"As", "Kd"}, {}},
                    SpotReplayStore::PlayerPlan{"them", 2, "SB", 10000, false, {}, {}}};
    const auto act = [](const char* player, ReplayVerb verb, std::int64_t amount) {
        return SpotReplayStore::ActionPlan{player, verb, amount, false};
    };
    // The blinds of 50 and 100 and the call of 50 make 200, with which the flop starts. The bet of
    // 100 brings 300, and Hero's call of 100 would make 400, so he needs 100 / 400 = 25%. The bet
    // is the last action, which leaves the decision with him.
    plan.streets = {SpotReplayStore::StreetPlan{HHStreet::preflop,
                                                {},
                                                150,
                                                {act("them", ReplayVerb::post, 50), act("me", ReplayVerb::post, 100),
                                                 act("them", ReplayVerb::call, 50), act("me", ReplayVerb::check, 0)}},
                    SpotReplayStore::StreetPlan{
                        HHStreet::flop, {}, 200, {act("me", ReplayVerb::check, 0), act("them", ReplayVerb::bet, 100)}}};
    const std::optional<EquityPlayedHand> played =
        EquityPlayedHand::make(plan, HandEntryEngine::state,
                               [](const SpotReplayStore::Plan&) { return std::vector<SpotReplayStore::PlayerPlan>{}; });
    ASSERT_TRUE(played);
    makePage(villainsUpTo(1), played);
    ASSERT_NE(page->priceBox(), nullptr);
    ASSERT_TRUE(page->priceBox()->isVisible());
    const QStringList lines = textsIn(page->priceBox());
    ASSERT_EQ(lines.size(), 3);
    // Only the start is compared, which leaves open how the percentage is printed after the 25;
    // the third line is treated alike because it goes on with Hero's computed equity.
    EXPECT_TRUE(lines[0].startsWith(u"You need 25"_s)) << lines[0].toStdString();
    EXPECT_EQ(lines[1], u"Call 1 bb into 4 bb"_s);
    EXPECT_TRUE(lines[2].startsWith(u"you have "_s));
    EXPECT_EQ(page->priceMeter()->mark(), 0.25);
}

TEST_F(EquityViewTest, ThePriceMeterFillsToHerosEquityAndMarksThePrice)
{
    // The track is 100 wide at a scale of 1, so fillWidth is 100 × fill × ws: 0.6 at 1.5 gives 90.
    // Whether the price is reached is handed to the meter, not worked out by it, and decides the
    // colour; the second case, with fill and mark both at 0.25, counts as reached.
    struct Case {
        double fill;
        double mark;
        bool reaches;
        double ws;
        double fillWidth;
        const NamedColor* color;
    };
    const Case cases[] = {
        {0, 0.3, false, 1, 0, &Palette::negative},
        {0.25, 0.25, true, 1, 25, &Palette::positive},
        {0.6, 0.3, true, 1.5, 90, &Palette::positive},
        {0.1, 0.3, false, 1.5, 15, &Palette::negative},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        context->setScale(c.ws);
        // Made after the scale is set, since its sizes depend on it. It lives on the stack under
        // the window and is destroyed at the end of each round, when Qt takes it off its parent's
        // children, so the window never deletes it.
        EquityPriceMeter meter(c.fill, c.mark, c.reaches, theme, window.get());
        EXPECT_EQ(meter.trackRect().size(), QSizeF(100 * c.ws, 8 * c.ws));
        EXPECT_DOUBLE_EQ(meter.fillRect().width(), c.fillWidth);
        EXPECT_EQ(meter.fillRect().left(), meter.trackRect().left());
        // For a mark of 0.3 at 1.5 the marker starts at 45, is 3 wide and 24 high; the track is 12
        // high, which leaves 6, or 4 × 1.5, on either side.
        EXPECT_EQ(meter.markerRect(), QRectF(100 * c.mark * c.ws, 0, 2 * c.ws, 16 * c.ws));
        // The marker stands out 4 above and below the track.
        EXPECT_DOUBLE_EQ(meter.trackRect().top() - meter.markerRect().top(), 4 * c.ws);
        EXPECT_EQ(meter.fillColor(), *c.color);
    }
}

TEST_F(EquityViewTest, AnEmptyRangeOffersTheRangesPopUpFilledForThatSeat)
{
    std::vector<MatrixModel*> filledFor;
    // Stands in for the real loader and notes which model it is asked to fill for. It refers to
    // locals of this test, so it may only be called while the test runs.
    loader = [&](QMenu& menu, MatrixModel& model) {
        filledFor.push_back(&model);
        menu.addAction(u"BTN Open"_s);
    };
    spot({WeightedRange{}}, flop, aceKing);
    makePage(villainsUpTo(1));
    // Kept as a local because get_if below returns a pointer into its body, which is valid only as
    // long as this object is.
    const EquityHeadline shown = page->headline();
    const auto* starting = std::get_if<EquityHeadline::Starting>(&shown.body);
    ASSERT_NE(starting, nullptr);
    ASSERT_EQ(starting->rangesFor, 1);
    EXPECT_EQ(page->number()->text(), u"–"_s);
    PopUpButton* ranges = page->rangesPopUp();
    ASSERT_NE(ranges, nullptr);
    EXPECT_TRUE(ranges->isVisible());
    EXPECT_EQ(ranges->spec().help, u"Load a saved range or a preset into Villain 1"_s);
    EXPECT_EQ(ranges->spec().kind, PopUpButton::Kind::commands);
    ranges->showMenu();
    ASSERT_NE(ranges->menu(), nullptr);
    // One entry means the loader ran once, and with the model of seat 1, the villain whose range
    // is empty.
    EXPECT_EQ(filledFor, (std::vector<MatrixModel*>{session->seatModel(1)}));
    ASSERT_EQ(ranges->menu()->actions().size(), 1);
    EXPECT_EQ(ranges->menu()->actions()[0]->text(), u"BTN Open"_s);
    // showMenu has returned with the menu still up, so the test closes it itself.
    ranges->menu()->close();
}

TEST_F(EquityViewTest, TheResultIsOneStopReadAsItsFigureMethodAndOutcomesAndTheBarReadsTheLegend)
{
    spot({queens()}, flop, aceKing);
    makePage(villainsUpTo(1));
    const EquityHeadline headline = page->headline();
    const auto* readout = std::get_if<EquityHeadline::Readout>(&headline.body);
    ASSERT_NE(readout, nullptr);
    EquityText* result = page->number();
    // TabFocus is a single bit that other policies also contain, so it is masked out before the
    // comparison.
    EXPECT_EQ(result->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(result);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->role(), QAccessible::StaticText);
    const QString name = read->text(QAccessible::Name);
    // The figure comes first, then the method as any text without a semicolon, then the three
    // outcomes. The anchors at both ends allow nothing more in the name.
    EXPECT_TRUE(QRegularExpression(u"^Hero’s equity [0-9.]+%, [^;]+; Win [0-9.]+%, Tie [0-9.]+%, Loss [0-9.]+%$"_s)
                    .match(name)
                    .hasMatch())
        << name.toStdString();
    EXPECT_TRUE(name.startsWith(u"Hero’s equity "_s + result->text() + u", "_s)) << name.toStdString();
    // The bar reads the outcomes as the legend beside it prints them.
    const QString bar = QAccessible::queryAccessibleInterface(page->bar())->text(QAccessible::Name);
    // Ties the three together: each legend part must be in the bar's name, and the result's name
    // must end with that whole text, so none of them can round or word an outcome differently.
    for (const EquityReadout::Part& part : readout->parts)
        EXPECT_TRUE(bar.contains(part.label + u' ' + part.value)) << bar.toStdString();
    EXPECT_TRUE(name.endsWith(bar)) << name.toStdString();
}

} // namespace equityviewtests
