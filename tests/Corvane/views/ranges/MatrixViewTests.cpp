/*
 * Drives the matrix grid widget with simulated mouse, key, menu and accessibility requests, then
 * reads the outcome from the model, the selection and the undo steps. The fixture shows a grid on
 * the selected seat's model in a window, and the tests aim at points taken from the grid's own
 * layout. Many checks compare the whole list of undo steps, so steps made while preparing the
 * model are cleared before the action under test. The last test saves pictures of the grid for
 * both themes and two scales.
 */
#include "Corvane/analysis/BlockVisibility.h"
#include "Corvane/analysis/FilterModel.h"
#include "Corvane/app/UndoManager.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/ranges/HandRankingCache.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/ranges/MatrixView.h"
#include "Corvane/views/ranges/WeightPopover.h"
#include "CorvaneCore/base/Executor.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"
#include "tests/Corvane/views/ranges/RangeViewTestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace matrixviewtest {

using Cell = ClassMeta::Cell;
using DragMode = MatrixView::DragMode;

// A grid of the spot's selected seat in a window of its own, laid out with cells 30 x 20 at
// the scale.
class MatrixViewTest : public rangeviewtest::SpotSeatViewTest {
protected:
    void SetUp() override
    {
        SpotSeatViewTest::SetUp();
        grid = new MatrixView(model(), *session, blocks, theme, window.get());
        // Ctrl-click fills along this order, so the test that walks the ranking has to ask for the
        // same mode.
        grid->setRankingOrder(HandRanking::cachedOrder(HandRankingMode::sklanskyChubukov));
        window->resize(500, 400);
        grid->setGeometry(0, 0, 445, 309);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        model().sessionUndoManager()->removeAll();
    }

    // Here geometry() is the grid's own layout of cells and headers, not the plain rectangle a
    // QWidget returns. The points are in the grid's coordinates, as the QTest mouse calls expect.
    QPoint centre(int row, int col) const { return grid->geometry().cellRect(row, col).center().toPoint(); }
    QPoint columnHeader(int col) const { return grid->geometry().columnHeaderRect(col).center().toPoint(); }
    QPoint rowHeader(int row) const { return grid->geometry().rowHeaderRect(row).center().toPoint(); }

    // A press, a move to every point and a release at the last one.
    void drag(const std::vector<QPoint>& path, Qt::KeyboardModifiers modifiers = {})
    {
        // The path needs at least one point, since its first and last are read unchecked. QTest's
        // mouseMove takes no modifiers, so they go with the press and the release only.
        QTest::mousePress(grid, Qt::LeftButton, modifiers, path.front());
        for (std::size_t i = 1; i < path.size(); ++i)
            QTest::mouseMove(grid, path[i]);
        QTest::mouseRelease(grid, Qt::LeftButton, modifiers, path.back());
    }

    void click(const QPoint& at, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(grid, Qt::LeftButton, modifiers, at);
    }

    // A partly filled class is neither full nor empty, so a failed check of one does not imply the
    // other.
    bool full(int row, int col) const { return session->activeModel().isFull(row, col); }
    bool empty(int row, int col) const { return session->activeModel().cellState(row, col).weightedCount == 0; }

    // These members are initialised in the order they are declared, and each one uses the one
    // before: the file opens the preferences, which the block visibility is then built from.
    // Reordering them would read a member before it exists.
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults = file.open();
    BlockVisibility blocks{*defaults};
    MatrixView* grid = nullptr;
};

TEST_F(MatrixViewTest, ClicksGoByTheModifiersAndWhatIsBeingEdited)
{
    // A plain click toggles the class as one "Paint" step.
    click(centre(0, 0));
    EXPECT_TRUE(full(0, 0));
    click(centre(0, 0));
    EXPECT_TRUE(empty(0, 0));
    EXPECT_EQ(undoSteps(), (std::vector<QString>{u"Paint"_s, u"Paint"_s}));
    undo().removeAll();

    // Shift-click selects, with no step; a plain click then only clears the selection.
    click(centre(0, 1), Qt::ShiftModifier);
    click(centre(1, 1), Qt::ShiftModifier);
    // Cell (0, 1) has number 1, and (1, 1) has 1 * 13 + 1 = 14.
    EXPECT_EQ(model().selectedCells(), (std::set<int>{1, 14}));
    EXPECT_FALSE(undo().canUndo());
    EXPECT_TRUE(grid->cellSpec(0, 1).isSelected);
    click(centre(5, 5));
    EXPECT_TRUE(model().selectedCells().empty());
    EXPECT_TRUE(empty(5, 5));
    // The click before this one was spent on clearing the selection. With nothing selected, the
    // same click now paints.
    click(centre(5, 5));
    EXPECT_TRUE(full(5, 5));
}

