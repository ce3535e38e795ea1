/*
 * Drives a picker widget of 52 playing cards with simulated pointer moves, clicks and
 * accessibility actions, and checks what it reports and how it lays itself out. A test fills an
 * Inputs value, saying which slot or dead-card set the picker serves and which cards are in use or
 * marked, and hands it to make, which must run before the helpers that reach the grid. What the
 * picker reports lands in the fixture's counters and lists, while its look is read from cell
 * states, row rectangles and recorded paint regions.
 */
#include "Corvane/components/design/MacToggle.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/poker/CardPicker.h"
#include "Corvane/components/poker/NextCardLegend.h"
#include "tests/Corvane/components/poker/PlayingCardTestSupport.h"
#include "tests/Corvane/support/PaintRecorder.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace corvane;
using namespace corvane::cardtest;
using namespace Qt::StringLiterals;

namespace cardpickertests {

using Cell = CardPickerRules::Cell;
using Live = NextCard::Cell::Live;

class CardPickerTest : public CardTest {
protected:
    // The picker's callbacks write into the fixture's own fields, so a test reads the outcome
    // there after each action. Calling this again overwrites the pointer without deleting the
    // earlier picker, so a test that loops deletes it first.
    CardPicker& make(CardPicker::Inputs inputs)
    {
        // Binding ties the color setting to colorsOn in both directions: a test can preset it
        // before make, or read it after the toggle is clicked.
        picker = new CardPicker(
            std::move(inputs), Binding<bool>::of(colorsOn), [this] { ++done; },
            [this](std::optional<Card> card) { picks.push_back(card); }, theme, *settings, window.get());
        QObject::connect(picker, &CardPicker::pointedChanged, picker,
                         [this] { pointedSeen.push_back(picker->pointed()); });
        show(*picker);
        return *picker;
    }

    CardPickerGrid& grid() const { return *picker->grid(); }
    // Cell rectangles are in the grid's own coordinates, so pointer events go to the grid and not
    // the picker. At scale 1 the ace of hearts, index 13, starts the second row at (0, 44) and is
    // 30 by 40, which puts its centre at (15, 64).
    QPoint centreOf(Card card) const { return grid().cellRect(CardPickerGrid::indexOf(card)).center().toPoint(); }
    void pointAt(Card card) { QTest::mouseMove(&grid(), centreOf(card)); }
    void click(Card card) { QTest::mouseClick(&grid(), Qt::LeftButton, {}, centreOf(card)); }
    const CardPickerCell& cell(Card card) const { return grid().cell(card); }

    // A picker for a board slot.
    static CardPicker::Inputs board(int slot, CardMask inUse = 0)
    {
        CardPicker::Inputs inputs;
        inputs.use = CardPickerUse::board(slot);
        inputs.inUse = inUse;
        return inputs;
    }

    CardPicker* picker = nullptr;
    bool colorsOn = false;
    int done = 0;
    // One entry for each report, where nullopt is the unknown card. An empty list therefore means
    // nothing was reported, which is a different result from a list holding one nullopt.
    std::vector<std::optional<Card>> picks;
    // Keeps the changes in order, so a passing moment with no pointed card would show up as a
    // nullopt entry even if the final state were right.
    std::vector<std::optional<Card>> pointedSeen;
};

} // namespace cardpickertests

using namespace cardpickertests;

TEST_F(CardPickerTest, TheFirstFlopSlotHasItsTitleAndNothingElse)
{
    make(board(0));
    EXPECT_EQ(picker->title(), (CardPickerUse::Title{u"Flop"_s, u"card 1 of 3"_s}));
    EXPECT_FALSE(picker->doneButton());
    EXPECT_FALSE(picker->unknownButton());
    EXPECT_FALSE(picker->colorToggle());
    EXPECT_FALSE(picker->legend());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(picker)->text(QAccessible::Name), u"Flop · card 1 of 3"_s);
    click(card("Qh"));
    EXPECT_EQ(picks, std::vector<std::optional<Card>>{card("Qh")});
}

