/*
 * Checks the tool that a block's title row carries for acting on all groups together: when it
 * hides, which titles its menu offers and what choosing them does to the model. The fixture adds a
 * block of its own to the window that the groups fixture already shows, and the tool works on the
 * same model as the cards there. The undo checks rely on an emptied history, so that they count
 * the menu's steps alone.
 */
#include "Corvane/views/ranges/GroupOptionsTool.h"
#include "tests/Corvane/views/ranges/GroupsTestSupport.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace groupoptionstest {

using Kind = GroupOptions::Kind;

// The tool in the title row of a block of its own.
class GroupOptionsToolTest : public groupstest::GroupsFixture {
protected:
    void SetUp() override
    {
        GroupsFixture::SetUp();
        block = new Block(
            u"Range Adjustments"_s, QString(), std::nullopt, Binding<bool>::of(folded), [] {}, std::nullopt,
            [this] { return new GroupOptionsTool(model(), theme); }, [] { return new QLabel(u"Groups"_s); }, theme,
            window.get());
        block->setGeometry(0, 600, 380, block->heightForWidth(380));
        block->show();
        QCoreApplication::processEvents();
    }

    // Null when the block's tool is of another type; the first test asserts that it is not.
    GroupOptionsTool* tool() const { return qobject_cast<GroupOptionsTool*>(block->tool()); }

    // Opens the tool's menu with a click and returns its item titles.
    QStringList menuTitles()
    {
        // The menu is read straight after the click, so the click has to return with the menu
        // still there; a menu that waited for a choice would stall the test here.
        QTest::mouseClick(tool(), Qt::LeftButton);
        QStringList titles;
        if (QMenu* menu = tool()->menu())
            for (const QAction* action : menu->actions())
                titles << action->text();
        return titles;
    }

    void choose(const QString& title)
    {
        QTest::mouseClick(tool(), Qt::LeftButton);
        ASSERT_NE(tool()->menu(), nullptr);
        // findChild() compares object names, not visible texts, so an action is found only if it
        // carries its title as its object name too.
        QAction* action = tool()->menu()->findChild<QAction*>(title);
        ASSERT_NE(action, nullptr) << title.toStdString();
        action->trigger();
        tool()->menu()->close();
    }

    bool folded = false;
    Block* block = nullptr;
};

TEST_F(GroupOptionsToolTest, ThereIsNoToolWithoutGroups)
{
    ASSERT_NE(tool(), nullptr);
    EXPECT_TRUE(GroupOptions::items(model()).empty());
    // isHidden() reads the tool's own flag, whereas isVisible() would also be false under a hidden
    // parent.
    EXPECT_TRUE(tool()->isHidden());
    EXPECT_TRUE(tool()->sizeHint().isEmpty());

    addGroups(1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(tool()->isHidden());
    EXPECT_EQ(tool()->help(), u"Group Options"_s);
    EXPECT_EQ(tool()->accessibleName(), u"Group Options"_s);
    EXPECT_FALSE(tool()->geometry().isEmpty());
    // The tool is the block's child over its title row, before the hide cross.
    EXPECT_LT(tool()->mapTo(block, tool()->rect().topRight()).x(), block->hideButton()->mapTo(block, QPoint(0, 0)).x());

    model().installGroups({});
    QCoreApplication::processEvents();
    EXPECT_TRUE(tool()->isHidden());
}

TEST_F(GroupOptionsToolTest, ShowAllColorsUntilEveryColourShows)
{
    const std::vector<Uuid> ids = addGroups(3);
    // The first and third are coloured and the second is not, so the title still says Show; it
    // turns to Hide once all three are.
    model().setHighlighted(true, ids[0]);
    model().setHighlighted(true, ids[2]);
    EXPECT_EQ(GroupOptions::items(model()),
              (std::vector<GroupOptions::Item>{{u"Show All Colors on Grid"_s, Kind::colors},
                                               {u"Lock All Groups"_s, Kind::locks}}));
    EXPECT_EQ(menuTitles(), (QStringList{u"Show All Colors on Grid"_s, u"Lock All Groups"_s}));
    choose(u"Show All Colors on Grid"_s);
    for (const Uuid& id : ids)
        EXPECT_TRUE(group(id).isHighlighted);
    EXPECT_EQ(menuTitles().front(), u"Hide All Colors on Grid"_s);
    choose(u"Hide All Colors on Grid"_s);
    for (const Uuid& id : ids)
        EXPECT_FALSE(group(id).isHighlighted);
    // Colouring is no undoable edit: neither the two calls at the start nor the two menu choices
    // leave a step.
    EXPECT_TRUE(undoSteps().empty());
}

TEST_F(GroupOptionsToolTest, LockAllGroupsIsOneStepBackToTheMixedState)
{
    const std::vector<Uuid> ids = addGroups(2);
    model().setLocked(true, ids[0]);
    // Clears the history after the single lock above, so the list checked below can hold just the
    // menu's step.
    undo().removeAll();
    EXPECT_EQ(menuTitles().back(), u"Lock All Groups"_s);
    choose(u"Lock All Groups"_s);
    EXPECT_TRUE(group(ids[0]).isLocked);
    EXPECT_TRUE(group(ids[1]).isLocked);
    EXPECT_EQ(menuTitles().back(), u"Unlock All Groups"_s);
    EXPECT_EQ(undoSteps(), std::vector<QString>{u"Lock All"_s});
    undo().undo();
    // One undo gives back locked and unlocked, not two unlocked groups, so the step has to restore
    // each group's own earlier state.
    EXPECT_TRUE(group(ids[0]).isLocked);
    EXPECT_FALSE(group(ids[1]).isLocked);
    EXPECT_EQ(menuTitles().back(), u"Lock All Groups"_s);
}

} // namespace groupoptionstest