TEST_F(MatrixViewTest, CtrlClickFillsTheRankingDownToTheHandAndLockedCellsAreRefused)
{
    // Cell 0 is AA, which stands within the part of the ranking that the Ctrl-click below fills,
    // so the fill is bound to meet a locked hand.
    const RangeGroup locked = model().createGroup({0});
    model().setLocked(true, locked.id);
    undo().removeAll();
    QSignalSpy refusals(&model(), &MatrixModel::paintRefusalChanged);

    click(centre(4, 4), Qt::ControlModifier);
    const auto& order = HandRanking::cachedOrder(HandRankingMode::sklanskyChubukov);
    // Stays true up to and including the clicked hand, because it is switched off only after that
    // hand has been checked. Every hand later in the ranking must then not be full.
    bool before = true;
    for (const HandClassRef& hand : order) {
        SCOPED_TRACE(ClassMeta::label(hand.row, hand.col).toStdString());
        const bool refused = hand.row == 0 && hand.col == 0;
        EXPECT_EQ(full(hand.row, hand.col), before && !refused);
        if (hand.row == 4 && hand.col == 4)
            before = false;
    }
    // The fill counts as one paint: the locked hand raises a single refusal, and the hands that
    // were accepted form a single step.
    EXPECT_EQ(refusals.count(), 1);
    EXPECT_EQ(undoSteps(), (std::vector<QString>{u"Paint"_s}));
}

TEST_F(MatrixViewTest, ADragStartsAfterEightPointsAndPaintsWhatItCrossesAsOneStep)
{
    // Seven points is still a click on 77.
    drag({centre(5, 5), centre(5, 5) + QPoint(7, 0)});
    EXPECT_TRUE(full(5, 5));
    EXPECT_EQ(grid->dragMode(), std::nullopt);
    undo().removeAll();

    // From 77, painted, along the row: every crossed cell goes, in one step.
    model().toggle(5, 6);
    undo().removeAll();
    // Eight points from the centre is still inside the first cell, which is 30 wide, so the drag
    // begins there and takes that cell along. The start cell is full, which makes this a removing
    // drag; the last point then brings in the neighbour.
    drag({centre(5, 5), centre(5, 5) + QPoint(8, 0), centre(5, 6)});
    EXPECT_TRUE(empty(5, 5));
    EXPECT_TRUE(empty(5, 6));
    EXPECT_EQ(undoSteps(), (std::vector<QString>{u"Paint"_s}));
    EXPECT_EQ(model().openGestureName(), std::nullopt);

    // From an empty cell every crossed cell is added, also those already in the range.
    model().toggle(3, 5);
    undo().removeAll();
    // There is a single move, straight from row 0 to row 6. The rows between never get an event of
    // their own, so they are full only if the grid fills in the line between two pointer
    // positions.
    drag({centre(0, 5), centre(6, 5)});
    for (int row = 0; row <= 6; ++row)
        EXPECT_TRUE(full(row, 5)) << row;
    EXPECT_EQ(undoSteps(), (std::vector<QString>{u"Paint"_s}));
}