TEST_F(CardPickerTest, TheTurnAndRiverOfferTheUnknownCardWhichReportsNoCard)
{
    for (const int slot : {3, 4}) {
        SCOPED_TRACE(slot);
        // The list belongs to the fixture and outlives each picker, so without this the second
        // pass would compare two entries with one.
        picks.clear();
        make(board(slot));
        QAbstractButton* unknown = picker->unknownButton();
        ASSERT_TRUE(unknown);
        QAccessibleInterface* readout = QAccessible::queryAccessibleInterface(unknown);
        EXPECT_EQ(readout->text(QAccessible::Name), u"Unknown card"_s);
        EXPECT_EQ(readout->text(QAccessible::Description),
                  u"Analysis and Equity average over every card it could be."_s);
        const QRectF card = picker->rows().unknownCard;
        EXPECT_EQ(card.size(), QSizeF(30, 40));
        // The row rectangle is in the picker's coordinates while the click needs the button's own,
        // hence the mapping. It lands on the drawn card, so the test also shows that the button
        // takes clicks there.
        QTest::mouseClick(unknown, Qt::LeftButton, {}, unknown->mapFromParent(card.center().toPoint()));
        EXPECT_EQ(picks, std::vector<std::optional<Card>>{std::nullopt});
        EXPECT_FALSE(picker->doneButton());
        delete picker;
    }
}

TEST_F(CardPickerTest, OnlyTheDeadCardsPickerHasDone)
{
    CardPicker::Inputs inputs;
    inputs.use = CardPickerUse::dead(3);
    inputs.marked = card("2c").mask() | card("3c").mask() | card("4c").mask();
    make(inputs);
    EXPECT_EQ(picker->title(), (CardPickerUse::Title{u"Dead Cards"_s, u"3 marked"_s}));
    ASSERT_TRUE(picker->doneButton());
    EXPECT_EQ(picker->doneButton()->spec().title, u"Done"_s);
    EXPECT_TRUE(picker->doneButton()->spec().isDefault);
    EXPECT_EQ(picker->doneButton()->spec().size, MacControlSize::small);
    QTest::mouseClick(picker->doneButton(), Qt::LeftButton);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(picks.empty());
    EXPECT_FALSE(picker->unknownButton());
    for (const int slot : {0, 3})
        EXPECT_FALSE(CardPicker(board(slot), Binding<bool>::of(colorsOn), {}, {}, theme, *settings).doneButton());
}

TEST_F(CardPickerTest, WhenFullEveryFreeCardIsCappedAndMarkedCardsStayClickable)
{
    CardPicker::Inputs inputs;
    inputs.use = CardPickerUse::dead(8);
    inputs.inUse = card("As").mask();
    inputs.marked = card("Kd").mask() | card("As").mask();
    // Cards are capped through this flag and not by counting the marked mask: two cards are marked
    // here, yet the others are capped.
    inputs.full = true;
    make(inputs);
    EXPECT_EQ(cell(card("As")).cell, Cell::marked); // marked wins over in use
    EXPECT_EQ(cell(card("Kd")).cell, Cell::marked);
    EXPECT_EQ(cell(card("7h")).cell, Cell::capped);
    int capped = 0;
    for (const CardPickerCell& each : picker->cells())
        capped += each.cell == Cell::capped;
    // Of 52 cells, two are marked, the king of diamonds and the ace of spades, and the remaining
    // 50 are capped. The ace is counted once although it is in both masks.
    EXPECT_EQ(capped, 50);

    pointAt(card("7h"));
    EXPECT_FALSE(grid().hovered());
    EXPECT_FALSE(cell(card("7h")).label(CardColorMode::twoColor).isTarget);
    EXPECT_EQ(cell(card("7h")).toolTip(), std::nullopt);
    click(card("7h"));
    EXPECT_TRUE(picks.empty());

    // A marked card takes the hover but never the target border.
    pointAt(card("Kd"));
    EXPECT_EQ(grid().hovered(), card("Kd"));
    EXPECT_FALSE(cell(card("Kd")).label(CardColorMode::twoColor).isTarget);
    EXPECT_TRUE(cell(card("Kd")).label(CardColorMode::twoColor).isMarked);
    click(card("Kd"));
    EXPECT_EQ(picks, std::vector<std::optional<Card>>{card("Kd")});
}

