/*
 * Checks the fixed table of workspace blocks and the functions that turn a stored, comma-joined
 * list of keys into a block order. Stored text is treated as a hint: known keys come first in
 * their stored order, and the blocks it leaves out follow in table order, so the result holds each
 * block once. Moves are worked out on the list without the Board and then merged back into the
 * full order. The tests on settings files go through Preferences.
 */
#include "Corvane/analysis/WorkspaceBlocks.h"
#include "Corvane/platform/Preferences.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace corvane;
using namespace preferencestest;
using namespace Qt::StringLiterals;

namespace {

const QString boardBlock = u"blockBoardVisible"_s;
const QString handBlock = u"blockHandVisible"_s;
const QString analysisBlock = u"blockAnalysisVisible"_s;
const QString filtersBlock = u"blockFiltersVisible"_s;
const QString groupsBlock = u"blockGroupsVisible"_s;
const QString equityBlock = u"blockEquityVisible"_s;
const QString nextCardBlock = u"blockNextCardVisible"_s;
const QString deadBlock = u"blockDeadVisible"_s;
const QString notesBlock = u"blockNotesVisible"_s;

// These are the keys in the order of Blocks::all(), which is also the fallback order. The list has
// to stand below the key constants, since globals in one source file are initialized from top to
// bottom.
const QStringList tableOrder{boardBlock,  handBlock,     analysisBlock, filtersBlock, groupsBlock,
                             equityBlock, nextCardBlock, deadBlock,     notesBlock};

// Reduces entries to their keys, so that an order can be compared without repeating titles and
// defaults.
QStringList blockKeys(const std::array<Blocks::Entry, Blocks::count>& entries)
{
    QStringList keys;
    for (const Blocks::Entry& entry : entries)
        keys << entry.key;
    return keys;
}

} // namespace

TEST(WorkspaceBlocks, TheTableHoldsEachBlocksDefaults)
{
    // The rows are written out in full instead of being derived from the table, so any change to a
    // key, title, default or digit has to be made here too.
    const std::vector<Blocks::Entry> expected{
        {boardBlock, u"Board"_s, true, '1', false},
        {handBlock, u"Hand"_s, true, '8', false},
        {analysisBlock, u"Analysis"_s, true, '2', false},
        {filtersBlock, u"Filters"_s, true, '3', true},
        {groupsBlock, u"Range Adjustments"_s, true, '7', true},
        {equityBlock, u"Equity"_s, true, '4', false},
        {nextCardBlock, u"Next Card"_s, true, '9', false},
        {deadBlock, u"Dead Cards"_s, false, '5', false},
        {notesBlock, u"Notes"_s, true, '6', false},
    };
    EXPECT_EQ(std::vector<Blocks::Entry>(Blocks::all().begin(), Blocks::all().end()), expected);
    // The second order is neither the table's nor that of the digits: Hand stands second with
    // digit 8, and Range Adjustments with 7 comes after Notes with 6.
    EXPECT_EQ(blockKeys(Blocks::ordered()),
              (QStringList{boardBlock, handBlock, analysisBlock, filtersBlock, equityBlock, deadBlock, notesBlock,
                           groupsBlock, nextCardBlock}));

    // The lookup gives a pointer into the table itself, not to a copy, and compares keys exactly:
    // a folded key or another letter case finds nothing.
    EXPECT_EQ(Blocks::entry(notesBlock), &Blocks::all()[8]);
    EXPECT_EQ(Blocks::entry(u"blockNotesFolded"_s), nullptr);
    EXPECT_EQ(Blocks::entry(u"blocknotesvisible"_s), nullptr);
}

// A trailing "Visible" is exchanged for "Folded"; a key without that ending gets "Folded"
// appended.
TEST(WorkspaceBlocks, FoldedKeysAndShortcuts)
{
    EXPECT_EQ(Blocks::foldedKey(boardBlock), u"blockBoardFolded"_s);
    EXPECT_EQ(Blocks::foldedKey(u"blockCustom"_s), u"blockCustomFolded"_s);
    EXPECT_EQ(Blocks::foldedKey(u"Visible"_s), u"Folded"_s);

    EXPECT_EQ(Blocks::shortcutHint(), u"Ctrl+1\u20139"_s);
    // The shortcut comes from the block's own digit, not from its place: Dead Cards is eighth in
    // the table but answers to Ctrl+5.
    EXPECT_EQ(displayText(Blocks::keyboardShortcut(*Blocks::entry(deadBlock))), u"Ctrl+5"_s);
    EXPECT_EQ(keySequence(Blocks::keyboardShortcut(*Blocks::entry(handBlock))), QKeySequence(u"Ctrl+8"_s));
}

