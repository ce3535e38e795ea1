/*
 * Checks how a model of block visibility and folding reads its flags from stored preferences,
 * publishes changes and writes them back. A flag travels two ways: a write to the preferences
 * reaches the model only when the queued reload runs, while a setter on the model changes it and
 * signals straight away. Tests that write to the store therefore call nextTurn before they look at
 * the model. The signal counter is made after any setup changes, so that it sees just the step
 * under test.
 */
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

const QString boardKey = u"blockBoardVisible"_s;
const QString deadKey = u"blockDeadVisible"_s;
const QString filtersKey = u"blockFiltersVisible"_s;
const QString notesKey = u"blockNotesVisible"_s;

class BlockVisibilityTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        prefs = file.open();
    }

    // Runs the reloads that the preference changes queued.
    static void nextTurn() { QCoreApplication::sendPostedEvents(); }

    // Builds the expected map from the block table, so a test that compares against it follows the
    // table when defaults change.
    BlockVisibility::Flags defaultVisible() const
    {
        BlockVisibility::Flags flags;
        for (const Blocks::Entry& entry : Blocks::all())
            flags[entry.key] = entry.defaultVisible;
        return flags;
    }

    // Declared before prefs, so the preferences opened from this file are destroyed first.
    PreferencesFile file;
    std::unique_ptr<Preferences> prefs;
};

// Counts the publications of each map.
struct Publications {
    // The lambdas hold this object's address and no receiver object ends the connections, so the
    // counter has to stay in place for as long as the model can still signal.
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
        EXPECT_EQ(model.isVisible(entry.key), entry.key != deadKey);
        // With nothing stored, two blocks start folded: filters and groups.
        EXPECT_EQ(model.isFolded(entry.key), entry.key == filtersKey || entry.key == u"blockGroupsVisible"_s);
    }
    EXPECT_EQ(model.visible().size(), 9u);
    EXPECT_EQ(model.folded().size(), 9u);
    // A key outside the block table reads as visible and not folded, the same answer as for an
    // ordinary block.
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
        // Names the stored text in a failure message, since the loop shares one expectation.
        SCOPED_TRACE(c.stored.toStdString());
        // A file of its own: settings files are cached by path and modification time.
        const PreferencesFile caseFile;
        caseFile.write("blockBoardVisible=" + c.stored + "\n");
        auto domain = caseFile.open();
        // The board block shows by default, so false for "yes" means that a stored text which is
        // no Boolean does not fall back to the default.
        EXPECT_EQ(BlockVisibility(*domain).isVisible(boardKey), c.visible);
    }

    // A folded flag counts only when it is a Boolean.
    file.write("blockFiltersFolded=1\nblockNotesFolded=true\nblockBoardFolded=false\n");
    auto domain = file.open();
    const BlockVisibility model(*domain);
    // Filters folds by default, so a stored 1 that is passed over still leaves it folded.
    EXPECT_TRUE(model.isFolded(filtersKey));
    // Notes is unfolded by default, so this result can come only from the stored text.
    EXPECT_TRUE(model.isFolded(notesKey));
    EXPECT_FALSE(model.isFolded(boardKey));
}

TEST_F(BlockVisibilityTest, ChangesToThePreferencesArePublishedOnceOnTheNextTurn)
{
    BlockVisibility model(*prefs);
    const Publications published(model);

    prefs->setBoolean(boardKey, false);
    prefs->setBoolean(notesKey, false);
    // The reload is still queued here, so the model keeps its old answer.
    EXPECT_TRUE(model.isVisible(boardKey));
    nextTurn();
    EXPECT_FALSE(model.isVisible(boardKey));
    EXPECT_FALSE(model.isVisible(notesKey));
    // Two flags changed in one turn, yet the visible map is published once, and the untouched
    // folded map not at all.
    EXPECT_EQ(published.visible, 1);
    EXPECT_EQ(published.folded, 0);

    // The same value again, another key or the order change nothing that is published.
    prefs->setBoolean(boardKey, false);
    prefs->setString(u"unrelated"_s, u"x"_s);
    prefs->setString(Blocks::orderKey, notesKey);
    nextTurn();
    EXPECT_EQ(published.visible, 1);
    EXPECT_EQ(published.folded, 0);

    // Filters starts folded, so storing false is a real change to the folded map.
    prefs->setBoolean(Blocks::foldedKey(filtersKey), false);
    nextTurn();
    EXPECT_FALSE(model.isFolded(filtersKey));
    EXPECT_EQ(published.folded, 1);
    EXPECT_EQ(published.visible, 1);
}

TEST_F(BlockVisibilityTest, ResetLayoutPublishesTheDefaults)
{
    BlockVisibility model(*prefs);
    // Moves two flags in each map off their defaults, one in each direction, so the reset has
    // something to restore both ways.
    model.setVisible(deadKey, true);
    model.setVisible(boardKey, false);
    model.setFolded(notesKey, true);
    model.setFolded(filtersKey, false);
    ASSERT_TRUE(model.isVisible(deadKey));
    ASSERT_TRUE(model.isFolded(notesKey));
    // Made after the setters, which signal at once; otherwise their signals would be counted with
    // the reset's.
    const Publications published(model);

    Blocks::resetLayout(*prefs);
    // The reset goes through the preferences and not the model, so it arrives with the queued
    // reload.
    nextTurn();

    EXPECT_EQ(model.visible(), defaultVisible());
    EXPECT_FALSE(model.isFolded(notesKey));
    EXPECT_TRUE(model.isFolded(filtersKey));
    EXPECT_EQ(published.visible, 1);
    EXPECT_EQ(published.folded, 1);
}

TEST_F(BlockVisibilityTest, SettersWriteTheFlagAndPublishAtOnce)
{
    BlockVisibility model(*prefs);
    const Publications published(model);

    model.setVisible(deadKey, true);
    EXPECT_EQ(prefs->boolean(deadKey), true);
    EXPECT_TRUE(model.isVisible(deadKey));
    EXPECT_EQ(published.visible, 1);
    // Any reload queued by the setter's own write finds the map already up to date, so the count
    // stays at one.
    nextTurn();
    EXPECT_EQ(published.visible, 1);

    model.setFolded(boardKey, true);
    EXPECT_EQ(prefs->boolean(u"blockBoardFolded"_s), true);
    EXPECT_TRUE(model.isFolded(boardKey));

    // Only block keys are written.
    model.setVisible(u"blockNope"_s, false);
    EXPECT_FALSE(prefs->contains(u"blockNope"_s));
}

TEST_F(BlockVisibilityTest, AReloadQueuedForAModelThatIsGoneDoesNothing)
{
    auto model = std::make_unique<BlockVisibility>(*prefs);
    prefs->setBoolean(boardKey, false);
    // Destroys the model between the queueing and the delivery of its reload; the next turn must
    // then run without reaching it.
    model.reset();
    nextTurn();

    // A model made later reads what is stored.
    EXPECT_FALSE(BlockVisibility(*prefs).isVisible(boardKey));
}
