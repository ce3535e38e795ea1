/*
 * Exercises the card grid picker with real mouse and key events: which cards can be picked, how it
 * asks to be closed, and its sizes at two workspace scales. The fixture gives it two cards already
 * in use and two callbacks, one counting close requests and one recording picks, so the tests read
 * results from those fields. Since the close callback only counts, the picker stays up and one
 * test can ask for closing more than once.
 */
#include "Corvane/app/AppSettings.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/poker/CardGridPicker.h"
#include "Corvane/components/poker/CardPickerGrid.h"
#include "Corvane/platform/Preferences.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace cardgridpickertest {

// The picker has no layout around it, so both it and the window are sized by hand, here and again
// after a change of scale.
class CardGridPickerTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        window = std::make_unique<QWidget>();
        context = new WorkspaceContext(window.get());
        // Ah and 2c are marked as in use, so tests must use other cards when they expect a pick.
        picker = new CardGridPicker({u"Deal a card"_s, Card::from("Ah")->mask() | Card::from("2c")->mask(),
                                     [this] { ++closed; }, [this](Card card) { picks.push_back(card); }},
                                    theme, settings, window.get());
        picker->resize(picker->sizeHint());
        window->resize(picker->sizeHint() + QSize(20, 20));
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Destroys the window and the widgets inside it before the base fixture is torn down.
        window.reset();
        GuiTest::TearDown();
    }

    QPoint centreOf(const char* code) const
    {
        // A point in the grid's own coordinates, worked out on each call so that it follows the
        // current scale.
        return picker->grid()->cellRect(CardPickerGrid::indexOf(*Card::from(code))).center().toPoint();
    }

    // Member order matters: the preferences come from the file, the settings from the preferences,
    // and the widgets use the settings and theme. Destruction runs the other way.
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults = file.open();
    AppSettings settings{*defaults, AppSettings::AppearanceSetter{}};
    Theme theme{ThemeMode::light};
    std::unique_ptr<QWidget> window;
    WorkspaceContext* context = nullptr;
    CardGridPicker* picker = nullptr;
    int closed = 0;
    std::vector<Card> picks;
};

TEST_F(CardGridPickerTest, AFreeCardIsPickedAndACardInUseIsNot)
{
    EXPECT_EQ(picker->statusText(), u"Deal a card"_s);
    CardPickerGrid* grid = picker->grid();
    QTest::mouseClick(grid, Qt::LeftButton, {}, centreOf("Ah"));
    QTest::mouseClick(grid, Qt::LeftButton, {}, centreOf("2c"));
    EXPECT_TRUE(picks.empty());
    QTest::mouseClick(grid, Qt::LeftButton, {}, centreOf("Qd"));
    EXPECT_EQ(picks, std::vector<Card>{*Card::from("Qd")});
    // A pick does not close the picker by itself; that is left to whoever receives the card.
    EXPECT_EQ(closed, 0);
}

TEST_F(CardGridPickerTest, DoneAndEscapeCloseWithoutAPick)
{
    QTest::mouseClick(picker->doneButton(), Qt::LeftButton, {}, picker->doneButton()->rect().center());
    EXPECT_EQ(closed, 1);
    // Focus is moved to the grid, so Escape has to work from there and not only from the Done
    // button clicked before.
    picker->grid()->setFocus();
    QTest::keyClick(picker->grid(), Qt::Key_Escape);
    EXPECT_EQ(closed, 2);
    EXPECT_TRUE(picks.empty());
}

TEST_F(CardGridPickerTest, CardsAre36By40InRowsFiveApartAndAHoveredCardGrows)
{
    for (const double ws : {1.0, 1.5}) {
        context->setScale(ws);
        QApplication::processEvents();
        picker->resize(picker->sizeHint());
        window->resize(picker->sizeHint() + QSize(20, 20));
        QApplication::processEvents();
        const QRectF cell = picker->grid()->cellRect(0);
        // At scale 1.5 a card is 54 by 60, with gaps of 6 across and 7.5 down.
        EXPECT_DOUBLE_EQ(cell.width(), 36 * ws);
        EXPECT_DOUBLE_EQ(cell.height(), 40 * ws);
        // The rank size is expected to be 12 at both scales, so it is a size before scaling.
        EXPECT_EQ(picker->grid()->cardSize().rank, 12);
        // Cards 4 apart in a row, rows 5 apart.
        EXPECT_NEAR(picker->grid()->cellRect(1).left() - cell.right(), 4 * ws, 1e-9);
        // A row holds 13 cells, so cell 13 lies directly under cell 0. The small tolerance allows
        // for rounding in the sums behind the edges.
        EXPECT_NEAR(picker->grid()->cellRect(13).top() - cell.bottom(), 5 * ws, 1e-9);
    }
    EXPECT_EQ(picker->grid()->growth(), 0);
    // The loop ended at scale 1.5, and the pointer position is worked out for that.
    QTest::mouseMove(picker->grid(), centreOf("Kd"));
    EXPECT_EQ(picker->grid()->hovered(), Card::from("Kd"));
    // Growth is animated from 0 to 1, so it is polled for up to five seconds instead of being read
    // once.
    QTRY_COMPARE_WITH_TIMEOUT(picker->grid()->growth(), 1.0, 5000);
    // A card in use takes no hover and does not grow.
    QTest::mouseMove(picker->grid(), centreOf("Ah"));
    EXPECT_FALSE(picker->grid()->hovered());
    // Read without waiting: growth must drop to 0 as soon as the hover is lost.
    EXPECT_EQ(picker->grid()->growth(), 0);
}

} // namespace cardgridpickertest
