/*
 * Checks the adapter through which the menus read and change the visibility of the workspace
 * blocks. A change made through it shows at once in the adapter and in the preferences, whereas a
 * layout reset needs a turn of the event loop first.
 */
#include "Corvane/analysis/BlockVisibility.h"
#include "Corvane/views/main/MainMenuServices.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

using MainMenuServicesTest = GuiTest;

TEST_F(MainMenuServicesTest, TheMenusSeeTheWorkspaceBlocksInTheViewMenusOrder)
{
    preferencestest::PreferencesFile file;
    const std::unique_ptr<Preferences> defaults = file.open();
    BlockVisibility visibility(*defaults);
    WorkspaceMenuBlocks blocks(visibility, *defaults);
    const QList<MenuBlocks::Entry> order = blocks.menuOrder();
    ASSERT_EQ(order.size(), 9);
    EXPECT_EQ(order[0].key, u"blockBoardVisible"_s);
    EXPECT_EQ(order[0].title, u"Board"_s);
    EXPECT_EQ(order[0].shortcut, u'1');
    EXPECT_EQ(order[1].title, u"Hand"_s);
    EXPECT_EQ(order[1].shortcut, u'8');
    EXPECT_EQ(order[8].title, u"Next Card"_s);

    QSignalSpy changed(&blocks, &MenuBlocks::visibilityChanged);
    blocks.setVisible(u"blockNotesVisible"_s, false);
    EXPECT_FALSE(blocks.isVisible(u"blockNotesVisible"_s));
    EXPECT_EQ(defaults->boolean(u"blockNotesVisible"_s), false);
    EXPECT_EQ(changed.count(), 1);

    // Reset goes through the preferences, which the visibility model follows a turn later.
    defaults->setBoolean(u"blockNotesFolded"_s, true);
    blocks.resetLayout();
    QCoreApplication::processEvents();
    EXPECT_TRUE(blocks.isVisible(u"blockNotesVisible"_s));
    // The reset removes the key instead of storing false, which is why the test asks for a missing
    // value.
    EXPECT_FALSE(defaults->boolean(u"blockNotesFolded"_s).has_value());
    // One signal came from setVisible and one from the reset; the fold change adds none.
    EXPECT_EQ(changed.count(), 2);
}
