/*
 * Clicks through the Dead Cards block as a user would and compares the session's dead cards, the
 * chips and the picker after each step. A test calls make to fill the session and build the view,
 * click to open the picker from a chip, and pick to press a card in the grid; pick needs the
 * picker open. The session holds the state: picks, the cross on a card and the Clear button change
 * its list, and the view's chips, target and labels are then read back. The last test draws the
 * block in four arrangements.
 */
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/poker/CardPicker.h"
#include "Corvane/components/poker/CardSlotChip.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/analysis/DeadCardsBlockView.h"
#include "CorvaneCore/base/Executor.h"
#include "tests/Corvane/components/poker/PlayingCardTestSupport.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace corvane;
using namespace corvane::cardtest;
using namespace Qt::StringLiterals;

namespace dead_cards_block_tests {

using Texts = std::vector<std::string>;

// A full set, since the block holds eight at most. None of them is on the fixture's board, so all
// eight can be dead at once.
const Texts eightCards{"Ah", "Kd", "Qs", "Jc", "Th", "9d", "8s", "6c"};

// A Dead Cards block over a spot on A♠ 7♦ 2♣, in a window with room for the popover.
class DeadCardsBlockTest : public CardTest {
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        session = std::make_unique<SpotSession>(executor, EquityLiveModel::Compute{}, AnalyticsRecorder{});
        // These three cards count as in use in the picker, beside the dead ones.
        session->boardSlots().setBoard({"As", "7d", "2c"});
    }
    void TearDown() override
    {
        // The view goes before the window and the session it was built on. Deleting a child takes
        // it out of its parent, so the window does not delete it again, and a null view is fine
        // for delete.
        delete view;
        window.reset();
        session.reset();
        CardTest::TearDown();
    }

    // Sets the dead cards first, so the view is built with its chips in place. The height is what
    // the content asks for at this moment; a test that adds cards and then measures must set the
    // geometry again.
    DeadCardsBlockView& make(const Texts& dead = {})
    {
        session->setDeadCards(dead);
        view = new DeadCardsBlockView(*session, theme, *settings, window.get());
        view->setGeometry(0, 0, 360, view->heightForWidth(360));
        view->show();
        window->resize(760, 640);
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QApplication::processEvents();
        return *view;
    }

    // Aims at the centre of the card and not of the chip, because the chip is larger than the card
    // it draws. A null chip ends only this helper; the test itself runs on.
    void click(CardSlotChip* chip)
    {
        ASSERT_TRUE(chip);
        QTest::mouseClick(chip, Qt::LeftButton, {}, chip->cardRect().center().toPoint());
        // The popover places its card on the next turn of the event loop.
        QApplication::processEvents();
    }
    // Looks up the picker and grid on each call and finds the card's cell by its index. The same
    // click adds a free card or puts a dead one back, depending on the session.
    void pick(const char* text)
    {
        ASSERT_TRUE(view->picker());
        CardPickerGrid* grid = view->picker()->grid();
        QTest::mouseClick(grid, Qt::LeftButton, {},
                          grid->cellRect(CardPickerGrid::indexOf(card(text))).center().toPoint());
        QApplication::processEvents();
    }
    bool pickerShown() const { return view->pickerAnchor()->panel().isShown(); }
    // Gathers the indexes of the chips marked as target. A list, so that a test also notices when
    // two chips are marked or none.
    std::vector<int> targets() const
    {
        std::vector<int> out;
        const std::vector<CardSlotChip*> chips = view->chips();
        for (std::size_t i = 0; i < chips.size(); ++i)
            if (chips[i]->options().isTarget)
                out.push_back(int(i));
        return out;
    }

    InlineExecutor executor;
    std::unique_ptr<SpotSession> session;
    DeadCardsBlockView* view = nullptr;
};

