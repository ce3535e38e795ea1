/*
 * Checks the strip of action pills for a played hand: when it is drawn, which pill is current,
 * what a click on each part of a pill does, and how its measures follow the workspace scale. The
 * fixture puts the strip in a bare window and gives it a callback that records each requested
 * cursor move. Tests feed it a hand through setContent, directly or by showHand, then read the
 * pills or click them and look at the recorded moves, the rename target and the alias store.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/hands/PlayerAliases.h"
#include "Corvane/views/hands/AliasRenamePopoverView.h"
#include "Corvane/views/main/ActionStripView.h"
#include "tests/Corvane/hands/PlayedHandTestStore.h"
#include "tests/Corvane/hands/StripHand.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace actionstripviewtest {

// A strip in a window of its own at a workspace scale, noting where it was asked to move the
// replay cursor.
class ActionStripViewTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        window = std::make_unique<QWidget>();
        context = new WorkspaceContext(window.get());
        strip = new ActionStripView(
            theme, store, [this](std::optional<std::int64_t> action) { moves.push_back(action); }, window.get());
        window->resize(900, 120);
        window->show();
    }

    void TearDown() override
    {
        // The strip is a child of the window and goes with it, while the theme, store and list of
        // moves it was given are still alive.
        window.reset();
        GuiTest::TearDown();
    }

    // The hand with its cursor on the flop's check, the fifth element.
    void showHand(std::optional<std::string> aliasSource = std::nullopt)
    {
        HandBlockContent hand = test::stripHand();
        hand.plan.cursorStreet = HHStreet::flop;
        // Counted from 0 over all elements, street headings included: PREFLOP is 0, the raise 1,
        // the call 2, FLOP 3 and the check 4. The check is thus only the third pill, pills()[2],
        // but its key is strip4.
        hand.plan.cursorAction = 4;
        hand.aliasSource = aliasSource.value_or("");
        // The rows are computed from the plan, aliases and source, so this comes after the cursor
        // and the source are set.
        hand.rows = HandBlockDisplay::rows(hand.plan, hand.aliases, hand.aliasSource);
        strip->setContent(hand, true, false);
        // No layout manages the strip in this window. It gets its geometry from its own size hint,
        // which depends on the content just set.
        strip->setGeometry(QRect(QPoint(0, 0), strip->sizeHint()));
        QApplication::processEvents();
    }

    Theme theme{ThemeMode::light};
    handtest::TestStore store;
    std::unique_ptr<QWidget> window;
    WorkspaceContext* context = nullptr;
    ActionStripView* strip = nullptr;
    std::vector<std::optional<std::int64_t>> moves;
};

TEST_F(ActionStripViewTest, DrawsOnlyAPlayedHandWithThePreferenceOnAndNoOpenEntry)
{
    HandBlockContent imported = test::stripHand();
    HandBlockContent manual = imported;
    manual.isManual = true;
    // Copied from the manual hand, so the missing streets are the one difference between the last
    // two cases.
    HandBlockContent manualWithoutStreets = manual;
    manualWithoutStreets.plan.streets.clear();
    struct Case {
        const char* name;
        std::optional<HandBlockContent> content;
        bool shown;
        bool entryOpen;
        bool drawn;
    };
    const Case cases[] = {
        {"the preference off", imported, false, false, false},
        {"no played hand", std::nullopt, true, false, false},
        {"an imported hand", imported, true, false, true},
        {"a hand entered by hand while its entry is open", manual, true, true, false},
        {"a hand entered by hand before its first street", manualWithoutStreets, true, false, false},
        {"a hand entered by hand once its entry closed", manual, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        strip->setContent(c.content, c.shown, c.entryOpen);
        // The static rule, the size hint and the widget's visibility must give the same answer. A
        // strip that is not drawn must also take up no height.
        EXPECT_EQ(ActionStripView::isDrawn(c.content, c.shown, c.entryOpen), c.drawn);
        EXPECT_EQ(strip->sizeHint().height() > 0, c.drawn);
        EXPECT_EQ(strip->isVisibleTo(window.get()), c.drawn);
    }
}

TEST_F(ActionStripViewTest, ThePillsBeforeTheCursorAreDimmedAndItsOwnIsCurrent)
{
    showHand();
    const std::vector<ActionStripPill*> pills = strip->pills();
    ASSERT_EQ(pills.size(), 7u);
    // Elements: PREFLOP, 2 pills, FLOP, the cursor's pill, then 5 more elements.
    const std::vector<bool> dimmed = {true, true, false, false, false, false, false};
    for (std::size_t i = 0; i < pills.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pills[i]->isDimmed(), dimmed[i]);
        EXPECT_EQ(pills[i]->isCurrent(), i == 2);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(pills[i])->state().selected, i == 2);
    }
    EXPECT_EQ(pills[2]->key(), u"strip4"_s);

    // Without a cursor the strip stands at the end of the hand.
    HandBlockContent uncursored = test::stripHand();
    strip->setContent(uncursored, true, false);
    const std::vector<ActionStripPill*> ended = strip->pills();
    for (std::size_t i = 0; i < ended.size(); ++i) {
        SCOPED_TRACE(i);
        // Comparing i + 1 with the size avoids subtracting from an unsigned size. With seven pills
        // only i = 6 is current, and 0 to 5 are dimmed.
        EXPECT_EQ(ended[i]->isCurrent(), i + 1 == ended.size());
        EXPECT_EQ(ended[i]->isDimmed(), i + 1 < ended.size());
    }
}

TEST_F(ActionStripViewTest, APositionClickOpensTheRenameOnlyWithATargetAndTheRestMovesTheCursor)
{
    showHand();
    ActionStripPill* raise = strip->pills()[0];
    // Without an alias source there is no one to rename, and a click on the position does not fall
    // through to a cursor move either.
    QTest::mouseClick(raise, Qt::LeftButton, {}, raise->positionRect().center().toPoint());
    EXPECT_FALSE(strip->renamePop());
    EXPECT_TRUE(moves.empty());
    QTest::mouseClick(raise, Qt::LeftButton, {}, QPoint(raise->width() - 4, raise->height() / 2));
    // The raise is element 1 and the cursor asked for is 2, the element after it.
    EXPECT_EQ(moves, (std::vector<std::optional<std::int64_t>>{2}));

    // With an alias source every player but the Hero can be renamed.
    showHand("T123");
    // The pills are fetched again after showHand, because pointers taken before new content was
    // set need not still be the strip's.
    raise = strip->pills()[0];
    QTest::mouseClick(raise, Qt::LeftButton, {}, raise->positionRect().center().toPoint());
    EXPECT_FALSE(strip->renamePop());
    ActionStripPill* call = strip->pills()[1];
    QTest::mouseClick(call, Qt::LeftButton, {}, call->positionRect().center().toPoint());
    ASSERT_TRUE(strip->renamePop());
    EXPECT_EQ(strip->renamePop()->key, u"strip2"_s);
    EXPECT_EQ(strip->renamePop()->target.playerID, "villain");
    // Still the one move from the click at the pill's right edge: neither click on a position
    // added another.
    EXPECT_EQ(moves.size(), 1u);
}

TEST_F(ActionStripViewTest, APositionOpensTheLabelPopoverAtItsPillWhoseReturnStoresTheLabel)
{
    showHand("T123");
    QApplication::setActiveWindow(window.get());
    // strip1 is the Hero's raise, which has no rename target and so no popover. strip4 has one
    // that exists before it is ever opened, which is why the later checks ask isShown and not just
    // for a pointer.
    EXPECT_EQ(strip->renamePopover(u"strip1"_s), nullptr);
    ASSERT_NE(strip->renamePopover(u"strip4"_s), nullptr);
    ActionStripPill* call = strip->pills()[1];
    QTest::mouseClick(call, Qt::LeftButton, {}, call->positionRect().center().toPoint());
    QApplication::processEvents();
    AliasRenamePopover* popover = strip->renamePopover(u"strip2"_s);
    ASSERT_NE(popover, nullptr);
    ASSERT_TRUE(popover->isShown());
    EXPECT_FALSE(strip->renamePopover(u"strip4"_s)->isShown());
    AliasRenamePopoverView* view = popover->view();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->note()->text(),
              u"Sticks to BB across the session. Searchable from Home. Position stays visible."_s);
    auto* field = qobject_cast<QLineEdit*>(view->field()->editor());
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, u"reg"_s);
    QTest::keyClick(field, Qt::Key_Return);
    QApplication::processEvents();
    // The label is stored under the alias source and keyed by the player's ID, not by the position
    // the note names.
    EXPECT_EQ(PlayerAliases::playerAliases("T123", store), (std::map<std::string, std::string>{{"villain", "reg"}}));
    EXPECT_EQ(strip->renamePop(), std::nullopt);
    EXPECT_FALSE(popover->isShown());
}

TEST_F(ActionStripViewTest, BelowScaleOneTheTextsKeepTheirSizeAndThePaddingsShrink)
{
    for (const double ws : {1.0, 0.9}) {
        SCOPED_TRACE(ws);
        context->setScale(ws);
        showHand();
        ActionStripPill* pill = strip->pills()[0];
        // The left padding scales with the workspace: 8 at scale 1 and 7.2 at 0.9.
        EXPECT_NEAR(pill->positionRect().left(), 8 * ws, 1e-9);
        // The action's 16-point line with 2 above and below, the pill's 5 above and below.
        EXPECT_NEAR(pill->actAreaHeight(), TypeStyle::control.lineHeight + 4 * ws, 1e-9);
        // Only the 16 of the text stays fixed. At scale 1 this is 16 + 4 + 10 = 30; at 0.9 it is
        // 16 + 3.6 + 9 = 28.6, rounded to 29.
        EXPECT_EQ(pill->sizeHint().height(), int(std::lround(16 + 4 * ws + 10 * ws)));
    }
}

} // namespace actionstripviewtest