TEST_F(CardPickerTest, AnInUseCardIsDashedUnclickableSaysInUseAndClearsThePointedCard)
{
    make(board(1, card("Ah").mask()));
    const PlayingCard::Spec taken = cell(card("Ah")).label(CardColorMode::twoColor);
    EXPECT_TRUE(taken.isInUse);
    EXPECT_EQ(taken.inUseLook, PlayingCard::InUseLook::dashed);
    EXPECT_EQ(cell(card("Ah")).toolTip(), u"In use"_s);
    EXPECT_EQ(cell(card("Kh")).toolTip(), std::nullopt);

    // Pointing at a free card first matters: without a pointed card to lose, the checks after the
    // move to the ace would pass even if nothing were cleared.
    pointAt(card("Kh"));
    EXPECT_EQ(picker->pointed(), card("Kh"));
    EXPECT_TRUE(cell(card("Kh")).label(CardColorMode::twoColor).isTarget);
    pointAt(card("Ah"));
    EXPECT_EQ(picker->pointed(), std::nullopt);
    EXPECT_FALSE(grid().hovered());
    EXPECT_FALSE(cell(card("Kh")).label(CardColorMode::twoColor).isTarget);
    click(card("Ah"));
    EXPECT_TRUE(picks.empty());
}

TEST_F(CardPickerTest, MovingFromOneCardToTheNextNeverPassesThroughNone)
{
    make(board(3));
    pointAt(card("Ks"));
    pointAt(card("Qs"));
    pointAt(card("Qh"));
    // Passing through none would add nullopt between the cards and give five entries instead of
    // three. The moves cover a step along a row and a step down a column.
    EXPECT_EQ(pointedSeen, (std::vector<std::optional<Card>>{card("Ks"), card("Qs"), card("Qh")}));
    // Off the cards into a gap, the pointer points at none.
    QTest::mouseMove(&grid(), grid().cellRect(0).topRight().toPoint() + QPoint(2, 2));
    // The first cell's top right corner is (30, 0) and the next cell starts at x 34, so the
    // pointer at (32, 2) lies between them.
    EXPECT_EQ(picker->pointed(), std::nullopt);
}

TEST_F(CardPickerTest, APointerMoveRepaintsOnlyTheCellsItChanges)
{
    make(board(0));
    pointAt(card("9d"));
    // Flushes the paints caused by showing the picker and by the first move, so the recorder
    // installed next sees just the second move.
    QApplication::processEvents();
    PaintRecorder watch;
    grid().installEventFilter(&watch);
    pointAt(card("8d"));
    QApplication::processEvents();
    const QRect left = grid().cellRect(CardPickerGrid::indexOf(card("9d"))).toAlignedRect();
    const QRect entered = grid().cellRect(CardPickerGrid::indexOf(card("8d"))).toAlignedRect();
    EXPECT_EQ(watch.painted, QRegion(left) + QRegion(entered));
    // A move within the same card repaints nothing.
    watch.painted = {};
    QTest::mouseMove(&grid(), centreOf(card("8d")) + QPoint(3, 3));
    QApplication::processEvents();
    EXPECT_TRUE(watch.painted.isEmpty());
}