TEST_F(DeadCardsBlockTest, WithNoDeadCardsItOffersOneEmptySlotAndNoClear)
{
    make();
    const std::vector<CardSlotChip*> chips = view->chips();
    ASSERT_EQ(chips.size(), 1U);
    EXPECT_EQ(chips[0], view->emptySlot());
    EXPECT_FALSE(chips[0]->isFilled());
    EXPECT_EQ(chips[0]->toolTip(), plainToolTip(u"Mark a dead card"_s));
    EXPECT_EQ(chips[0]->cardRect().size(), QSizeF(30, 40));
    EXPECT_FALSE(view->clearButton()->isVisible());
    EXPECT_EQ(view->caption()->spec().text, u"Dead cards are out of the deck for every range."_s);

    click(chips[0]);
    ASSERT_TRUE(pickerShown());
    EXPECT_EQ(view->pickerAnchor()->panel().label(), u"Dead Cards · 0 marked"_s);
    EXPECT_EQ(view->picker()->inputs().use, CardPickerUse::dead(0));
    EXPECT_TRUE(view->picker()->hasDone());
    // The empty slot is where the next pick will land, so it is the target as soon as the picker
    // opens.
    EXPECT_EQ(targets(), std::vector<int>{0});
    for (const char* each : {"Ah", "Kd", "Qs"})
        pick(each);
    EXPECT_EQ(session->deadCards(), (Texts{"Ah", "Kd", "Qs"}));
    ASSERT_TRUE(pickerShown());
    EXPECT_EQ(view->pickerAnchor()->panel().label(), u"Dead Cards · 3 marked"_s);
    EXPECT_EQ(view->picker()->inputs().marked, maskOf(parseCards({"Ah", "Kd", "Qs"})));
    // The board's cards and the dead ones are in use.
    EXPECT_EQ(view->picker()->inputs().inUse, maskOf(parseCards({"As", "7d", "2c", "Ah", "Kd", "Qs"})));
    ASSERT_EQ(view->chips().size(), 4U);
    // Each pick fills a chip and the empty slot moves on behind it. After three picks it stands at
    // index 3, still the target, so picking can go on without another click.
    EXPECT_EQ(targets(), std::vector<int>{3});
    // The cards themselves stand 6 apart; their shadow room overlaps.
    const auto cardIn = [](const CardSlotChip* chip) { return chip->cardRect().translated(chip->pos()); };
    // The helper moves each card rectangle by its chip's position, which puts both into the
    // coordinates of the row before they are subtracted.
    EXPECT_NEAR(cardIn(view->chips()[1]).left() - cardIn(view->chips()[0]).right(), 6, 1);
    EXPECT_NEAR(cardIn(view->chips()[3]).left() - cardIn(view->chips()[2]).right(), 6, 1);
    EXPECT_DOUBLE_EQ(cardIn(view->chips()[3]).top(), cardIn(view->chips()[0]).top());
    EXPECT_TRUE(view->clearButton()->isVisible());
    // The foot row, given the height it asks for now, stands 10 below the cards.
    view->setGeometry(0, 0, 360, view->heightForWidth(360));
    QApplication::processEvents();
    const QRect clear(view->clearButton()->mapTo(view, QPoint(0, 0)), view->clearButton()->size());
    // Moved once more by the row's position, so that card and button are both measured in the
    // view. The button's rectangle has whole numbers and the card's has fractions, hence the wider
    // tolerance.
    const QRectF lastCard = cardIn(view->chips()[3]).translated(view->slotsRow()->pos());
    EXPECT_NEAR(clear.top() - lastCard.bottom(), 10, 1.5);

    view->picker()->doneButton()->click();
    QApplication::processEvents();
    EXPECT_FALSE(pickerShown());
    // With the picker closed no pick can land, so no chip stays marked.
    EXPECT_TRUE(targets().empty());
}

TEST_F(DeadCardsBlockTest, AtEightAPickReplacesTheCardClickedAndThePickerReportsItselfFull)
{
    make(eightCards);
    EXPECT_EQ(view->emptySlot(), nullptr);
    ASSERT_EQ(view->chips().size(), 8U);
    EXPECT_EQ(view->caption()->spec().text, u"Eight is the most. Click a card to change it."_s);
    EXPECT_EQ(view->chips()[2]->toolTip(), plainToolTip(u"Click to change it, ✕ to put it back"_s));
    // With eight cards there is no empty slot to fall back on, so nothing is a target until a card
    // is clicked.
    EXPECT_EQ(view->targetIndex(), std::nullopt);

    click(view->chips()[2]);
    ASSERT_TRUE(pickerShown());
    EXPECT_EQ(targets(), std::vector<int>{2});
    // Eight cards are marked, yet the picker is not full: a chip is aimed at, and a pick would
    // replace its card.
    EXPECT_FALSE(view->picker()->inputs().full);
    pick("5h");
    // 5h takes the place of Qs at index 2; the list is neither reordered nor extended.
    EXPECT_EQ(session->deadCards(), (Texts{"Ah", "Kd", "5h", "Jc", "Th", "9d", "8s", "6c"}));
    EXPECT_TRUE(pickerShown());
    // The replacement used up the target. The picker stays open but has nowhere to put another
    // card, and this is what full means here.
    EXPECT_TRUE(view->picker()->inputs().full);
    EXPECT_TRUE(targets().empty());
    // Full, a free card adds nothing.
    pick("4h");
    EXPECT_EQ(session->deadCards().size(), 8U);
}

