/*
 * Drives the start page's block column through Qt's accessibility interfaces and checks that the
 * parts painted inside its rows show up as children with a name, role, rectangle and action of
 * their own. The fixture stores its spots and the open folder first, then shows the page and
 * widens it, so the rows are in place when a test starts. Tests look children up by name and role,
 * press them through the action interface and read the outcome from the stored spots, the recorded
 * calls or a fresh lookup. Interface pointers don't outlive the rows they describe, so a test has
 * to look a part up again after a change.
 */
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/home/HomeEntryContent.h"
#include "Corvane/home/HomeFoldersQuery.h"
#include "Corvane/views/home/HomeAllSpotsHeader.h"
#include "Corvane/views/home/HomeListControls.h"
#include "Corvane/views/home/HomeSearchRow.h"
#include "Corvane/views/home/StartPage.h"
#include "tests/Corvane/support/AccessibilityAudit.h"
#include "tests/Corvane/views/home/StartPageViewTestSupport.h"

#include <QAccessible>
#include <QListView>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace homeblocksaccessibletests {

using startpageviewtest::StartPageTest;

// Three starred spots, one of them filed in an open folder, and a loose one without a star, on a
// page wide enough for the three to share one Starred row.
class HomeBlocksAccessibleTest : public StartPageTest {
protected:
    void SetUp() override
    {
        StartPageTest::SetUp();
        const auto now = std::chrono::system_clock::now();
        // The star times lie one, two and three minutes back, so the newest star comes first and
        // the order Jacks, Turn, Untitled that the first test walks is fixed.
        jacks = starred("Jacks vs ace", now - std::chrono::minutes(1));
        turn = starred("Turn probe", now - std::chrono::minutes(2));
        // The empty name is deliberate: the page shows such a spot as "Untitled".
        untitled = starred("", now - std::chrono::minutes(3));
        loose = storedSpot("Flop study");
        folderWith("Hands", {jacks});
        // Saved before the page is shown, so the page starts with the folder open and the filed
        // spot has a row there. value() throws if the spot was not filed.
        HomeFoldersQuery::saveOpenFolderIDs({jacks->folderID().value()}, *defaults);
        shown();
        // At 2400 wide and scale 1 the grid has three columns, which puts the three starred spots
        // in one row.
        resize(2400, 1);
        settle();
    }

    // The star is set after the spot is stored, so it needs a save of its own.
    std::shared_ptr<SpotModel> starred(const std::string& name, StoreDate at)
    {
        auto spot = storedSpot(name);
        spot->setStarredAt(at);
        container->mainContext().save();
        return spot;
    }

    // Asked for again on each call and reached through the page, so it can't be used once the page
    // is deleted.
    QAccessibleInterface* column() const { return QAccessible::queryAccessibleInterface(page->blockView()); }

    // Looks at direct children and keeps their order. A starred spot that is also filed gives two
    // matches: the Starred cell at the front and its folder row at the back. The result may be
    // empty, so front() and back() need a match to exist. The pointers belong to Qt's
    // accessibility layer and not to the caller.
    std::vector<QAccessibleInterface*> childrenNamed(const QString& name, QAccessible::Role role) const
    {
        std::vector<QAccessibleInterface*> found;
        for (int i = 0; i < column()->childCount(); ++i)
            if (QAccessibleInterface* child = column()->child(i);
                child && child->role() == role && child->text(QAccessible::Name) == name)
                found.push_back(child);
        return found;
    }

    // Whether an object is somewhere under the column.
    bool reaches(const QObject* object) const
    {
        // A lambda can't name itself, so it gets itself as its first argument in order to recurse.
        // The walk goes depth first and stops at the first match.
        auto walk = [object](auto& self, QAccessibleInterface* at) -> bool {
            if (!at)
                return false;
            if (at->object() == object)
                return true;
            for (int i = 0; i < at->childCount(); ++i)
                if (self(self, at->child(i)))
                    return true;
            return false;
        };
        return walk(walk, column());
    }

    QRect onScreen(const QRect& local) const
    {
        // Accessible rectangles are in screen coordinates while visualRect() answers in the
        // viewport's, so the corner is mapped and the size kept.
        return {page->blockView()->viewport()->mapToGlobal(local.topLeft()), local.size()};
    }

    // Expects the object to have an action interface; the assertion leaves this helper, not the
    // test that called it. Don't use the pointer afterwards without a new lookup, since pressing a
    // star can remake the rows behind it.
    void press(QAccessibleInterface* object)
    {
        ASSERT_TRUE(object && object->actionInterface());
        object->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        settle();
        settle();
    }

