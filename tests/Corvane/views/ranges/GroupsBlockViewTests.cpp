/*
 * Drives the list of group cards through real mouse events and model calls, and checks card order,
 * notes, open state, accessibility and undo steps. A drag is a press on a card's title, a move
 * past the drag distance, then moves over other cards; the model is reordered during those moves,
 * and the release ends the undo step. Mouse points are converted into the pressed title's
 * coordinates at each move, since the cards shift under the pointer. The rendering test writes
 * pictures to disk instead of comparing them.
 */
#include "Corvane/analysis/BlockVisibility.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/views/ranges/GroupsBlockView.h"
#include "Corvane/views/ranges/MatrixCellMenu.h"
#include "tests/Corvane/support/AccessibilityAudit.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"
#include "tests/Corvane/views/ranges/GroupsTestSupport.h"

#include <QAccessible>
#include <QApplication>

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace groupsblocktest {

class GroupsBlockViewTest : public groupstest::GroupsFixture {
protected:
    // A real drag: press on the card's header, move past the drag distance, pass over each
    // target's middle, release there or at a point outside the cards.
    void drag(const Uuid& dragged, const std::vector<Uuid>& over, bool releaseOutside = false)
    {
        // The pressed title gets every event of the drag, even while the pointer is over another
        // card, so all points below are in its coordinates.
        QAbstractButton* grip = card(dragged).titlePart();
        const QPoint start = grip->rect().center();
        QTest::mousePress(grip, Qt::LeftButton, {}, start);
        // Must exceed startDragDistance(), or the press still counts as a click and no drag
        // begins.
        QPoint at = start + QPoint(QApplication::startDragDistance() + 2, 0);
        QTest::mouseMove(grip, at);
        for (const Uuid& id : over) {
            GroupCardView& target = card(id);
            // Converted anew for each target, because the move before may have shifted both the
            // pressed title and the target.
            at = pointIn(grip, &target, target.rect().center());
            QTest::mouseMove(grip, at);
        }
        if (releaseOutside)
            at = pointIn(grip, view, QPoint(view->width() / 2, view->height() + 60));
        QTest::mouseRelease(grip, Qt::LeftButton, {}, at);
    }
};

TEST_F(GroupsBlockViewTest, TheNotesFollowTheNumberOfGroups)
{
    struct Case {
        int groups;
        QString note;
    };
    // A single group has no note: there is nothing to reorder and no second group to share a hand
    // with.
    const Case cases[] = {
        {0, u"A group plays some hands at their own frequency, or only in some suits. To make one, Shift-click "
            u"hands on the grid, then right-click \u2192 Group Range."_s},
        {1, QString()},
        {2, u"Drag to reorder. Where two groups share a hand, the higher one counts."_s},
        {3, u"Drag to reorder. Where two groups share a hand, the higher one counts."_s},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.groups);
        // Without this the groups would add up from case to case: the third case would find 0 + 1
        // + 2 = 3 cards instead of 2.
        model().installGroups({});
        addGroups(test.groups);
        EXPECT_EQ(view->cards().size(), test.groups);
        if (test.note.isEmpty()) {
            EXPECT_EQ(view->note(), nullptr);
            continue;
        }
        ASSERT_NE(view->note(), nullptr);
        EXPECT_EQ(view->note()->spec().text, test.note);
        EXPECT_EQ(view->note()->dismissButton(), nullptr);
        EXPECT_FALSE(view->note()->spec().showsInfo);
        // The note stands below the cards.
        if (!view->cards().isEmpty()) {
            EXPECT_GT(view->note()->geometry().top(), view->cards().back()->geometry().bottom());
        }
    }
}

