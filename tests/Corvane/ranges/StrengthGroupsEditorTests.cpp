/*
 * Drives the editor for strength groups against a real preferences store and checks both its
 * working state and the text it stores. Opening reads the stored state into a working copy; typed
 * drafts, brush strokes and group changes alter that copy, and commitPresetName or deletePreset
 * writes to the store. Typed ranges and strokes share one undo history, owned by the brush, whose
 * steps address groups by index. Many tests therefore compare the stored text before and after a
 * call, to tell a change in the window from a saved one.
 */
#include "Corvane/platform/Preferences.h"
#include "Corvane/ranges/StrengthGroupsEditor.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QUndoStack>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace corvane;
using namespace preferencestest;
using namespace Qt::StringLiterals;

namespace {

using Bucket = StrengthGroupsState::Bucket;
using Preset = StrengthGroupsState::Preset;
using Source = StrengthGroupsEditor::Source;
using Target = StrengthGroupsBrush::Target;

// Row times 13 plus column: kings sit at row 1, column 1, so 14.
constexpr int acesCell = 0;
constexpr int aksCell = 1;
constexpr int kingsCell = 14;

const QString mine = u"Mine"_s;

// The user's preset "Mine" is active; "Other" is a second preset of theirs.
StrengthGroupsState mineDocument()
{
    // The live buckets equal those saved under "Mine", as an active preset requires here. "QQ+,
    // AKs" is deliberately a short spelling, which the editor writes out as AA,KK,QQ,AKs on
    // opening. The hidden type is there so that tests can see a save or delete carry over settings
    // the editor does not touch.
    StrengthGroupsState state;
    state.buckets = {{u"Top"_s, u"QQ+, AKs"_s}, {u"Next"_s, u"JJ"_s}, {u"Low"_s, u"22"_s}};
    state.remainderName = u"Rest"_s;
    state.activePreset = mine;
    state.userPresets = {{mine, state.buckets, u"Rest"_s}, {u"Other"_s, {{u"Only"_s, u"AA"_s}}, u"Trash"_s}};
    state.typeVisibility = {{u"Aces"_s, false}};
    return state;
}

class StrengthGroupsEditorTest : public ::testing::Test {
protected:
    void store(const StrengthGroupsState& state) { state.save(*prefs); }
    std::optional<QString> storedText() const { return prefs->string(StrengthGroupsState::storageKey); }
    // Both value() calls throw when nothing is stored or the text cannot be read, so a test fails
    // here rather than compare against an empty state.
    StrengthGroupsState stored() const { return StrengthGroupsState::read(storedText().value()).state.value(); }
    std::unique_ptr<StrengthGroupsEditor> open() { return std::make_unique<StrengthGroupsEditor>(*prefs); }
    std::unique_ptr<StrengthGroupsEditor> openMine()
    {
        store(mineDocument());
        return open();
    }
    // Counts the steps on the stack, undone ones included; canUndo is what tells whether one is
    // left to undo.
    int steps(StrengthGroupsEditor& editor) const { return editor.undoManager().stack()->count(); }

