// Renders three card pickers (the first flop card, the river coloured by equity with a pointed
// card, the dead cards when full) in light and dark at two workspace scales, to PNG files under
// the build folder for a developer to look at. Nothing here compares pixels.

#include "Corvane/components/poker/CardPicker.h"
#include "tests/Corvane/components/poker/PlayingCardTestSupport.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace corvane;
using namespace corvane::cardtest;
using namespace Qt::StringLiterals;

namespace cardpickerrendertests {

// The raised surface of the popover a picker opens in.
class PopoverSurface : public QWidget {
public:
    explicit PopoverSurface(const Theme& theme) : mTheme(theme) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outline;
        outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        painter.fillPath(outline, Palette::surface.resolve(mTheme.appearance()));
        painter.strokePath(outline, QPen(Palette::border.resolve(mTheme.appearance()), 1));
    }

private:
    const Theme& mTheme;
};

CardMask maskOf(std::initializer_list<const char*> cards)
{
    CardMask mask = 0;
    for (const char* text : cards)
        mask |= card(text).mask();
    return mask;
}

// A river grid after A♠ 7♦ 2♣ K♥: gains and losses of every strength, some cards unchanged.
BoardPickerColors riverColors(CardMask board)
{
    std::map<int, NextCard::Cell::Live> live;
    for (int index = 0; index < CARD_NB; ++index) {
        if (board & Card::fromIndex(index).mask())
            continue;
        const int move = (index * 37) % 41 - 20;
        const double strength = 0.12 + 0.73 * std::abs(move) / 20.0;
        const NextCard::Tint tint = move > 0   ? NextCard::Tint::win(strength)
                                    : move < 0 ? NextCard::Tint::loss(strength)
                                               : NextCard::Tint{};
        live[index] = {52.3 + move, tint};
    }
    BoardPickerColors colors = pickerColors(live);
    colors.grid->street = NextCard::Street::river;
    colors.grid->board.push_back(card("Kh"));
    return colors;
}

class CardPickerRender : public CardTest {};

} // namespace cardpickerrendertests

using namespace cardpickerrendertests;

TEST_F(CardPickerRender, RendersTheFlopTheColouredRiverAndFullDeadCardsInLightAndDarkAtTwoScales)
{
    const CardMask board = maskOf({"As", "7d", "2c", "Kh"});
    CardPicker::Inputs flop;
    flop.use = CardPickerUse::board(0);
    flop.inUse = maskOf({"Jh", "Jd"});
    CardPicker::Inputs river;
    river.use = CardPickerUse::board(4);
    river.inUse = board | maskOf({"Jh", "Jd"});
    river.colors = riverColors(board);
    CardPicker::Inputs dead;
    dead.use = CardPickerUse::dead(8);
    dead.inUse = board;
    dead.marked = maskOf({"Qs", "Qh", "9d", "8d", "5c", "4c", "3h", "As"});
    dead.full = true;
    bool colorsOn = true;
    bool colorsOff = false;

    renderSheets(u"card-pickers"_s, [&](QWidget& sheet, const Theme& theme, double) -> std::function<void()> {
        auto* row = new QHBoxLayout(&sheet);
        row->setContentsMargins(24, 24, 24, 24);
        row->setSpacing(24);
        std::vector<CardPicker*> pickers;
        for (const auto& [inputs, on] :
             {std::pair(flop, &colorsOff), std::pair(river, &colorsOn), std::pair(dead, &colorsOff)}) {
            auto* surface = new PopoverSurface(theme);
            auto* inside = new QVBoxLayout(surface);
            inside->setContentsMargins(0, 0, 0, 0);
            pickers.push_back(new CardPicker(inputs, Binding<bool>::of(*on), {}, {}, theme, *settings));
            inside->addWidget(pickers.back());
            row->addWidget(surface, 0, Qt::AlignTop);
        }
        row->addStretch();

        // The flop's queen of clubs under a pointer that never leaves it, then the real pointer
        // on the river's nine of hearts.
        return [pickers] {
            CardPickerGrid* flopGrid = pickers[0]->grid();
            const QPointF queen = flopGrid->cellRect(CardPickerGrid::indexOf(card("Qc"))).center();
            QMouseEvent over(QEvent::MouseMove, queen, flopGrid->mapToGlobal(queen), Qt::NoButton, Qt::NoButton, {});
            QApplication::sendEvent(flopGrid, &over);
            CardPickerGrid* riverGrid = pickers[1]->grid();
            QTest::mouseMove(riverGrid, riverGrid->cellRect(CardPickerGrid::indexOf(card("9h"))).center().toPoint());
            EXPECT_EQ(pickers[1]->pointedLine().size(), 4);
        };
    });
}
