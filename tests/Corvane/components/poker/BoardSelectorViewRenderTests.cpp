// Renders the Board block empty, with a flop and a played hand's ghosts, and with the turn's
// picker open, in light and dark at two workspace scales, to PNG files under the build folder
// for a developer to look at. Nothing here compares pixels.

#include "Corvane/analysis/SpotCards.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/poker/BoardSelectorView.h"
#include "Corvane/components/poker/CardSlotChip.h"
#include "tests/Corvane/components/poker/PlayingCardTestSupport.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::cardtest;
using namespace Qt::StringLiterals;

namespace boardselectorrendertests {

class NoCards final : public SpotCards {
public:
    CardMask deadCardMask() const override { return 0; }
    CardMask exactEquityCardMask() const override { return 0; }
};

class BoardSelectorRender : public CardTest {
protected:
    // Renders the block over the board strings; shown runs once the sheet is up.
    void render(const QString& stem, const BoardSlots::Strings& strings, const std::optional<BoardGhosts::Plan>& plan,
                bool openTurnPicker)
    {
        renderSheets(stem, [&](QWidget& sheet, const Theme& sheetTheme, double scale) -> std::function<void()> {
            board.setBoard(strings);
            auto* column = new QVBoxLayout(&sheet);
            column->setContentsMargins(24, 24, 24, 24);
            auto* view = new BoardSelectorView({.board = board, .cards = cards}, sheetTheme, *settings);
            view->setGhostPlan(plan);
            column->addWidget(view, 0, Qt::AlignLeft | Qt::AlignTop);
            column->addStretch();
            // Room below the row for the popover.
            sheet.setMinimumSize(qRound(560 * scale), qRound((openTurnPicker ? 560 : 180) * scale));
            if (!openTurnPicker)
                return {};
            return [view] {
                CardSlotChip* turn = view->chip(3);
                QTest::mouseClick(turn, Qt::LeftButton, {}, turn->cardRect().center().toPoint());
                QApplication::processEvents();
                EXPECT_TRUE(view->pickerAnchor()->panel().isShown());
            };
        });
    }

    BoardSlots board;
    NoCards cards;
};

TEST_F(BoardSelectorRender, RendersTheEmptyBoardTheFlopWithGhostsAndTheOpenPicker)
{
    const BoardGhosts::Plan hand{HHStreet::flop,
                                 {{HHStreet::preflop, {}},
                                  {HHStreet::flop, {"Ah", "Kd", "Qs"}},
                                  {HHStreet::turn, {"Ah", "Kd", "Qs", "Jc"}},
                                  {HHStreet::river, {"Ah", "Kd", "Qs", "Jc", "Th"}}}};
    render(u"board-block-empty"_s, {}, std::nullopt, false);
    render(u"board-block-ghosts"_s, {"Ah", "Kd", "Qs"}, hand, false);
    render(u"board-block-picker"_s, {"Ah", "Kd", "Qs"}, std::nullopt, true);
}

} // namespace boardselectorrendertests