    PreferencesFile file;
    // Built from file, so file must stay declared above it: members are initialized in declaration
    // order.
    std::unique_ptr<Preferences> prefs = file.open();
    LogCapture log;
};

// With nothing stored by the test, the default built-in preset is active. The editor offers a copy
// under a new name, dropping "(default)" from it, and offers no deletion. Saving adds that copy as
// the first user preset and makes it active.
TEST_F(StrengthGroupsEditorTest, ABuiltInPresetOpensAsACopyThatSavingStoresAsTheUsers)
{
    const auto editor = open();
    EXPECT_EQ(editor->source(), (Source{Source::Kind::corvane, u"Corvane 5-tier (default)"_s}));
    EXPECT_EQ(editor->presetName(), u"Corvane 5-tier copy"_s);
    // Each hand stays only in the first group that lists it.
    EXPECT_EQ(editor->state().buckets[1].range, u"TT,99,AQs,AJs,ATs,KQs,KJs,QJs,JTs,AQo"_s);
    EXPECT_EQ(editor->deleteText(), std::nullopt);

    ASSERT_TRUE(editor->commitPresetName());
    const StrengthGroupsState saved = stored();
    ASSERT_EQ(saved.userPresets.size(), 1u);
    EXPECT_EQ(saved.userPresets[0], (Preset{u"Corvane 5-tier copy"_s, editor->state().buckets, u"Trash"_s}));
    EXPECT_EQ(saved.activePreset, u"Corvane 5-tier copy"_s);
    EXPECT_EQ(saved.buckets, editor->state().buckets);
}

// The default's copy would be "Corvane 5-tier copy", but a user preset has that name in other
// capitals, so the number 2 is added.
TEST_F(StrengthGroupsEditorTest, TheCopyNameSkipsANameTakenInAnyCase)
{
    StrengthGroupsState state = mineDocument();
    state.activePreset = u"Corvane 5-tier (default)"_s;
    state.userPresets.push_back({u"corvane 5-tier COPY"_s, {}, u"Trash"_s});
    store(state);
    EXPECT_EQ(open()->presetName(), u"Corvane 5-tier copy 2"_s);
}

// Without an active preset the buckets belong to no name, so the editor proposes "Custom"; the
// stored "custom" pushes it to "Custom 2". Opening leaves the store alone, and saving appends a
// fourth preset after Mine, Other and custom.
TEST_F(StrengthGroupsEditorTest, LooseBucketsAreEditedAsANewPresetOfTheUsersWithoutWritingIt)
{
    StrengthGroupsState state = mineDocument();
    state.activePreset.reset();
    state.userPresets.push_back({u"custom"_s, {}, u"Trash"_s});
    store(state);
    const QString before = storedText().value();

    const auto editor = open();
    EXPECT_EQ(editor->source(), (Source{Source::Kind::yours, u"Custom 2"_s}));
    EXPECT_EQ(editor->presetName(), u"Custom 2"_s);
    EXPECT_EQ(storedText(), before);

    ASSERT_TRUE(editor->commitPresetName());
    EXPECT_EQ(stored().userPresets.back().name, u"Custom 2"_s);
    EXPECT_EQ(stored().userPresets.size(), 4u);
}

TEST_F(StrengthGroupsEditorTest, SavingAUserPresetChecksTheNameAndReplacesThePresetInPlace)
{
    struct Case {
        QString name;
        std::optional<QString> problem;
    };
    // A preset may keep its own name in other capitals, so "MINE" passes, while "other" collides
    // with another user preset. Built-in names are reserved too, and "CORVANE 5-tier" is refused
    // even without the "(default)" ending. Names are trimmed before the check, so blanks alone
    // count as no name.
    const Case cases[] = {
        {u"MINE"_s, std::nullopt},
        {u"  Fresh \n"_s, std::nullopt},
        {u"other"_s, u"That name is taken."_s},
        {u"classic 3-TIER"_s, u"That name is taken."_s},
        {u"CORVANE 5-tier"_s, u"That name is taken."_s},
        {u""_s, u"Enter a name."_s},
        {u" \t\n"_s, u"Enter a name."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const auto editor = openMine();
        const QString before = storedText().value();
        editor->setPresetName(c.name);
        EXPECT_EQ(editor->commitPresetName(), !c.problem);
        EXPECT_EQ(editor->nameError(), c.problem);
        if (c.problem) {
            EXPECT_EQ(storedText(), before);
            continue;
        }
        const StrengthGroupsState saved = stored();
        const QString trimmed = c.name.trimmed();
        // The count stays at 2 and Other stays second: a rename replaces the entry at its old
        // position instead of adding one.
        ASSERT_EQ(saved.userPresets.size(), 2u);
        EXPECT_EQ(saved.userPresets[0].name, trimmed);
        EXPECT_EQ(saved.userPresets[1].name, u"Other"_s);
        EXPECT_EQ(saved.activePreset, trimmed);
        EXPECT_EQ(saved.typeVisibility, mineDocument().typeVisibility);
    }
}

TEST_F(StrengthGroupsEditorTest, TypingANameClearsItsError)
{
    const auto editor = openMine();
    editor->setPresetName(u"Other"_s);
    EXPECT_FALSE(editor->commitPresetName());
    ASSERT_TRUE(editor->nameError());
    int errorChanges = 0;
    // Connected after the failed save, so the count covers the clearing alone. Setting the very
    // same name again is enough to clear the error.
    QObject::connect(editor.get(), &StrengthGroupsEditor::nameErrorChanged, [&errorChanges] { ++errorChanges; });
    editor->setPresetName(u"Other"_s);
    EXPECT_EQ(editor->nameError(), std::nullopt);
    EXPECT_EQ(errorChanges, 1);
}

// Committing parses the draft, gives its hands to group 1 and takes them from the others, so AKs
// leaves group 0. The buckets then no longer match "Mine", which is why the active preset is
// cleared; undo brings back both the texts and the preset.
TEST_F(StrengthGroupsEditorTest, ACommittedTextLeavesOtherGroupsAndIsOnePaintGroupsStep)
{
    const auto editor = openMine();
    EXPECT_EQ(editor->state().buckets[0].range, u"AA,KK,QQ,AKs"_s);
    editor->setDraft(u"  AKs \n"_s, 1);
    editor->commitRange(1);
    EXPECT_EQ(editor->state().buckets[0].range, u"AA,KK,QQ"_s);
    EXPECT_EQ(editor->state().buckets[1].range, u"AKs"_s);
    EXPECT_EQ(editor->state().activePreset, std::nullopt);
    EXPECT_TRUE(editor->rangeDrafts().empty());
    ASSERT_EQ(steps(*editor), 1);
    EXPECT_EQ(editor->undoManager().undoActionName(), u"Paint Groups"_s);

    editor->undoManager().undo();
    EXPECT_EQ(editor->state().buckets[0].range, u"AA,KK,QQ,AKs"_s);
    EXPECT_EQ(editor->state().buckets[1].range, u"JJ"_s);
    EXPECT_EQ(editor->state().activePreset, mine);
    editor->undoManager().redo();
    EXPECT_EQ(editor->state().buckets[1].range, u"AKs"_s);
    EXPECT_EQ(editor->state().activePreset, std::nullopt);
}

// Committing 22 in group 1 empties group 2 in the document, but rangeText prefers the draft still
// open there. Only the committed group's draft is dropped.
TEST_F(StrengthGroupsEditorTest, AGroupThatLosesHandsKeepsTheTextTypedThere)
{
    const auto editor = openMine();
    editor->setDraft(u"22, 33"_s, 2);
    editor->setDraft(u"22"_s, 1);
    editor->commitRange(1);
    EXPECT_EQ(editor->state().buckets[2].range, QString());
    EXPECT_EQ(editor->rangeText(2), u"22, 33"_s);
    EXPECT_EQ(editor->rangeDrafts().size(), 1u);
}

TEST_F(StrengthGroupsEditorTest, AnUnreadableTokenRefusesTheCommitAndKeepsTheTypedText)
{
    struct Case {
        QString typed;
        QString token;
    };
    // The first unreadable token is the one named: XYZ, not QQQ. Text made of commas alone is an
    // error reported as "(empty)", unlike a blank text, which empties the group.
    for (const Case& c : {Case{u"XYZ"_s, u"XYZ"_s}, Case{u"AA, XYZ, QQQ"_s, u"XYZ"_s}, Case{u" , ,"_s, u"(empty)"_s}}) {
        SCOPED_TRACE(c.typed.toStdString());
        const auto editor = openMine();
        const StrengthGroupsState before = editor->state();
        editor->setDraft(c.typed, 1);
        editor->commitRange(1);
        EXPECT_EQ(editor->state(), before);
        EXPECT_EQ(editor->rangeText(1), c.typed);
        EXPECT_EQ(editor->rangeError(1),
                  u"Corvane can\u2019t read \u201C"_s + c.token + u"\u201D. The group keeps its hands."_s);
        // Group 1 is not the brush's pick, so its fields stay open on account of the refused text.
        EXPECT_TRUE(editor->rows()[1].showsFields);
        EXPECT_FALSE(editor->undoManager().canUndo());

        const QString storedBefore = storedText().value();
        // A refused range also blocks saving the preset. The name itself is fine, so nameError
        // stays empty and the reason is found on the group.
        EXPECT_FALSE(editor->commitPresetName());
        EXPECT_EQ(editor->nameError(), std::nullopt);
        EXPECT_EQ(storedText(), storedBefore);

        editor->setDraft(u"KK"_s, 1);
        EXPECT_EQ(editor->rangeError(1), std::nullopt);
    }
}

// Blank text is a valid range with no hands, so the commit succeeds and can be undone like any
// other.
TEST_F(StrengthGroupsEditorTest, ABlankTextEmptiesTheGroup)
{
    const auto editor = openMine();
    editor->setDraft(u" \n"_s, 1);
    editor->commitRange(1);
    EXPECT_EQ(editor->state().buckets[1].range, QString());
    EXPECT_EQ(editor->rangeError(1), std::nullopt);
    EXPECT_EQ(steps(*editor), 1);
}

// A new group becomes the brush's pick and takes the name focus. An eighth group, deletion of the
// last one and an index past the end are all ignored.
TEST_F(StrengthGroupsEditorTest, GroupsNumberOneToSeven)
{
    const auto editor = openMine();
    editor->addGroup();
    EXPECT_EQ(editor->state().buckets[3], (Bucket{u"Group 4"_s, QString()}));
    EXPECT_EQ(editor->brushPick(), Target::group(3));
    EXPECT_EQ(editor->focusedName(), 3);
    while (editor->state().buckets.size() < 7)
        editor->addGroup();
    editor->addGroup();
    EXPECT_EQ(editor->state().buckets.size(), 7u);
    EXPECT_EQ(editor->state().buckets[6].name, u"Group 7"_s);

    while (editor->state().buckets.size() > 1)
        editor->deleteGroup(0);
    editor->deleteGroup(0);
    EXPECT_EQ(editor->state().buckets.size(), 1u);
    editor->deleteGroup(5);
    EXPECT_EQ(editor->state().buckets.size(), 1u);
}

TEST_F(StrengthGroupsEditorTest, DeletingAGroupMovesThePickAndDropsTheEdits)
{
    struct Case {
        Target pick;
        int deleted;
        Target expected;
    };
    // A pick after the deleted group shifts down, 3 to 2; a pick on it moves to the group before,
    // 1 to 0, or stays at 0 when it was first. A pick that names no group, such as 9, falls back
    // to group 0, and the remainder is unaffected.
    const Case cases[] = {
        {Target::group(0), 0, Target::group(0)}, {Target::group(1), 1, Target::group(0)},
        {Target::group(3), 1, Target::group(2)}, {Target::group(1), 3, Target::group(1)},
        {Target::group(9), 0, Target::group(0)}, {Target::remainder(), 0, Target::remainder()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pick.index << " " << c.deleted);
        const auto editor = openMine();
        editor->addGroup();
        editor->setBrushPick(c.pick);
        editor->setDraft(u"AA"_s, 2);
        // Makes an undo step that the deletion must discard: steps and drafts are keyed by group
        // index, and after a deletion those indices would point at other groups.
        editor->commitRange(2);
        editor->setDraft(u"KK"_s, 0);
        editor->deleteGroup(c.deleted);
        EXPECT_EQ(editor->state().buckets.size(), 3u);
        EXPECT_EQ(editor->brushPick(), c.expected);
        EXPECT_TRUE(editor->rangeDrafts().empty());
        EXPECT_EQ(editor->focusedName(), std::nullopt);
        EXPECT_FALSE(editor->undoManager().canUndo());
    }
}

TEST_F(StrengthGroupsEditorTest, MovingAGroupTakesThePickAlong)
{
    struct Case {
        Target pick;
        int from;
        int to;
        Target expected;
    };
    // The second number is the final position. Moving 0 to 2 shifts groups 1 and 2 down by one, so
    // a pick on 1 becomes 0 and one on 0 becomes 2, while 3 lies outside the span and stays.
    // Moving 2 to 0 shifts the others up.
    const Case cases[] = {
        {Target::group(1), 0, 2, Target::group(0)}, {Target::group(0), 0, 2, Target::group(2)},
        {Target::group(3), 0, 2, Target::group(3)}, {Target::group(0), 2, 0, Target::group(1)},
        {Target::group(2), 2, 0, Target::group(0)}, {Target::remainder(), 0, 3, Target::remainder()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pick.index << " " << c.from << "->" << c.to);
        const auto editor = openMine();
        editor->addGroup();
        editor->setBrushPick(c.pick);
        editor->moveGroup(c.from, c.to);
        EXPECT_EQ(editor->brushPick(), c.expected);
    }
    const auto editor = openMine();
    editor->moveGroup(0, 2);
    EXPECT_EQ(editor->state().buckets[0].name, u"Next"_s);
    EXPECT_EQ(editor->state().buckets[1].name, u"Low"_s);
    EXPECT_EQ(editor->state().buckets[2].name, u"Top"_s);
    editor->moveGroup(2, 0);
    EXPECT_EQ(editor->state().buckets[0].name, u"Top"_s);
    const StrengthGroupsState before = editor->state();
    editor->moveGroup(1, 1);
    // With three groups, 3 is past the last position, so the move is refused rather than cut back
    // to the end.
    editor->moveGroup(1, 3);
    EXPECT_EQ(editor->state(), before);
}

// Unlike a change of hands, a new name keeps the preset active and adds no undo step. Index 3
// names no group and is ignored.
TEST_F(StrengthGroupsEditorTest, RenamingChangesTheNameAlone)
{
    const auto editor = openMine();
    editor->renameGroup(1, u"Second"_s);
    editor->renameGroup(3, u"Nobody"_s);
    EXPECT_EQ(editor->state().buckets[1].name, u"Second"_s);
    EXPECT_EQ(editor->state().activePreset, mine);
    EXPECT_FALSE(editor->undoManager().canUndo());
}

TEST_F(StrengthGroupsEditorTest, AStrokeFromACellWhollyInThePickedGroupErases)
{
    const auto editor = openMine();
    int starts = 0;
    QObject::connect(editor.get(), &StrengthGroupsEditor::strokeWillBegin, [&starts] { ++starts; });
    // strokeBegan is called for each cell of the drag; the first call opens the stroke and the
    // rest extend it, hence one strokeWillBegin. Group 0 is picked by default and holds all of AA,
    // so the whole stroke erases, leaving QQ.
    editor->strokeBegan(acesCell, false);
    editor->strokeBegan(kingsCell, false);
    editor->strokeBegan(aksCell, false);
    EXPECT_EQ(starts, 1);
    // The rows show the stroke while it runs; the document waits for its end.
    EXPECT_EQ(editor->rangeText(0), u"QQ"_s);
    EXPECT_EQ(editor->rows()[0].range, u"QQ"_s);
    EXPECT_EQ(editor->state().buckets[0].range, u"AA,KK,QQ,AKs"_s);

    editor->strokeEnded();
    EXPECT_EQ(editor->state().buckets[0].range, u"QQ"_s);
    EXPECT_TRUE(editor->rangeDrafts().empty());
    EXPECT_EQ(editor->state().activePreset, std::nullopt);
    ASSERT_EQ(steps(*editor), 1);
    EXPECT_EQ(editor->undoManager().undoActionName(), u"Paint Groups"_s);

    editor->undoManager().undo();
    EXPECT_EQ(editor->state().buckets[0].range, u"AA,KK,QQ,AKs"_s);
    EXPECT_EQ(editor->state().activePreset, mine);
}

// Group 1 lacks aces, so the stroke paints: AA moves there from group 0. Cell 169 is skipped
// without ending the stroke.
TEST_F(StrengthGroupsEditorTest, AStrokeFromAnyOtherCellPaints)
{
    const auto editor = openMine();
    editor->setBrushPick(Target::group(1));
    editor->strokeBegan(acesCell, false);
    editor->strokeBegan(169, false);
    editor->strokeEnded();
    EXPECT_EQ(editor->state().buckets[0].range, u"KK,QQ,AKs"_s);
    EXPECT_EQ(editor->state().buckets[1].range, u"AA,JJ"_s);
    EXPECT_EQ(steps(*editor), 1);
}

TEST_F(StrengthGroupsEditorTest, TheRemainderBrushTakesCellsOutOfEveryGroup)
{
    const auto editor = openMine();
    editor->setBrushPick(Target::remainder());
    editor->strokeBegan(aksCell, false);
    editor->strokeEnded();
    EXPECT_EQ(editor->state().buckets[0].range, u"AA,KK,QQ"_s);
    EXPECT_TRUE(editor->rows().back().isBrush);
    EXPECT_TRUE(editor->rows().back().showsFields);
}

// An invalid first cell does not open a stroke, and strokeEnded without one does nothing. Cell 27
// is KQo, which is in no group, so that stroke runs but changes no text and the preset stays
// active.
TEST_F(StrengthGroupsEditorTest, CellsOutsideTheGridAndStrokesThatChangeNothingLeaveNoTrace)
{
    const auto editor = openMine();
    editor->strokeBegan(-1, false);
    editor->strokeBegan(169, true);
    EXPECT_FALSE(editor->brush().isStroking());
    editor->strokeEnded();

    // Erasing from the remainder where no group holds the cell.
    editor->setBrushPick(Target::remainder());
    editor->strokeBegan(2 * 13 + 1, false);
    editor->strokeEnded();
    EXPECT_FALSE(editor->undoManager().canUndo());
    EXPECT_EQ(editor->state().activePreset, mine);
}

TEST_F(StrengthGroupsEditorTest, RowsShowCountsSharesAndTheBrush)
{
    const auto editor = open();
    editor->addGroup();
    // Left uncommitted on purpose: the row's text and count follow the draft. Shares are out of
    // 1326 combinations, so 40 give 3.0% and 1 gives 0.08%, shown as 0.1%. The default has four
    // groups, so the added one is index 4 and the remainder row is index 5.
    editor->setDraft(u"7h2c"_s, 4);
    const std::vector<StrengthGroupsEditor::Row> rows = editor->rows();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].combosLine, u"40 combos \u00B7 3.0%"_s);
    EXPECT_EQ(rows[4].name, u"Group 5"_s);
    EXPECT_EQ(rows[4].combosLine, u"1 combo \u00B7 0.1%"_s);
    EXPECT_EQ(rows[4].range, u"7h2c"_s);
    EXPECT_TRUE(rows[4].isBrush);
    EXPECT_TRUE(rows[4].showsFields);
    EXPECT_FALSE(rows[0].showsFields);
    EXPECT_EQ(rows[5].index, 5);
    EXPECT_TRUE(rows[5].isTrash);
    EXPECT_EQ(rows[5].range, u"every other hand"_s);
    EXPECT_FALSE(rows[5].isBrush);
    EXPECT_EQ(rows[0].swatch, (StrengthTone{0, 6}));
    EXPECT_EQ(rows[5].swatch, (StrengthTone{5, 6}));
}