    // The filed one, so its name turns up twice among the children while it is starred.
    std::shared_ptr<SpotModel> jacks;
    std::shared_ptr<SpotModel> turn;
    std::shared_ptr<SpotModel> untitled;
    std::shared_ptr<SpotModel> loose;
};

// Walks the three cells from left to right, checks that place, hit testing and child index agree
// for each, and then opens the middle one by its press action.
TEST_F(HomeBlocksAccessibleTest, EachStarredSpotIsAnItemOfItsOwnInsideItsRowThatOpensIt)
{
    // With fewer columns the three spots would be spread over several rows and the checks against
    // one row rectangle would not hold.
    ASSERT_EQ(page->metrics().gridColumns, 3);
    const auto row = page->blockModel().firstRow(HomeBlock::Kind::starredRow);
    ASSERT_TRUE(row);
    // A block's position in blocks() is also its row number in the model.
    ASSERT_EQ(page->blockModel().blocks()[std::size_t(*row)].spotIDs.size(), 3u);
    const QRect rowRect = onScreen(page->blockView()->visualRect(page->blockModel().index(*row)));

    // A null QRect has right() at -1, so the first cell passes with its left edge at 0 or beyond.
    QRect previous;
    for (const QString& name : {u"Jacks vs ace"_s, u"Turn probe"_s, u"Untitled"_s}) {
        SCOPED_TRACE(name.toStdString());
        // The Starred cell comes first; a filed spot's folder row follows further down.
        const auto items = childrenNamed(name, QAccessible::ListItem);
        ASSERT_FALSE(items.empty());
        QAccessibleInterface* cell = items.front();
        EXPECT_TRUE(rowRect.contains(cell->rect())) << "the cell stands in its row";
        EXPECT_GT(cell->rect().left(), previous.right()) << "cells stand side by side";
        previous = cell->rect();
        EXPECT_EQ(cell->text(QAccessible::Description), HomeEntryContent::toolTip());
        EXPECT_EQ(cell->parent(), column());

        // Hit testing and the child's place agree.
        EXPECT_EQ(column()->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
        const int at = column()->indexOfChild(cell);
        // indexOfChild() gives -1 for something that is not a child, which must not reach child().
        ASSERT_GE(at, 0);
        EXPECT_EQ(column()->child(at), cell);
    }

    press(childrenNamed(u"Turn probe"_s, QAccessible::ListItem).front());
    // Comparing the whole list shows that one press opened one spot, once.
    EXPECT_EQ(calls.opened, std::vector<Uuid>{turn->id()});
}

// Presses the toggle of an unstarred and of a starred spot and follows both through the label, the
// checked state, the stored star and the number of copies on the page.
TEST_F(HomeBlocksAccessibleTest, StarButtonsNameTheirSpotShowTheStarAndToggleItInTheStore)
{
    struct Case {
        std::shared_ptr<SpotModel> spot;
        QString name;
        bool wasStarred;
    };
    for (const auto& [spot, name, wasStarred] :
         {Case{loose, u"Flop study"_s, false}, Case{jacks, u"Jacks vs ace"_s, true}}) {
        SCOPED_TRACE(name.toStdString());
        // The label names what a press will do, not the present state: "Star Flop study" turns
        // into "Unstar Flop study" after the press.
        const QString before = (wasStarred ? u"Unstar "_s : u"Star "_s) + name;
        const auto buttons = childrenNamed(before, QAccessible::Button);
        // A starred filed spot has its toggle in Starred and in its folder.
        ASSERT_EQ(buttons.size(), wasStarred ? 2u : 1u);
        // The last match is the toggle in the spot's own list or folder row; a Starred copy comes
        // before it.
        QAccessibleInterface* star = buttons.back();
        EXPECT_EQ(star->text(QAccessible::Description), HomeEntryContent::starToolTip(wasStarred));
        EXPECT_TRUE(star->state().checkable);
        EXPECT_EQ(star->state().checked, wasStarred);
        EXPECT_EQ(column()->childAt(star->rect().center().x(), star->rect().center().y()), star);
        // The toggle stands at the start of its spot's item, the child before it.
        QAccessibleInterface* item = column()->child(column()->indexOfChild(star) - 1);
        EXPECT_EQ(item->text(QAccessible::Name), name);
        EXPECT_TRUE(item->rect().contains(star->rect()));

        press(star);
        EXPECT_EQ(spot->starredAt().has_value(), !wasStarred);
        EXPECT_TRUE(calls.opened.empty()) << "the star opens nothing";
        const QString after = (wasStarred ? u"Star "_s : u"Unstar "_s) + name;
        // The loose spot goes from one toggle to two as it gains a Starred cell, and the filed one
        // from two to one. The new lookup is needed because the label changed and the old pointer
        // may be gone.
        const auto now = childrenNamed(after, QAccessible::Button);
        ASSERT_EQ(now.size(), wasStarred ? 1u : 2u) << "the Starred copy comes or goes";
        EXPECT_EQ(now.front()->state().checked, !wasStarred);
        EXPECT_TRUE(childrenNamed(before, QAccessible::Button).empty());
    }
}

// Covers real widgets set into rows as well as painted rows, then the focus of the current row,
// and last the loss of the star buttons in selection mode.
TEST_F(HomeBlocksAccessibleTest, RowsAndRowWidgetsStayReachableAndTheCurrentRowReadsFocused)
{
    // The editor sits deeper than the search row itself, so this needs the recursive walk and not
    // a look at direct children.
    EXPECT_TRUE(reaches(page->searchRow()->field()->editor()));
    EXPECT_TRUE(reaches(page->allSpotsHeader()));
    EXPECT_TRUE(reaches(page->listControls()));
    EXPECT_EQ(childrenNamed(u"Starred"_s, QAccessible::ListItem).size(), 1u);
    ASSERT_EQ(childrenNamed(u"Hands"_s, QAccessible::ListItem).size(), 1u);
    // Comparing with an empty list makes a failure print the problems found.
    EXPECT_EQ(accessibilitytest::accessibilityProblems(*root), std::vector<std::string>());

    // A row widget is the child over it.
    const QWidget* search = page->searchRow();
    // childAt() takes screen coordinates.
    const QPoint middle = search->mapToGlobal(search->rect().center());
    QAccessibleInterface* found = column()->childAt(middle.x(), middle.y());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->object(), search);
    EXPECT_EQ(column()->child(column()->indexOfChild(found)), found);

    // The key carries the section because one spot can stand in several sections of the page.
    const auto row = page->blockModel().row(HomeCardProbe::Key{HomeCardProbe::Section::allSpots, loose->id()});
    ASSERT_TRUE(row);
    // The view gets keyboard focus before the row is made current, as the test expects that row to
    // read both focused and selected.
    page->blockView()->setFocus();
    page->blockView()->setCurrentIndex(page->blockModel().index(*row));
    QAccessibleInterface* item = childrenNamed(u"Flop study"_s, QAccessible::ListItem).front();
    EXPECT_TRUE(item->state().focused);
    EXPECT_TRUE(item->state().selected);
    EXPECT_EQ(column()->focusChild(), item);
    EXPECT_FALSE(childrenNamed(u"Turn probe"_s, QAccessible::ListItem).front()->state().focused);

    // Selection mode takes the stars away without a reset of the rows.
    page->controller().setSelection({{}, std::nullopt, true});
    settle();
    settle();
    EXPECT_TRUE(childrenNamed(u"Star Flop study"_s, QAccessible::Button).empty());
    EXPECT_FALSE(childrenNamed(u"Flop study"_s, QAccessible::ListItem).empty());
}