TEST_F(MatrixViewTest, AMoveInsideOneCellLeavesTheModelAlone)
{
    QSignalSpy changes(&model(), &MatrixModel::weightedChanged);
    // The press lies 10 left of and 6 above the centre, so the next move covers 9 points across
    // and 6 down. That is past the limit of eight while still in the same cell, which reaches 15
    // and 10 points from its centre.
    QTest::mousePress(grid, Qt::LeftButton, {}, centre(2, 2) - QPoint(10, 6));
    QTest::mouseMove(grid, centre(2, 2) + QPoint(-1, 0));
    ASSERT_EQ(grid->dragMode(), (DragMode{DragMode::Kind::range, true}));
    EXPECT_EQ(changes.count(), 1);
    // Both moves stay within the cell already painted, so the count of changes must remain at one.
    QTest::mouseMove(grid, centre(2, 2) + QPoint(10, 6));
    QTest::mouseMove(grid, centre(2, 2));
    EXPECT_EQ(changes.count(), 1);
    QTest::mouseRelease(grid, Qt::LeftButton, {}, centre(2, 2));
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(MatrixViewTest, TheDragModeIsFixedByTheStart)
{
    // Cell 1 is (0, 1). A drag starting there removes members while the group is edited, and one
    // starting at (0, 2) adds them.
    const RangeGroup group = model().createGroup({1});
    struct Case {
        const char* name;
        QPoint start;
        Qt::KeyboardModifiers modifiers;
        bool editGroup;
        // No value means that the press starts no drag, however far the pointer then moves.
        std::optional<DragMode> mode;
        std::vector<QString> steps;
    };
    const Case cases[] = {
        {"a Shift-drag selects", centre(0, 2), Qt::ShiftModifier, false, DragMode{DragMode::Kind::selection, true}, {}},
        {"a drag while the group is edited",
         centre(0, 2),
         {},
         true,
         DragMode{DragMode::Kind::membership, true},
         {u"Group Membership"_s}},
        {"a drag from a member of the group",
         centre(0, 1),
         {},
         true,
         DragMode{DragMode::Kind::membership, false},
         {u"Group Membership"_s}},
        {"a header drag", rowHeader(3), {}, false, DragMode{DragMode::Kind::headers, true}, {u"Paint"_s}},
        {"a start in the spacer", QPoint(27, centre(3, 0).y()), {}, false, std::nullopt, {}},
        {"a start in the top-left box", QPoint(8, 8), {}, false, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The selection and the open group of the case before are dropped first. toggleActive
        // flips a state, so its result depends on what was active when it is called.
        model().clearSelection();
        model().setOpenGroup(std::nullopt);
        if (c.editGroup) {
            model().setOpenGroup(group.id);
            model().toggleActive(group.id);
        }
        const WeightedRange before = model().weighted();
        const std::vector<RangeGroup> groupsBefore = model().groups();
        undo().removeAll();
        QTest::mousePress(grid, Qt::LeftButton, c.modifiers, c.start);
        // Twelve points is past the limit, so the drag is decided here. The next move ends over
        // cells for every case, and the mode must still be the one the start gave, also when the
        // start was a header.
        QTest::mouseMove(grid, c.start + QPoint(12, 0));
        QTest::mouseMove(grid, centre(8, 8));
        // Read while the button is still down, since the mode belongs to a drag in progress.
        EXPECT_EQ(grid->dragMode(), c.mode);
        QTest::mouseRelease(grid, Qt::LeftButton, c.modifiers, centre(8, 8));
        EXPECT_EQ(undoSteps(), c.steps);
        if (!c.mode) {
            EXPECT_EQ(model().weighted(), before);
            EXPECT_EQ(model().groups(), groupsBefore);
            EXPECT_TRUE(model().selectedCells().empty());
        }
        // Takes back the case's own step, so that the next case finds the same range and the same
        // group members. Cell (0, 2) has to be empty and outside the group again.
        undo().undo();
    }
}

TEST_F(MatrixViewTest, HeadersToggleTheirLineAndADragPaintsEachHeaderItEnters)
{
    EXPECT_EQ(grid->helpAt(columnHeader(4)), u"Click: toggle column \u00B7 Drag: multiple"_s);
    EXPECT_EQ(grid->helpAt(rowHeader(4)), u"Click: toggle row \u00B7 Drag: multiple"_s);

    // A partly filled row fills, then clears; each click its own step.
    model().toggle(2, 7);
    undo().removeAll();
    click(rowHeader(2));
    for (int col = 0; col < 13; ++col)
        EXPECT_TRUE(full(2, col)) << col;
    click(rowHeader(2));
    for (int col = 0; col < 13; ++col)
        EXPECT_TRUE(empty(2, col)) << col;
    EXPECT_EQ(undoSteps(), (std::vector<QString>{u"Paint"_s, u"Paint"_s}));

    // A header already painted is painted again only after another one was entered.
    undo().removeAll();
    QSignalSpy paints(&model(), &MatrixModel::weightedChanged);
    // The row header is 20 high, so 9 below its centre is past the drag limit but still in the
    // same header. Row 0 is empty at this point, so the drag paints by filling.
    QTest::mousePress(grid, Qt::LeftButton, {}, rowHeader(0));
    QTest::mouseMove(grid, rowHeader(0) + QPoint(0, 9));
    QTest::mouseMove(grid, rowHeader(0) + QPoint(0, -5));
    EXPECT_EQ(paints.count(), 1);
    QTest::mouseMove(grid, rowHeader(1));
    EXPECT_EQ(paints.count(), 2);
    // Row 0 is already full, yet entering it again counts as a paint: the signal tells of a paint,
    // not of a difference in the range.
    QTest::mouseMove(grid, rowHeader(0));
    EXPECT_EQ(paints.count(), 3);
    // Into the column band: the columns are painted with the same value.
    QTest::mouseMove(grid, columnHeader(12));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, columnHeader(12));
    // One more paint for the whole way from row 0 to the last column header: only the header under
    // the pointer is painted, not those the jump passes over.
    EXPECT_EQ(paints.count(), 4);
    for (int i = 0; i < 13; ++i) {
        EXPECT_TRUE(full(0, i) && full(1, i)) << i;
        EXPECT_TRUE(full(i, 12)) << i;
    }
    EXPECT_EQ(undoSteps(), (std::vector<QString>{u"Paint"_s}));
}

TEST_F(MatrixViewTest, TheHintShowsOnlyWhileTheComposedRangeIsEmpty)
{
    EXPECT_TRUE(grid->showsHint());
    click(centre(0, 0));
    EXPECT_FALSE(grid->showsHint());
    click(centre(0, 0));
    EXPECT_TRUE(grid->showsHint());
    // The hint has to fit within the laid out grid.
    EXPECT_TRUE(grid->geometry().bounds().contains(grid->hintRect()));
}

TEST_F(MatrixViewTest, EachCellAndHeaderIsReadByAssistiveTechnology)
{
    model().toggle(0, 1);
    model().toggleSelection(0, 1);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    // The 169 cells come first in row order, then 13 column headers from 169 on, then 13 row
    // headers from 182 on. Row T is thus child 169 + 13 + 4 = 186, T being the fifth rank from the
    // ace.
    ASSERT_EQ(table->childCount(), 169 + 26);
    int cells = 0;
    int buttons = 0;
    for (int i = 0; i < table->childCount(); ++i) {
        QAccessibleInterface* part = table->child(i);
        ASSERT_NE(part, nullptr);
        EXPECT_FALSE(part->text(QAccessible::Name).isEmpty());
        EXPECT_FALSE(part->text(QAccessible::Description).isEmpty());
        // Each comparison adds 0 or 1, which makes these two lines counters by role.
        cells += part->role() == QAccessible::Cell;
        buttons += part->role() == QAccessible::Button;
        EXPECT_EQ(table->indexOfChild(part), i);
    }
    EXPECT_EQ(cells, 169);
    EXPECT_EQ(buttons, 26);
    QAccessibleInterface* aks = table->child(1);
    EXPECT_EQ(aks->text(QAccessible::Name), u"AKs, 100%, 4 combos"_s);
    EXPECT_TRUE(aks->state().selected);
    EXPECT_EQ(table->child(0)->text(QAccessible::Name), u"AA, not in range"_s);
    EXPECT_EQ(table->child(169 + 13 + 4)->text(QAccessible::Name), u"Row T"_s);
    // childAt takes screen coordinates, so the cell's centre has to be mapped from the grid first.
    // Cell (1, 1) is child 14.
    const QPoint kk = grid->mapToGlobal(centre(1, 1));
    EXPECT_EQ(table->childAt(kk.x(), kk.y()), table->child(14));
}

TEST_F(MatrixViewTest, TheGridIsATableByRankWhoseCellsToggleAndWhoseHeadersPaintTheirLine)
{
    QAccessibleInterface* grid_ = QAccessible::queryAccessibleInterface(grid);
    QAccessibleTableInterface* table = grid_->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 13);
    EXPECT_EQ(table->columnCount(), 13);
    EXPECT_EQ(table->rowDescription(1), u"K"_s);
    EXPECT_EQ(table->columnDescription(12), u"2"_s);
    EXPECT_EQ(table->cellAt(13, 0), nullptr);

    // The same interface is used before and after the toggling below, so the later checks show
    // that its name and state are read from the model at each call and not stored.
    QAccessibleInterface* ako = table->cellAt(1, 0);
    ASSERT_NE(ako, nullptr);
    EXPECT_EQ(ako->text(QAccessible::Name), u"AKo, not in range"_s);
    QAccessibleTableCellInterface* place = ako->tableCellInterface();
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->rowIndex(), 1);
    EXPECT_EQ(place->columnIndex(), 0);
    ASSERT_EQ(place->rowHeaderCells().size(), 1);
    EXPECT_EQ(place->rowHeaderCells().front()->text(QAccessible::Name), u"Row K"_s);
    EXPECT_EQ(place->columnHeaderCells().front()->text(QAccessible::Name), u"Column A"_s);
    EXPECT_EQ(place->table(), grid_);

    ASSERT_NE(ako->actionInterface(), nullptr);
    EXPECT_EQ(ako->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::toggleAction()});
    ako->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(model().cellWeights(1, 0).weightedCount, 12);
    EXPECT_EQ(undo().undoActionName(), u"Paint"_s);
    EXPECT_EQ(ako->text(QAccessible::Name), u"AKo, 100%, 12 combos"_s);
    EXPECT_TRUE(ako->state().checked);
    // Press is the action of the headers. A cell ignores it, so the twelve combinations painted
    // just before must still be there.
    ako->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(model().cellWeights(1, 0).weightedCount, 12) << "a cell does only its own action";

    QAccessibleInterface* rowK = grid_->child(169 + 13 + 1);
    ASSERT_EQ(rowK->text(QAccessible::Name), u"Row K"_s);
    // AKo is already in the range, so row K is partly filled, and pressing its header fills it
    // instead of clearing it.
    rowK->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    for (int col = 0; col < 13; ++col)
        EXPECT_GT(model().cellWeights(1, col).weightedCount, 0) << col;

    // The focused child is the current cell.
    window->activateWindow();
    // A widget holds the keyboard focus only in the active window, so the keys and the focused
    // state below depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    grid->setFocus(Qt::TabFocusReason);
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid_->focusChild(), grid_->child(1));
    EXPECT_TRUE(grid_->child(1)->state().focused);
}