TEST_F(CardPickerTest, ColoursStayOffWithTheToggleOffAndShowBandsAndTheLegendWhenOn)
{
    CardPicker::Inputs inputs = board(3, card("As").mask() | card("7d").mask() | card("2c").mask());
    inputs.colors = pickerColors({{card("Kh").index(), Live{61.2, NextCard::Tint::win(0.12)}},
                                  {card("Qh").index(), Live{70.4, NextCard::Tint::win(0.85)}},
                                  {card("Jh").index(), Live{40.0, NextCard::Tint::loss(0.5)}},
                                  {card("Th").index(), Live{52.3, NextCard::Tint{}}}});
    make(inputs);
    ASSERT_TRUE(picker->colorToggle());
    EXPECT_FALSE(picker->colorToggle()->isChecked());
    EXPECT_EQ(picker->colorToggle()->options().label, u"Color by Hero’s equity"_s);
    EXPECT_FALSE(picker->legend());
    for (const CardPickerCell& each : picker->cells())
        EXPECT_FALSE(each.band());

    QTest::mouseClick(picker->colorToggle(), Qt::LeftButton, {},
                      picker->colorToggle()->indicatorRect().center().toPoint());
    EXPECT_TRUE(colorsOn);
    ASSERT_TRUE(picker->legend());
    // The three counts add up to 47 while four cells are given live values, so they are not a
    // tally of those cells.
    EXPECT_EQ(picker->legend()->worse(), u"12 worse"_s);
    EXPECT_EQ(picker->legend()->better(), u"30 better"_s);
    EXPECT_EQ(picker->legend()->same(), u"5 same"_s);
    ASSERT_TRUE(cell(card("Kh")).band());
    // The opacity is not the tint's amount as given: 0.12 is drawn at 0.3 and 0.85 at 1.0. Win or
    // loss is told by the color.
    EXPECT_DOUBLE_EQ(cell(card("Kh")).band()->opacity(), 0.3);
    EXPECT_EQ(cell(card("Kh")).band()->color(), lightDark(0x1E9E51, 0x37C06B));
    EXPECT_DOUBLE_EQ(cell(card("Qh")).band()->opacity(), 1.0);
    EXPECT_EQ(cell(card("Jh")).band()->color(), lightDark(0xD8362B, 0xE5544B));
    EXPECT_FALSE(cell(card("Th")).band()); // a clear tint
    EXPECT_FALSE(cell(card("9h")).band()); // no live value
    EXPECT_FALSE(cell(card("9h")).strip);

    // The line under the legend names the pointed card; a card missing from the grid leaves it blank.
    pointAt(card("Kh"));
    EXPECT_EQ(picker->pointedLine(),
              (QStringList{u"K\u2665"_s, u"Hero 61.2%"_s, u"after this turn · now 52.3%"_s, u"Hero vs Villain 1"_s}));
    pointAt(card("9h"));
    EXPECT_EQ(picker->pointed(), card("9h"));
    EXPECT_EQ(picker->pointedLine(), QStringList{u" "_s});

    // Off again: no bands, no legend, and the caller's setting written.
    QTest::mouseClick(picker->colorToggle(), Qt::LeftButton, {},
                      picker->colorToggle()->indicatorRect().center().toPoint());
    EXPECT_FALSE(colorsOn);
    EXPECT_FALSE(picker->legend());
    EXPECT_FALSE(cell(card("Kh")).band());
}