TEST_F(GroupsBlockViewTest, ADragMovesTheCardLiveAndIsOneUndoStep)
{
    const std::vector<Uuid> ids = addGroups(4);
    const std::vector<Uuid> before = ids;
    // The third over the first, then on over the fourth, in one drag.
    QAbstractButton* grip = card(ids[2]).titlePart();
    QTest::mousePress(grip, Qt::LeftButton, {}, grip->rect().center());
    QTest::mouseMove(grip, grip->rect().center() + QPoint(QApplication::startDragDistance() + 2, 0));
    // The dragged card takes the place of the card it enters: with the four numbered 0 to 3,
    // moving 2 over 0 gives 2, 0, 1, 3, and going on over 3 gives 0, 1, 3, 2.
    QTest::mouseMove(grip, pointIn(grip, &card(ids[0]), card(ids[0]).rect().center()));
    EXPECT_EQ(order(), (std::vector<Uuid>{ids[2], ids[0], ids[1], ids[3]}));
    EXPECT_EQ(view->cards().front(), &card(ids[2]));
    EXPECT_LT(card(ids[2]).geometry().top(), card(ids[0]).geometry().top());
    QTest::mouseMove(grip, pointIn(grip, &card(ids[3]), card(ids[3]).rect().center()));
    EXPECT_EQ(order(), (std::vector<Uuid>{ids[0], ids[1], ids[3], ids[2]}));
    // The release falls on the dragged card itself, in its new place, so it adds no further move.
    QTest::mouseRelease(grip, Qt::LeftButton, {}, pointIn(grip, &card(ids[2]), card(ids[2]).rect().center()));
    EXPECT_EQ(view->dragging(), std::nullopt);
    // The moves of one drag share a coalesce key and so merge into one step; were the key left set
    // after the release, the next drag could merge into this step too.
    EXPECT_EQ(model().lastCoalesceKey(), std::nullopt);

    EXPECT_EQ(undoSteps(), std::vector<QString>{u"Reorder Groups"_s});
    undo().undo();
    // Undo skips the order in the middle of the drag and returns straight to the one before the
    // press.
    EXPECT_EQ(order(), before);
    EXPECT_EQ(view->cards().back(), &card(ids[3]));
}

TEST_F(GroupsBlockViewTest, EveryDragIsAStepOfItsOwnWhereverItIsReleased)
{
    const std::vector<Uuid> ids = addGroups(3);
    // Released 60 below the block, outside all cards: the order reached on the way stays, and the
    // drag still ends.
    drag(ids[2], {ids[0]}, true);
    EXPECT_EQ(order(), (std::vector<Uuid>{ids[2], ids[0], ids[1]}));
    EXPECT_EQ(view->dragging(), std::nullopt);
    drag(ids[1], {ids[0]});
    EXPECT_EQ(order(), (std::vector<Uuid>{ids[2], ids[1], ids[0]}));
    EXPECT_EQ(undoSteps(), (std::vector<QString>{u"Reorder Groups"_s, u"Reorder Groups"_s}));
    undo().undo();
    EXPECT_EQ(order(), (std::vector<Uuid>{ids[2], ids[0], ids[1]}));

    // Over itself nothing moves.
    const std::vector<Uuid> now = order();
    drag(ids[0], {ids[0]});
    EXPECT_EQ(order(), now);
    // Two drags made two steps and the undo took one back, so one is left; a step from the drag
    // over itself would make it two.
    EXPECT_EQ(undoSteps().size(), 1u);
}

TEST_F(GroupsBlockViewTest, GroupRangeOnTheGridOpensTheNewCard)
{
    // Declared in the order they depend on each other, so that they are destroyed in reverse: the
    // visibility first, the file last.
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults = file.open();
    BlockVisibility blocks(*defaults);
    const std::vector<Uuid> ids = addGroups(1);
    model().setOpenGroup(ids[0]);
    // Cells are numbered row * 13 + column, so 14 is row 1, column 1 and 15 the cell to its right.
    // The first group holds cell 0, so the two groups share no hand.
    MatrixCellMenu::groupRange(model(), {14, 15}, blocks);
    layOut();
    ASSERT_EQ(view->cards().size(), 2);
    GroupCardView* made = view->cards().back();
    EXPECT_EQ(made->group().cells, (std::set<int>{14, 15}));
    EXPECT_TRUE(made->line().isOpen);
    EXPECT_NE(made->frequencyEditor(), nullptr);
    // One card is open at a time: opening the new one folds the first, and its frequency editor
    // goes with it.
    EXPECT_FALSE(card(ids[0]).line().isOpen);
    EXPECT_EQ(card(ids[0]).frequencyEditor(), nullptr);
}

TEST_F(GroupsBlockViewTest, EveryControlReadsWithANameAndItsRole)
{
    const std::vector<Uuid> ids = addGroups(3);
    // The three cards differ on purpose of the audit: the first is open and active, the second
    // locked, the third plain, so one pass covers controls of each state.
    model().setLocked(true, ids[1]);
    model().setOpenGroup(ids[0]);
    model().toggleActive(ids[0]);
    layOut();
    EXPECT_EQ(accessibilitytest::accessibilityProblems(*window), std::vector<std::string>());
    QAccessibleInterface* title = QAccessible::queryAccessibleInterface(card(ids[0]).titlePart());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->role(), QAccessible::Button);
    EXPECT_TRUE(title->state().selected);
    EXPECT_TRUE(title->text(QAccessible::Name).startsWith(u"Group 1, 1 hand"_s));
    // The description names what a press would do now, so it says Close because this card is open.
    EXPECT_EQ(title->text(QAccessible::Description), u"Close this group"_s);
}