// Checks the lifetime of the painted parts: they go when their rows are remade and when the page
// is deleted.
TEST_F(HomeBlocksAccessibleTest, PaintedPartsGoWithTheRowsAndWithThePage)
{
    QAccessibleInterface* cell = childrenNamed(u"Turn probe"_s, QAccessible::ListItem).front();
    // The id is kept because the pointer may dangle after the press; looking up an id whose
    // interface is gone gives null.
    const QAccessible::Id before = QAccessible::uniqueId(cell);
    // Unstarring another spot makes the Starred rows again.
    press(childrenNamed(u"Unstar Jacks vs ace"_s, QAccessible::Button).front());
    EXPECT_FALSE(QAccessible::accessibleInterface(before)) << "the old part is gone with its rows";
    cell = childrenNamed(u"Turn probe"_s, QAccessible::ListItem).front();
    ASSERT_TRUE(cell->isValid());
    const QAccessible::Id id = QAccessible::uniqueId(cell);
    // Must be read while the page still exists, since column() goes through it.
    const QAccessible::Id columnID = QAccessible::uniqueId(column());

    delete page;
    // Leaves no dangling pointer behind for the fixture to use.
    page = nullptr;
    EXPECT_FALSE(QAccessible::accessibleInterface(id));
    EXPECT_FALSE(QAccessible::accessibleInterface(columnID));
}

} // namespace homeblocksaccessibletests