TEST_F(StrengthGroupsEditorTest, DeletingTheActiveUserPresetMakesTheDefaultActive)
{
    const auto editor = openMine();
    EXPECT_EQ(editor->deleteText(), (StrengthGroupsEditor::DeleteQuestion{
                                        u"Delete \u201CMine\u201D?"_s,
                                        u"Corvane 5-tier takes its place, in Settings and in any spot that used it."_s,
                                        u"Delete"_s, u"Cancel"_s}));
    // With its active preset gone, the store takes both the name and the buckets of the first
    // built-in preset, so the two still match.
    editor->deletePreset();
    const StrengthGroupsState saved = stored();
    const Preset standard = StrengthGroupsState::builtInPresets().front();
    EXPECT_EQ(saved.activePreset, standard.name);
    EXPECT_EQ(saved.buckets, standard.buckets);
    ASSERT_EQ(saved.userPresets.size(), 1u);
    EXPECT_EQ(saved.userPresets[0].name, u"Other"_s);
    EXPECT_EQ(saved.typeVisibility, mineDocument().typeVisibility);
}

TEST_F(StrengthGroupsEditorTest, DeletingAnInactiveUserPresetLeavesTheActiveOne)
{
    const auto editor = openMine();
    // Settings made another preset active while the window was open.
    StrengthGroupsState changed = mineDocument();
    // The editor still has "Mine" open, so deletion has to look at the stored state, not at what
    // was active on opening. The buckets stay as stored here and are not refilled from a preset.
    changed.activePreset = u"Other"_s;
    store(changed);
    editor->deletePreset();
    const StrengthGroupsState saved = stored();
    EXPECT_EQ(saved.activePreset, u"Other"_s);
    EXPECT_EQ(saved.buckets, changed.buckets);
    ASSERT_EQ(saved.userPresets.size(), 1u);
}

TEST_F(StrengthGroupsEditorTest, ABuiltInPresetCannotBeDeleted)
{
    const auto editor = open();
    // Throws if no text is stored by this point, so the comparison below cannot pass on two
    // missing values.
    const QString before = storedText().value();
    editor->deletePreset();
    EXPECT_EQ(storedText(), before);
}

TEST_F(StrengthGroupsEditorTest, TheHistoryIsTheBrushsOwnWithFiftyLevels)
{
    const auto editor = openMine();
    // Compares addresses: range edits and strokes must land in the same history to be undone in
    // order.
    EXPECT_EQ(&editor->undoManager(), &editor->brush().undoManager());
    EXPECT_EQ(editor->undoManager().levels(), 50);
}

} // namespace
