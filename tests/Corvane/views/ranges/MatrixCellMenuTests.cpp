/*
 * Checks the context menu of a hand cell: which items it lists for a given selection, and what
 * grouping and removing do to the model, the block's folding and the undo history. A click inside
 * the selection acts on all of it, a click outside acts on the clicked cell alone. The frequency
 * clipboard belongs to the class, not to a model, so it is shared between tests and has to be
 * reset around each one.
 */
#include "Corvane/analysis/BlockVisibility.h"
#include "Corvane/app/UndoManager.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/views/ranges/MatrixCellMenu.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace matrixcellmenutest {

using Item = MatrixCellMenu::Item;

// The titles, a divider as "-", a submenu's entries after "Add to >".
QStringList titlesOf(const std::vector<Item>& items)
{
    // Flattens the menu into one list to compare: a disabled item gets " (off)", and a submenu's
    // entries follow their parent, as in "Add to", "> Group 1".
    QStringList titles;
    for (const Item& item : items) {
        if (item.kind == Item::Kind::divider)
            titles << u"-"_s;
        else
            titles << item.title + (item.enabled ? QString() : u" (off)"_s);
        for (const Item& child : item.children)
            titles << u"> "_s + child.title;
    }
    return titles;
}

class MatrixCellMenuTest : public ::testing::Test {
protected:
    MatrixCellMenuTest()
    {
        // The model keeps a pointer to the undo manager, which is declared before it and therefore
        // outlives it.
        model.setSessionUndoManager(&undo);
        MatrixModel::setFrequencyClipboard(std::nullopt);
    }
    // Cleared again on the way out, so a copied frequency does not reach tests that use another
    // fixture.
    ~MatrixCellMenuTest() override { MatrixModel::setFrequencyClipboard(std::nullopt); }

    UndoManager undo;
    MatrixModel model;
    preferencestest::PreferencesFile file;
    // Initialised in the order of declaration: the file has to exist before it is opened, and the
    // preferences before the visibility refers to them.
    std::unique_ptr<Preferences> defaults = file.open();
    BlockVisibility blocks{*defaults};
};