TEST_F(MatrixViewTest, TheMenuKeyAndShiftF10OpenTheCurrentCellsMenu)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    grid->setFocus(Qt::TabFocusReason);
    // The current cell starts at AA, so one step down leads to (1, 0), which is AKo.
    QTest::keyClick(grid, Qt::Key_Down);
    // Both pairs spell out Qt::KeyboardModifiers, because a braced list needs elements of a single
    // type. A bare Qt::ShiftModifier would make the second pair a different type, and the loop
    // would not compile.
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers{}},
                                         std::pair{Qt::Key_F10, Qt::KeyboardModifiers{Qt::ShiftModifier}}}) {
        QTest::keyClick(grid, key, modifiers);
        ASSERT_NE(grid->contextMenu(), nullptr) << key;
        EXPECT_EQ(grid->contextMenu()->accessibleName(), u"AKo"_s);
        grid->contextMenu()->close();
        // Delivers the events that closing has posted before the next key is sent.
        QCoreApplication::processEvents();
    }
}

} // namespace matrixviewtest

namespace matrixviewtest {

TEST_F(MatrixViewTest, AdjustFrequencyOpensTheFrequencyPopoverOnTheSelectionOrTheCell)
{
    // Opens the context menu at the cell, triggers the action with exactly this title and returns
    // the popover found afterwards. It gives null when no menu opens or no popover exists. A title
    // that matches nothing triggers nothing, so a wrong title shows up as a missing popover at the
    // first call.
    const auto openFrom = [this](int row, int col, const QString& title) -> WeightPopover* {
        const QPoint at = centre(row, col);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->mapToGlobal(at));
        // sendEvent handles the event before it returns, which allows an event on the stack and
        // lets the menu be read on the next line.
        QApplication::sendEvent(grid, &event);
        QMenu* menu = grid->contextMenu();
        if (!menu)
            return nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == title)
                action->trigger();
        menu->close();
        const QList<WeightPopover*> open = window->findChildren<WeightPopover*>();
        return open.isEmpty() ? nullptr : open.back();
    };
    const std::vector<Cell> three{{0, 0}, {1, 1}, {2, 2}};
    // The clicked hand (1, 1) is one of the three, so the menu and the popover speak for the whole
    // selection.
    model().setSelection(three, true);
    WeightPopover* popover = openFrom(1, 1, u"Adjust Frequency (3 hands)\u2026"_s);
    ASSERT_TRUE(popover);
    ASSERT_TRUE(grid->frequencyAnchor());
    EXPECT_TRUE(grid->frequencyAnchor()->isPresented());
    EXPECT_EQ(grid->frequencyAnchor()->panel().label(), u"Frequency"_s);
    EXPECT_EQ(popover->handsText(), u"3 hands"_s);

    // Remove closes it and the next one is for the clicked hand alone.
    QTest::mouseClick(popover->removeButton(), Qt::LeftButton);
    EXPECT_FALSE(grid->frequencyAnchor()->isPresented());
    // Lets the event loop run once, so that a delayed deletion of the closed popover happens
    // before the next one opens. The count at the end expects a single popover in the window.
    QTest::qWait(0);
    popover = openFrom(4, 5, u"Adjust Frequency\u2026"_s);
    ASSERT_TRUE(popover);
    EXPECT_EQ(popover->handsText(), ClassMeta::label(4, 5));
    EXPECT_EQ(window->findChildren<WeightPopover*>().size(), 1);
}

