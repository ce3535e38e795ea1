#include "Corvane/analysis/BlockVisibility.h"

#include "Corvane/analysis/WorkspaceBlocks.h"
#include "Corvane/platform/Preferences.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QCoreApplication>

#include <memory>

using namespace corvane;
using namespace preferencestest;
using namespace Qt::StringLiterals;

namespace {

const QString board = u"blockBoardVisible"_s;
const QString dead = u"blockDeadVisible"_s;
const QString filters = u"blockFiltersVisible"_s;
const QString notes = u"blockNotesVisible"_s;

class BlockVisibilityTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        prefs = file.open();
    }

    // Runs the reloads that the preference changes queued.
    static void nextTurn() { QCoreApplication::sendPostedEvents(); }

    BlockVisibility::Flags defaultVisible() const
    {
        BlockVisibility::Flags flags;
        for (const Blocks::Entry& entry : Blocks::all())
            flags[entry.key] = entry.defaultVisible;
        return flags;
    }

    PreferencesFile file;
    std::unique_ptr<Preferences> prefs;
};

// Counts the publications of each map.
struct Publications {
    explicit Publications(BlockVisibility& model)
    {
        QObject::connect(&model, &BlockVisibility::visibleChanged, [this] { ++visible; });
        QObject::connect(&model, &BlockVisibility::foldedChanged, [this] { ++folded; });
    }
    int visible = 0;
    int folded = 0;
};

} // namespace

TEST_F(BlockVisibilityTest, NothingStoredShowsEveryBlockButDeadCards)
{
    const BlockVisibility model(*prefs);

    for (const Blocks::Entry& entry : Blocks::all()) {
        SCOPED_TRACE(entry.key.toStdString());
        EXPECT_EQ(model.isVisible(entry.key), entry.key != dead);
        EXPECT_EQ(model.isFolded(entry.key), entry.key == filters || entry.key == u"blockGroupsVisible"_s);
    }
    EXPECT_EQ(model.visible().size(), 9u);
    EXPECT_EQ(model.folded().size(), 9u);
    EXPECT_TRUE(model.isVisible(u"blockNope"_s));
    EXPECT_FALSE(model.isFolded(u"blockNope"_s));
}

TEST_F(BlockVisibilityTest, StoredFlagsAreReadByTheirRules)
{
    struct Case {
        QByteArray stored;
        bool visible;
    };
    // Anything under a visible key reads as a Boolean.
    const std::vector<Case> visibleCases{
        {"false", false}, {"true", true}, {"0", false}, {"2", true}, {"yes", false}, {"", false},
    };
    for (const Case& c : visibleCases) {
        SCOPED_TRACE(c.stored.toStdString());
        // A file of its own: settings files are cached by path and modification time.
        const PreferencesFile caseFile;
        caseFile.write("blockBoardVisible=" + c.stored + "\n");
        auto domain = caseFile.open();
        EXPECT_EQ(BlockVisibility(*domain).isVisible(board), c.visible);
    }

    // A folded flag counts only when it is a Boolean.
    file.write("blockFiltersFolded=1\nblockNotesFolded=true\nblockBoardFolded=false\n");
    auto domain = file.open();
    const BlockVisibility model(*domain);
    EXPECT_TRUE(model.isFolded(filters));
    EXPECT_TRUE(model.isFolded(notes));
    EXPECT_FALSE(model.isFolded(board));
}

TEST_F(BlockVisibilityTest, ChangesToThePreferencesArePublishedOnceOnTheNextTurn)
{
    BlockVisibility model(*prefs);
    const Publications published(model);

    prefs->setBoolean(board, false);
    prefs->setBoolean(notes, false);
    EXPECT_TRUE(model.isVisible(board));
    nextTurn();
    EXPECT_FALSE(model.isVisible(board));
    EXPECT_FALSE(model.isVisible(notes));
    EXPECT_EQ(published.visible, 1);
    EXPECT_EQ(published.folded, 0);

    // The same value again, another key or the order change nothing that is published.
    prefs->setBoolean(board, false);
    prefs->setString(u"unrelated"_s, u"x"_s);
    prefs->setString(Blocks::orderKey, notes);
    nextTurn();
    EXPECT_EQ(published.visible, 1);
    EXPECT_EQ(published.folded, 0);

    prefs->setBoolean(Blocks::foldedKey(filters), false);
    nextTurn();
    EXPECT_FALSE(model.isFolded(filters));
    EXPECT_EQ(published.folded, 1);
    EXPECT_EQ(published.visible, 1);
}

TEST_F(BlockVisibilityTest, ResetLayoutPublishesTheDefaults)
{
    BlockVisibility model(*prefs);
    model.setVisible(dead, true);
    model.setVisible(board, false);
    model.setFolded(notes, true);
    model.setFolded(filters, false);
    ASSERT_TRUE(model.isVisible(dead));
    ASSERT_TRUE(model.isFolded(notes));
    const Publications published(model);

    Blocks::resetLayout(*prefs);
    nextTurn();

    EXPECT_EQ(model.visible(), defaultVisible());
    EXPECT_FALSE(model.isFolded(notes));
    EXPECT_TRUE(model.isFolded(filters));
    EXPECT_EQ(published.visible, 1);
    EXPECT_EQ(published.folded, 1);
}

TEST_F(BlockVisibilityTest, SettersWriteTheFlagAndPublishAtOnce)
{
    BlockVisibility model(*prefs);
    const Publications published(model);

    model.setVisible(dead, true);
    EXPECT_EQ(prefs->boolean(dead), true);
    EXPECT_TRUE(model.isVisible(dead));
    EXPECT_EQ(published.visible, 1);
    nextTurn();
    EXPECT_EQ(published.visible, 1);

    model.setFolded(board, true);
    EXPECT_EQ(prefs->boolean(u"blockBoardFolded"_s), true);
    EXPECT_TRUE(model.isFolded(board));

    // Only block keys are written.
    model.setVisible(u"blockNope"_s, false);
    EXPECT_FALSE(prefs->contains(u"blockNope"_s));
}

TEST_F(BlockVisibilityTest, AReloadQueuedForAModelThatIsGoneDoesNothing)
{
    auto model = std::make_unique<BlockVisibility>(*prefs);
    prefs->setBoolean(board, false);
    model.reset();
    nextTurn();

    // A model made later reads what is stored.
    EXPECT_FALSE(BlockVisibility(*prefs).isVisible(board));
}