TEST_F(DeadCardsBlockTest, PickingADeadCardPutsItBackAndABoardCardChangesNothing)
{
    // With three dead cards the chips 0 to 2 hold cards and 3 is the empty slot. Picking a dead
    // card removes that card whichever chip is the target: aimed at Ah, picking Qs drops Qs and
    // leaves Ah alone.
    struct Case {
        const char* name;
        int clicked; // the chip that opens the picker
        const char* picked;
        Texts after;
    };
    const std::vector<Case> cases{
        {"dead card from the empty slot", 3, "Kd", {"Ah", "Qs"}},
        {"dead card aimed at another", 0, "Qs", {"Ah", "Kd"}},
        {"the card aimed at", 1, "Kd", {"Ah", "Qs"}},
        {"board card from the empty slot", 3, "As", {"Ah", "Kd", "Qs"}},
        {"board card aimed at a dead one", 0, "7d", {"Ah", "Kd", "Qs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make({"Ah", "Kd", "Qs"});
        click(view->chips()[std::size_t(c.clicked)]);
        pick(c.picked);
        EXPECT_EQ(session->deadCards(), c.after);
        EXPECT_TRUE(pickerShown());
        delete view;
        // Each case builds its own view in the same window. Without the null, TearDown would
        // delete the last one a second time.
        view = nullptr;
    }
}

TEST_F(DeadCardsBlockTest, ClearPutsEveryCardBackInOneStepAndGoes)
{
    make({"Ah", "Kd", "Qs"});
    int changes = 0;
    QObject::connect(session.get(), &SpotSession::deadCardsChanged, [&] { ++changes; });
    PushButton* clear = view->clearButton();
    ASSERT_TRUE(clear->isVisible());
    EXPECT_EQ(clear->spec().help, u"Put every dead card back"_s);
    QTest::mouseClick(clear, Qt::LeftButton, {}, clear->rect().center());
    QApplication::processEvents();
    EXPECT_TRUE(session->deadCards().empty());
    // Three cards go back but listeners hear one change, so the session must drop the list as a
    // whole and not card by card.
    EXPECT_EQ(changes, 1);
    // The pointer from before the click is read again here, so the button has to be hidden when
    // the list empties, not deleted.
    EXPECT_FALSE(clear->isVisible());
    EXPECT_EQ(view->chips().size(), 1U);
}

TEST_F(DeadCardsBlockTest, TheCrossOfAHoveredCardPutsOnlyThatCardBack)
{
    make({"Ah", "Kd", "Qs", "Jc"});
    CardSlotChip* second = view->chips()[1];
    // The cross shows while the card is hovered, so the pointer must be on the card before the
    // button is checked and clicked.
    QTest::mouseMove(second, second->cardRect().center().toPoint());
    PlayingCardRemoveButton* remove = second->removeButton();
    ASSERT_TRUE(remove && remove->isVisible());
    EXPECT_EQ(remove->toolTip(), plainToolTip(u"Put this card back"_s));
    EXPECT_TRUE(second->offersRemoveAction());
    QTest::mouseMove(remove, remove->circle().center().toPoint());
    QTest::mouseClick(remove, Qt::LeftButton, {}, remove->circle().center().toPoint());
    QApplication::processEvents();
    EXPECT_EQ(session->deadCards(), (Texts{"Ah", "Qs", "Jc"}));
    // A click on the cross must not also count as a click on the card, which would open the
    // picker.
    EXPECT_FALSE(pickerShown());
    // Read again, because the chips have changed with the list: Qs and Jc move up to 1 and 2, and
    // the empty slot stays last.
    const std::vector<CardSlotChip*> chips = view->chips();
    ASSERT_EQ(chips.size(), 4U);
    EXPECT_EQ(chips[1]->options().slot, BoardSlots::Slot::of(card("Qs")));
    EXPECT_EQ(chips[2]->options().slot, BoardSlots::Slot::of(card("Jc")));
    EXPECT_EQ(chips[3], view->emptySlot());
}

TEST_F(DeadCardsBlockTest, RendersNoneThreeAndEightCardsAndThePickerOpen)
{
    struct Sheet {
        const char* stem;
        Texts dead;
        bool open;
    };
    for (const Sheet& each :
         {Sheet{"dead-cards-none", {}, false}, Sheet{"dead-cards-three", {"Ah", "Kd", "Qs"}, false},
          Sheet{"dead-cards-eight", eightCards, false}, Sheet{"dead-cards-picker", {"Ah", "Kd", "Qs"}, true}}) {
        renderSheets(QString::fromLatin1(each.stem),
                     [&](QWidget& sheet, const Theme& sheetTheme, double scale) -> std::function<void()> {
                         // The session is shared by all the sheets, so its cards are set anew each
                         // time a sheet is built.
                         session->setDeadCards(each.dead);
                         auto* column = new QVBoxLayout(&sheet);
                         column->setContentsMargins(24, 24, 24, 24);
                         auto* block = new DeadCardsBlockView(*session, sheetTheme, *settings);
                         block->setFixedWidth(qRound(300 * scale));
                         column->addWidget(block, 0, Qt::AlignLeft | Qt::AlignTop);
                         column->addStretch();
                         // A closed sheet is as wide as the block and its side margins: 300 + 2 *
                         // 24 = 348 at scale 1. With the picker open it needs far more room in
                         // both directions.
                         sheet.setMinimumSize(qRound((each.open ? 560 : 348) * scale),
                                              qRound((each.open ? 560 : 150) * scale));
                         if (!each.open)
                             return {};
                         // Captures the pointer by value, since the locals of this builder are
                         // gone by the time the returned function runs. Closed sheets return an
                         // empty function instead.
                         return [block] {
                             CardSlotChip* empty = block->emptySlot();
                             QTest::mouseClick(empty, Qt::LeftButton, {}, empty->cardRect().center().toPoint());
                             QApplication::processEvents();
                             EXPECT_TRUE(block->pickerAnchor()->panel().isShown());
                         };
                     });
    }
}

} // namespace dead_cards_block_tests