TEST_F(CardPickerTest, ThePickerIsFourHundredSeventyWideWithItsCardsInAFixedGrid)
{
    // Set before make so that the legend and the pointed line are present and their rows have
    // rectangles to measure.
    colorsOn = true;
    CardPicker::Inputs inputs = board(4);
    inputs.colors = pickerColors({});
    make(inputs);
    for (const double ws : {1.0, 1.5}) {
        SCOPED_TRACE(ws);
        // Rescales the living picker, so the rows must be read again after this; rectangles taken
        // earlier belong to the former scale.
        context->setScale(ws);
        const CardPicker::Rows rows = picker->rows();
        EXPECT_EQ(picker->sizeHint().width(), qRound(470 * ws));
        EXPECT_EQ(picker->width(), qRound(470 * ws));
        EXPECT_DOUBLE_EQ(rows.header.left(), 16 * ws);
        EXPECT_DOUBLE_EQ(rows.header.top(), 14 * ws);
        EXPECT_DOUBLE_EQ(rows.header.right(), (470 - 16) * ws);
        EXPECT_GE(rows.header.height(), 22 * ws);
        EXPECT_DOUBLE_EQ(rows.height - std::max(rows.unknownCard.bottom(), rows.unknownText.bottom()), 14 * ws);
        EXPECT_DOUBLE_EQ(rows.grid.left(), 16 * ws);
        // Thirteen cards of 30 with twelve gaps of 4 make 438, which is also 470 less a margin of
        // 16 on both sides. Four rows of 40 with three gaps of 4 make 172.
        EXPECT_EQ(rows.grid.size(), QSizeF(438 * ws, 172 * ws));
        EXPECT_DOUBLE_EQ(rows.hairline.height(), 1);
        EXPECT_DOUBLE_EQ(rows.grid.top(), rows.toggle.bottom() + 10 * ws);
        EXPECT_DOUBLE_EQ(rows.legend.top(), rows.grid.bottom() + 10 * ws);
        EXPECT_DOUBLE_EQ(rows.pointedLine.top(), rows.legend.bottom() + 6 * ws);
        EXPECT_DOUBLE_EQ(rows.hairline.top(), rows.pointedLine.bottom() + 10 * ws);

        EXPECT_EQ(grid().cellRect(0), QRectF(0, 0, 30 * ws, 40 * ws));
        // Index 14 is the second row and second column: one step of 30 + 4 across and one of 40 +
        // 4 down.
        EXPECT_EQ(grid().cellRect(14), QRectF(34 * ws, 44 * ws, 30 * ws, 40 * ws));
        EXPECT_EQ(grid().cellRect(51).bottomRight(), QPointF(438 * ws, 172 * ws));
        EXPECT_DOUBLE_EQ(CardPickerCell::clipRadius(ws), 180.0 / 42 * ws);
        EXPECT_EQ(grid().indexAt(QPointF(31 * ws, 10 * ws)), std::nullopt); // the gap
        EXPECT_EQ(grid().indexAt(QPointF(35 * ws, 45 * ws)), 14);
    }
    EXPECT_EQ(CardPickerCell::cardSize, (PlayingCard::Size{30, 40, 12.5, 14}));
    // Indices run along the rows from ace to deuce, 13 to a suit, with spades first and clubs
    // last.
    EXPECT_EQ(CardPickerGrid::cardAt(0), card("As"));
    EXPECT_EQ(CardPickerGrid::cardAt(12), card("2s"));
    EXPECT_EQ(CardPickerGrid::cardAt(13), card("Ah"));
    EXPECT_EQ(CardPickerGrid::cardAt(51), card("2c"));
}

TEST_F(CardPickerTest, EachCardIsAButtonToAssistiveTechnology)
{
    CardPicker::Inputs inputs;
    inputs.use = CardPickerUse::dead(1);
    inputs.inUse = card("Td").mask();
    inputs.marked = card("Jd").mask();
    make(inputs);
    QAccessibleInterface* cards = QAccessible::queryAccessibleInterface(&grid());
    ASSERT_TRUE(cards);
    ASSERT_EQ(cards->childCount(), 52);
    QAccessibleInterface* ace = cards->child(0);
    EXPECT_EQ(ace->role(), QAccessible::Button);
    EXPECT_EQ(ace->text(QAccessible::Name), u"A\u2660"_s);
    EXPECT_EQ(ace->parent(), cards);
    EXPECT_EQ(cards->indexOfChild(ace), 0);
    EXPECT_EQ(ace->rect().size(), QSize(30, 40));
    // The rectangle is in screen coordinates, and looking up its centre has to lead back to the
    // same child.
    EXPECT_EQ(cards->childAt(ace->rect().center().x(), ace->rect().center().y()), ace);
    ace->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(picks, std::vector<std::optional<Card>>{card("As")});

    QAccessibleInterface* taken = cards->child(CardPickerGrid::indexOf(card("Td")));
    EXPECT_TRUE(taken->state().disabled);
    EXPECT_EQ(taken->text(QAccessible::Description), u"In use"_s);
    EXPECT_TRUE(taken->actionInterface()->actionNames().isEmpty());
    // The action is invoked although it is not listed, since a client may still try it; the count
    // stays at the one pick from the ace.
    taken->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(picks.size(), 1u);

    QAccessibleInterface* chosen = cards->child(CardPickerGrid::indexOf(card("Jd")));
    EXPECT_TRUE(chosen->state().checked);
    EXPECT_FALSE(chosen->state().disabled);
}