// Unknown and empty pieces are skipped. In the last case the leading space makes the Notes key
// unknown, so Notes falls back to the end in table order.
TEST(WorkspaceBlocks, StoredOrderComesFirstThenTheMissingBlocksInTableOrder)
{
    struct Case {
        QString stored;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {u""_s, tableOrder},
        {u",,"_s, tableOrder},
        {notesBlock + u",nope,,"_s + equityBlock,
         {notesBlock, equityBlock, boardBlock, handBlock, analysisBlock, filtersBlock, groupsBlock, nextCardBlock,
          deadBlock}},
        // Pieces are not trimmed, and a repeated key keeps its first place.
        {u" "_s + notesBlock + u","_s + deadBlock + u","_s + handBlock + u","_s + deadBlock,
         {deadBlock, handBlock, boardBlock, analysisBlock, filtersBlock, groupsBlock, equityBlock, nextCardBlock,
          notesBlock}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        EXPECT_EQ(Blocks::orderedKeys(c.stored), c.expected);
        // The movable list is the same order without the Board, which cannot be moved.
        QStringList movable = c.expected;
        movable.removeAll(boardBlock);
        EXPECT_EQ(Blocks::movableKeys(c.stored), movable);
    }
}

// Written by hand into the settings file, the keys joined with commas are no quoted text; they
// still order the blocks.
TEST(WorkspaceBlocks, AnOrderWrittenByHandWithCommasOrdersTheBlocks)
{
    PreferencesFile file;
    // QSettings reads an unquoted value with commas as a list and drops the space after a comma.
    // Equity still lands second, although orderedKeys() itself does not trim.
    file.write("blockOrder=blockNotesVisible, blockEquityVisible,blockHandVisible\n");
    const auto prefs = file.open();
    EXPECT_EQ(Blocks::orderedKeys(prefs->string(Blocks::orderKey).value_or(QString())),
              (QStringList{notesBlock, equityBlock, handBlock, boardBlock, analysisBlock, filtersBlock, groupsBlock,
                           nextCardBlock, deadBlock}));
}

// A move refills the places that the moved keys held, in their new order, and leaves the other
// places alone. The result is the full order as one string, ready to be stored.
TEST(WorkspaceBlocks, AMoveRewritesOnlyTheMovedPlaces)
{
    // Notes up one place among the movable blocks.
    const QStringList moved{handBlock,   analysisBlock, filtersBlock, groupsBlock,
                            equityBlock, nextCardBlock, notesBlock,   deadBlock};
    EXPECT_EQ(Blocks::reorderedString(moved, u""_s),
              QStringList({boardBlock, handBlock, analysisBlock, filtersBlock, groupsBlock, equityBlock, nextCardBlock,
                           notesBlock, deadBlock})
                  .join(u','));

    // The Board keeps its place wherever the stored text put it.
    const QString stored = QStringList({handBlock, boardBlock, notesBlock}).join(u',');
    // The stored text expands to Hand, Board, Notes and the rest. Hand and Notes hold the first
    // and third place, so swapping them leaves the Board second, and the blocks not named in the
    // move follow unchanged.
    EXPECT_EQ(Blocks::reorderedString({notesBlock, handBlock}, stored),
              QStringList({notesBlock, boardBlock, handBlock, analysisBlock, filtersBlock, groupsBlock, equityBlock,
                           nextCardBlock, deadBlock})
                  .join(u','));
}

// Each value set first differs from its default or is one that must disappear, so a reset that did
// nothing would fail.
TEST(WorkspaceBlocks, ResetLayoutStoresTheDefaults)
{
    PreferencesFile file;
    auto prefs = file.open();
    prefs->setBoolean(deadBlock, true);
    prefs->setBoolean(boardBlock, false);
    prefs->setBoolean(u"blockFiltersFolded"_s, false);
    prefs->setBoolean(u"blockNotesFolded"_s, true);
    prefs->setString(Blocks::orderKey, notesBlock);
    prefs->setString(u"unrelated"_s, u"kept"_s);

    Blocks::resetLayout(*prefs);

    for (const Blocks::Entry& entry : Blocks::all()) {
        SCOPED_TRACE(entry.key.toStdString());
        EXPECT_EQ(prefs->boolean(entry.key), entry.defaultVisible);
        // Fold states and the order are removed rather than written, so an absent key stands for
        // the default. Keys outside the layout are left alone.
        EXPECT_FALSE(prefs->contains(Blocks::foldedKey(entry.key)));
    }
    EXPECT_FALSE(prefs->contains(Blocks::orderKey));
    EXPECT_EQ(prefs->string(u"unrelated"_s), u"kept"_s);
}