TEST_F(MatrixViewTest, RendersAGridWithAGroupASelectionAndAFilterAndTheHint)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    for (auto [mode, name] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        theme.setMode(mode);
        for (const double ws : {1.0, 1.5}) {
            context->setScale(ws);
            // The grid has to grow with the scale. At 1.5 its size is cut to whole points: 667 x
            // 463.
            grid->setGeometry(0, 0, int(445 * ws), int(309 * ws));
            for (const bool painted : {false, true}) {
                // Model and filter are reused in every round, so each picture starts from an empty
                // range with no selection, group or filter. Otherwise the paint of one round would
                // show in the next one's hint picture.
                model().clearRange();
                model().clearSelection();
                model().installGroups({});
                FilterModel& filter = session->activeFilters();
                filter.setMode(StatFilterMode::none, "weakAces");
                filter.update(std::nullopt, false);
                if (painted) {
                    model().paintSelection(MatrixModel::cellsInRow(0), true);
                    model().paintSelection(MatrixModel::cellsInColumn(1), true);
                    // The numbers are cells: 2, 3 and 4 lie in row 0, while 16 = 13 + 3 and 17 =
                    // 13 + 4 lie in row 1, outside what was just painted.
                    RangeGroup group = model().createGroup({2, 3, 4, 16, 17});
                    model().setHighlighted(true, group.id);
                    model().setSelection(std::vector<Cell>{{4, 4}, {5, 5}, {6, 6}}, true);
                    // A filter deleting the suited wheel aces.
                    std::vector<FilterContext::WeightedCombo> live;
                    // The list is a copy of the composed range at this moment, so it must be taken
                    // after painting. Row 0 is in it, and with it the A5s and A4s combinations
                    // named for the filter.
                    model().composed().forEach(
                        [&live](const HandCombo& combo, double weight) { live.emplace_back(combo, weight); });
                    filter.setMode(StatFilterMode::delete_, "weakAces");
                    filter.update(FilterContext(live, {{"weakAces", test::setOf({"As5s", "Ah5h", "Ad5d", "Ac5c", "As4s",
                                                                                 "Ah4h", "Ad4d", "Ac4c"})}}),
                                  true);
                    ASSERT_TRUE(filter.isActive());
                }
                EXPECT_EQ(grid->showsHint(), !painted);
                QImage image(grid->size(), QImage::Format_ARGB32_Premultiplied);
                // A new QImage has undefined pixels, so it is filled before the grid draws over
                // it.
                image.fill(Palette::workspaceBackground.resolve(theme.appearance()));
                grid->render(&image);
                // Theme, scale and content are all part of the name, as in
                // range-grid-hint-light-1x.png, so the eight pictures do not overwrite one
                // another.
                const QString file = u"range-grid-%1-%2-%3x.png"_s.arg(painted ? u"painted"_s : u"hint"_s,
                                                                       QString::fromLatin1(name), QString::number(ws));
                EXPECT_TRUE(image.save(folder.filePath(file)));
            }
        }
    }
}

} // namespace matrixviewtest