TEST_F(GroupsBlockViewTest, RendersNoneOneAndThreeGroupsNarrowAndWide)
{
    // Two modes, two scales and six pictures each make 24 files, with names such as
    // groups-none-light@1. The suffix keeps one pass from overwriting another's pictures.
    for (auto [mode, name] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        theme.setMode(mode);
        for (const double ws : {1.0, 1.5}) {
            context->setScale(ws);
            const QString suffix = u"-%1@%2"_s.arg(QString::fromLatin1(name)).arg(ws);
            model().installGroups({});
            // Needed after each change of scale, since it sizes the window with it: at 1.5 the
            // window becomes (380 + 40) * 1.5 = 630 wide and the block 570.
            setWidth(380);
            render(u"groups-none"_s + suffix);

            const std::vector<Uuid> one = addGroups(1);
            model().setOpenGroup(one[0]);
            render(u"groups-one-open"_s + suffix);

            model().installGroups({});
            const std::vector<Uuid> ids = addGroups(3);
            model().renameGroup(ids[1], u"Late position steals and squeezes"_s);
            model().setHighlighted(true, ids[0]);
            model().setHighlighted(true, ids[2]);
            model().setLocked(true, ids[2]);
            model().setGroupFrequency(0.25, ids[0]);
            model().toggleActive(ids[0]);
            SuitRule rule;
            rule.suits.insert(Suit::hearts);
            rule.excluded.insert(Suit::clubs);
            model().setSuitRule(rule, ids[0]);
            render(u"groups-three-editing"_s + suffix);
            model().setOpenGroup(ids[2]);
            render(u"groups-three-locked"_s + suffix);
            setWidth(470);
            model().setOpenGroup(ids[0]);
            render(u"groups-three-wide"_s + suffix);
            setWidth(330);
            render(u"groups-three-narrow"_s + suffix);
            setWidth(380);
        }
    }
    EXPECT_EQ(view->cards().size(), 3);
}

} // namespace groupsblocktest

namespace groupsblocktest {

// The open card is far taller than a folded one: once they swap, the pointer that entered the
// open card's lower half can lie over either card, and moving on inside it moves nothing more.
TEST_F(GroupsBlockViewTest, APointerMovingInsideATallerCardMovesTheDraggedCardOnce)
{
    // Indexes into the three groups; the open card is the middle one, so it can be entered from
    // above and from below.
    struct Case {
        const char* name;
        int dragged;
        int open;
    };
    for (const Case& test : {Case{"down onto the open card", 0, 1}, Case{"up onto the open card", 2, 1}}) {
        SCOPED_TRACE(test.name);
        model().installGroups({});
        const std::vector<Uuid> ids = addGroups(3);
        model().setOpenGroup(ids[std::size_t(test.open)]);
        layOut();
        GroupCardView& open = card(ids[std::size_t(test.open)]);
        // Going up, the open card sinks by one folded height, less than half its own, so a pointer
        // three quarters down stays inside it. Going down, it rises by that height: with 200 and
        // 40 the pointer is then at 150 + 40 = 190, still inside, but a folded card above 50 would
        // put it outside.
        ASSERT_GT(open.height(), 2 * card(ids[std::size_t(test.dragged)]).height());

        int changes = 0;
        std::vector<Uuid> seen = order();
        QAbstractButton* grip = card(ids[std::size_t(test.dragged)]).titlePart();
        QTest::mousePress(grip, Qt::LeftButton, {}, grip->rect().center());
        QTest::mouseMove(grip, grip->rect().center() + QPoint(QApplication::startDragDistance() + 2, 0));
        // The pointer stays put on the screen while the cards move under it.
        const QPoint pointer = open.mapToGlobal(QPoint(open.width() / 2, open.height() * 3 / 4));
        // Step 0 enters the open card and makes the one allowed swap; the five moves of one pixel
        // after it must change nothing.
        for (int step = 0; step <= 5; ++step) {
            // The title travels with its card, so the fixed screen point has to be converted again
            // at each step.
            QTest::mouseMove(grip, grip->mapFromGlobal(pointer + QPoint(0, step)));
            // Lets the cards take their new places before the next move, which is what could
            // trigger a second swap.
            QCoreApplication::processEvents();
            if (order() != seen) {
                ++changes;
                seen = order();
            }
        }
        QTest::mouseRelease(grip, Qt::LeftButton, {}, grip->mapFromGlobal(pointer + QPoint(0, 5)));
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(undoSteps(), std::vector<QString>{u"Reorder Groups"_s});
    }
}

} // namespace groupsblocktest