TEST_F(MatrixCellMenuTest, TheItemsFollowTheSelectionAndTheGroups)
{
    struct Case {
        const char* name;
        std::vector<MatrixModel::Cell> selected;
        bool groups;
        bool copied;
        MatrixModel::Cell clicked;
        QStringList titles;
    };
    // Titles carry a count only when more than one hand is affected, so a selection of one reads
    // like none. The third case clicks outside the selection and loses both group items, although
    // a group exists.
    const Case cases[] = {
        {"one cell, no groups, nothing copied",
         {},
         false,
         false,
         {0, 0},
         {u"Group Range"_s, u"-"_s, u"Adjust Frequency\u2026"_s, u"Remove"_s, u"-"_s, u"Copy Frequency"_s,
          u"Paste Frequency (off)"_s}},
        {"three selected, with a group, after a copy",
         {{0, 0}, {0, 1}, {1, 1}},
         true,
         true,
         {0, 1},
         {u"Group Range"_s, u"Add to"_s, u"> Group 1"_s, u"-"_s, u"Adjust Frequency (3 hands)\u2026"_s,
          u"Remove 3 hands"_s, u"-"_s, u"Copy Frequency"_s, u"Paste Frequency (3 hands)"_s}},
        {"a cell outside the selection",
         {{0, 0}, {0, 1}, {1, 1}},
         true,
         true,
         {5, 5},
         {u"Adjust Frequency\u2026"_s, u"Remove"_s, u"-"_s, u"Copy Frequency"_s, u"Paste Frequency"_s}},
        {"a one-hand selection holding the cell",
         {{5, 5}},
         false,
         false,
         {5, 5},
         {u"Group Range"_s, u"-"_s, u"Adjust Frequency\u2026"_s, u"Remove"_s, u"-"_s, u"Copy Frequency"_s,
          u"Paste Frequency (off)"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.installGroups({});
        // Cell 100 is row 7, column 9, away from all clicked and selected cells; the group only
        // has to exist for "Add to" to appear.
        if (c.groups)
            model.createGroup({100});
        model.clearSelection();
        model.setSelection(c.selected, true);
        MatrixModel::setFrequencyClipboard(std::nullopt);
        if (c.copied)
            model.copyFrequency(0, 0);
        // Whether Paste is enabled follows from the last argument, which is kept in line with the
        // clipboard set just above.
        const std::vector<Item> items = MatrixCellMenu::items(model, c.clicked.row, c.clicked.col, c.copied);
        EXPECT_EQ(titlesOf(items), c.titles);
        // Remove alone is marked destructive. The kind is compared as well, so a divider does not
        // count, whatever its command field holds.
        for (const Item& item : items)
            EXPECT_EQ(item.destructive,
                      item.command == MatrixCellMenu::Command::remove && item.kind == Item::Kind::command)
                << item.title.toStdString();
    }
}

TEST_F(MatrixCellMenuTest, GroupRangeOpensTheNewCardAndUnfoldsOnlyAShownGroupsBlock)
{
    const QString key = u"blockGroupsVisible"_s;
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        blocks.setVisible(key, shown);
        blocks.setFolded(key, true);
        model.setSelection(std::vector<MatrixModel::Cell>{{0, 0}, {1, 1}}, true);
        undo.removeAll();
        // The clicked cell lies in the selection, so both selected cells go into the group: rows
        // and columns (0, 0) and (1, 1) become 0 and 14.
        MatrixCellMenu::groupRange(model, *MatrixCellMenu::menuCells(model, 0, 0), blocks);
        ASSERT_FALSE(model.groups().empty());
        // The second pass keeps the group of the first, so the new one is looked up at the end.
        EXPECT_EQ(model.groups().back().cells, (std::set<int>{0, 14}));
        EXPECT_EQ(model.openGroupID(), model.groups().back().id);
        EXPECT_TRUE(model.selectedCells().empty());
        EXPECT_EQ(undo.undoActionName(), u"Create Group"_s);
        // The block starts out folded in both passes: when shown it is unfolded for the new card,
        // when hidden it keeps its folded state.
        EXPECT_EQ(blocks.isFolded(key), !shown);
    }
}

TEST_F(MatrixCellMenuTest, RemovingTheSelectionIsOnePaintStepThatUndoesTheGroupsToo)
{
    model.paintSelection(MatrixModel::cellsInRow(0), true);
    const RangeGroup group = model.createGroup({1, 2});
    // Both snapshots are taken after the group is made and before the removal, as they are what
    // the undo has to bring back.
    const std::vector<RangeGroup> groups = model.groups();
    const WeightedRange weighted = model.weighted();
    model.setSelection(std::vector<MatrixModel::Cell>{{0, 0}, {0, 1}, {0, 2}}, true);
    // Drops the steps of the setup, so that canUndo() being false after one undo proves that the
    // removal was a single step.
    undo.removeAll();
    Item remove;
    // Only the command is filled in: the cells come from the model's selection, since the click on
    // (0, 1) falls inside it.
    remove.command = MatrixCellMenu::Command::remove;
    MatrixCellMenu::run(remove, model, 0, 1, blocks);
    EXPECT_TRUE(model.selectedCells().empty());
    for (int col = 0; col < 3; ++col)
        EXPECT_EQ(model.cellState(0, col).weightedCount, 0) << col;
    // The group loses both its cells but stays in the list, empty.
    EXPECT_TRUE(model.groups().front().cells.empty());
    EXPECT_EQ(undo.undoActionName(), u"Paint"_s);
    undo.undo();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(model.weighted(), weighted);
    EXPECT_EQ(model.groups(), groups);
    // Undo brings back the same group under its old id, so whatever refers to it by id still finds
    // it.
    EXPECT_EQ(model.groups().front().id, group.id);
}

} // namespace matrixcellmenutest
