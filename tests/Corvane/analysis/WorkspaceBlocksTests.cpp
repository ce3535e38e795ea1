#include "Corvane/analysis/WorkspaceBlocks.h"

#include "Corvane/platform/Preferences.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace corvane;
using namespace preferencestest;
using namespace Qt::StringLiterals;

namespace {

const QString board = u"blockBoardVisible"_s;
const QString hand = u"blockHandVisible"_s;
const QString analysis = u"blockAnalysisVisible"_s;
const QString filters = u"blockFiltersVisible"_s;
const QString groups = u"blockGroupsVisible"_s;
const QString equity = u"blockEquityVisible"_s;
const QString nextCard = u"blockNextCardVisible"_s;
const QString dead = u"blockDeadVisible"_s;
const QString notes = u"blockNotesVisible"_s;

const QStringList tableOrder{board, hand, analysis, filters, groups, equity, nextCard, dead, notes};

QStringList keysOf(const std::array<Blocks::Entry, Blocks::count>& entries)
{
    QStringList keys;
    for (const Blocks::Entry& entry : entries)
        keys << entry.key;
    return keys;
}

} // namespace

TEST(WorkspaceBlocks, TheTableHoldsEachBlocksDefaults)
{
    const std::vector<Blocks::Entry> expected{
        {board, u"Board"_s, true, '1', false},
        {hand, u"Hand"_s, true, '8', false},
        {analysis, u"Analysis"_s, true, '2', false},
        {filters, u"Filters"_s, true, '3', true},
        {groups, u"Range Adjustments"_s, true, '7', true},
        {equity, u"Equity"_s, true, '4', false},
        {nextCard, u"Next Card"_s, true, '9', false},
        {dead, u"Dead Cards"_s, false, '5', false},
        {notes, u"Notes"_s, true, '6', false},
    };
    EXPECT_EQ(std::vector<Blocks::Entry>(Blocks::all().begin(), Blocks::all().end()), expected);
    EXPECT_EQ(keysOf(Blocks::ordered()),
              (QStringList{board, hand, analysis, filters, equity, dead, notes, groups, nextCard}));

    EXPECT_EQ(Blocks::entry(notes), &Blocks::all()[8]);
    EXPECT_EQ(Blocks::entry(u"blockNotesFolded"_s), nullptr);
    EXPECT_EQ(Blocks::entry(u"blocknotesvisible"_s), nullptr);
}

TEST(WorkspaceBlocks, FoldedKeysAndShortcuts)
{
    EXPECT_EQ(Blocks::foldedKey(board), u"blockBoardFolded"_s);
    EXPECT_EQ(Blocks::foldedKey(u"blockCustom"_s), u"blockCustomFolded"_s);
    EXPECT_EQ(Blocks::foldedKey(u"Visible"_s), u"Folded"_s);

    EXPECT_EQ(Blocks::shortcutHint(), u"Ctrl+1\u20139"_s);
    EXPECT_EQ(displayText(Blocks::keyboardShortcut(*Blocks::entry(dead))), u"Ctrl+5"_s);
    EXPECT_EQ(keySequence(Blocks::keyboardShortcut(*Blocks::entry(hand))), QKeySequence(u"Ctrl+8"_s));
}

TEST(WorkspaceBlocks, StoredOrderComesFirstThenTheMissingBlocksInTableOrder)
{
    struct Case {
        QString stored;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {u""_s, tableOrder},
        {u",,"_s, tableOrder},
        {notes + u",nope,,"_s + equity,
         {notes, equity, board, hand, analysis, filters, groups, nextCard, dead}},
        // Pieces are not trimmed, and a repeated key keeps its first place.
        {u" "_s + notes + u","_s + dead + u","_s + hand + u","_s + dead,
         {dead, hand, board, analysis, filters, groups, equity, nextCard, notes}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        EXPECT_EQ(Blocks::orderedKeys(c.stored), c.expected);
        QStringList movable = c.expected;
        movable.removeAll(board);
        EXPECT_EQ(Blocks::movableKeys(c.stored), movable);
    }
}

TEST(WorkspaceBlocks, AMoveRewritesOnlyTheMovedPlaces)
{
    // Notes up one place among the movable blocks.
    const QStringList moved{hand, analysis, filters, groups, equity, nextCard, notes, dead};
    EXPECT_EQ(
        Blocks::reorderedString(moved, u""_s),
        QStringList({board, hand, analysis, filters, groups, equity, nextCard, notes, dead}).join(u','));

    // The Board keeps its place wherever the stored text put it.
    const QString stored = QStringList({hand, board, notes}).join(u',');
    EXPECT_EQ(
        Blocks::reorderedString({notes, hand}, stored),
        QStringList({notes, board, hand, analysis, filters, groups, equity, nextCard, dead}).join(u','));
}

TEST(WorkspaceBlocks, ResetLayoutStoresTheDefaults)
{
    PreferencesFile file;
    auto prefs = file.open();
    prefs->setBoolean(dead, true);
    prefs->setBoolean(board, false);
    prefs->setBoolean(u"blockFiltersFolded"_s, false);
    prefs->setBoolean(u"blockNotesFolded"_s, true);
    prefs->setString(Blocks::orderKey, notes);
    prefs->setString(u"unrelated"_s, u"kept"_s);

    Blocks::resetLayout(*prefs);

    for (const Blocks::Entry& entry : Blocks::all()) {
        SCOPED_TRACE(entry.key.toStdString());
        EXPECT_EQ(prefs->boolean(entry.key), entry.defaultVisible);
        EXPECT_FALSE(prefs->contains(Blocks::foldedKey(entry.key)));
    }
    EXPECT_FALSE(prefs->contains(Blocks::orderKey));
    EXPECT_EQ(prefs->string(u"unrelated"_s), u"kept"_s);
}
