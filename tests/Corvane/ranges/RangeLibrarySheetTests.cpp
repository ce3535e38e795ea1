/*
 * Tests the searchable list of saved and preset ranges, and the renaming, deleting and opening
 * done from it. The fixture puts a real library over a store in memory, and the sheet reads that
 * library and sends its actions to a callback that records them. Ranges enter through the main
 * context, and the library must read them again before the sheet lists them. Saves made by the
 * library can be told to fail, while those the fixture makes itself go straight to the context.
 * One test lays the Qt list model over the sheet to check its flattened entries and resets.
 */
#include "Corvane/platform/Preferences.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/ranges/RangeLibraryListModel.h"
#include "Corvane/ranges/RangeLibrarySheet.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvaneCore/preflop/RangeStore.h"
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/library/RangeConversions.h"
#include "CorvanePersistence/startup/StoreMessages.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "CorvanePersistence/store/StoreError.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <sqlite3.h>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using namespace preferencestest;
using namespace Qt::StringLiterals;

namespace {

using ListSection = RangeLibraryList::Section;

// Keeps the groups in list order, so a comparison checks which groups show and also their
// sequence.
std::vector<ListSection> sections(const RangeLibraryList& list)
{
    std::vector<ListSection> result;
    for (const auto& group : list.groups)
        result.push_back(group.section);
    return result;
}

// Flattens the groups in order, so the expected names below run through saved ranges, open raises
// and defense without a break between them.
std::vector<QString> rowNames(const RangeLibraryList& list)
{
    std::vector<QString> result;
    for (const auto& row : list.allRows())
        result.push_back(row.name);
    return result;
}

// A sheet over a library in memory with the built-in presets, recording what it opens.
class RangeLibrarySheetTest : public ::testing::Test {
protected:
    // The fetch goes straight through, but a save first looks at failSaves. The lambda reads the
    // counter at the time of the call, so a test can set it long after the library was built.
    RangeLibrary::StoreCalls calls()
    {
        return {
            [](ModelContext& context) { return context.fetch<RangeModel>(); },
            [this](ModelContext& context) {
                if (failSaves > 0) {
                    // Counted down before the throw, so a value of 1 fails one save and lets the
                    // next through. The throw comes before context.save(), which leaves the change
                    // pending in the context for the library to take back.
                    --failSaves;
                    throw StoreError(SQLITE_FULL, "database or disk is full");
                }
                context.save();
            },
        };
    }

    // Inserts a record with chosen tags and dates by going round the library's own save. It
    // returns the very object held by the main context, so a test can watch a rename arrive on it
    // or change it behind the library's back.
    std::shared_ptr<RangeModel> add(const char* name, RangeModel::ComboWeights weights,
                                    std::vector<std::string> tags = {})
    {
        // Each one a minute newer, so it comes first.
        const StoreDate made = std::chrono::sys_days{std::chrono::year{2024} / 1 / 1} + std::chrono::minutes{++added};
        auto range = std::make_shared<RangeModel>(Uuid::random(), name, std::move(tags), std::move(weights),
                                                  std::nullopt, "", made, made, 1);
        // The order matters: the record is inserted and saved first, and only the reload makes the
        // library list it. These saves don't pass through calls(), so they never use up a failure
        // set in failSaves.
        container->mainContext().insert(range);
        container->mainContext().save();
        library.reloadSavedRanges();
        return range;
    }

    LogCapture log;
    // Declaration order is construction order here. The library keeps to the container, the
    // preferences and the legacy values declared above it, and the sheet needs the library, so
    // moving one of them below its user would hand out a reference to an object not yet built.
    std::unique_ptr<ModelContainer> container = PersistenceController::container(true);
    PreferencesFile preferencesFile;
    std::unique_ptr<Preferences> defaults = preferencesFile.open();
    MemoryKeyValueStore legacy;
    int failSaves = 0;
    int added = 0;
    RangeLibrary library{*container, calls(), *defaults, legacy};
    std::vector<QuickSwitcherAction> performed;
    // The callback appends to performed, which is declared before the sheet and so outlives it.
    RangeLibrarySheet sheet{library, RangeStore::openRaises(), RangeStore::defenseRanges(),
                            [this](const QuickSwitcherAction& action) { performed.push_back(action); }};
};

TEST_F(RangeLibrarySheetTest, AnEmptyLibraryShowsItsLineThenThePresets)
{
    const RangeLibraryList list = sheet.list();
    EXPECT_EQ(sections(list),
              (std::vector<ListSection>{ListSection::yours, ListSection::openRaises, ListSection::defense}));
    // Without a query the group of saved ranges stays in the list even when it has no rows, and
    // carries a line of text in their place. The preset groups have rows and so no line.
    EXPECT_TRUE(list.groups[0].rows.empty());
    EXPECT_EQ(list.groups[0].line, u"Ranges you save show here. Save one from a spot's Ranges menu."_s);
    EXPECT_FALSE(list.groups[1].line);
    EXPECT_FALSE(list.noMatchLine);
    EXPECT_EQ(rowNames(list), (std::vector<QString>{u"BTN Open"_s, u"CO Open"_s, u"MP Open"_s, u"UTG Open"_s,
                                                    u"BB Defend vs BTN"_s, u"BTN vs CO 3-Bet Call"_s}));
    // A query of blanks and tabs is no query.
    sheet.setQuery(u" \t "_s);
    // The whole list is compared, so trimming the query must leave groups, lines and rows just as
    // they were, not only the names.
    EXPECT_EQ(sheet.list(), list);
}

// The share is dropped only with a blank before its tilde: "SB Open ~37.5%" loses the tail, "BTN
// Open~45%" keeps it. "3bet" is respelled in either case, but not inside the longer "4-3bets".
TEST_F(RangeLibrarySheetTest, PresetLabelsDropTheShareAndSpellThreeBet)
{
    struct Case {
        QString name;
        QString label;
    };
    const Case cases[] = {
        {u"BTN Open ~45%"_s, u"BTN Open"_s},     {u"SB Open ~37.5%"_s, u"SB Open"_s},
        {u"BTN Open~45%"_s, u"BTN Open~45%"_s},  {u"BTN vs CO 3bet Call"_s, u"BTN vs CO 3-Bet Call"_s},
        {u"3BET or fold"_s, u"3-Bet or fold"_s}, {u"4-3bets"_s, u"4-3bets"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RangeLibrarySheet::presetLabel(c.name), c.label) << c.name.toStdString();
}

// The search looks at the label on screen, not at the preset's stored name. "45" therefore finds
// nothing although a stored name ends in "~45%", and "3bet" fails where "3-bet" succeeds. Case is
// ignored, and blanks and tabs around the query are dropped.
TEST_F(RangeLibrarySheetTest, PresetsAreFoundByTheirLabel)
{
    struct Case {
        QString query;
        std::vector<QString> rows;
    };
    const Case cases[] = {
        {u"45"_s, {}},
        {u"btn"_s, {u"BTN Open"_s, u"BB Defend vs BTN"_s, u"BTN vs CO 3-Bet Call"_s}},
        {u"3-bet"_s, {u"BTN vs CO 3-Bet Call"_s}},
        {u"3bet"_s, {}},
        {u"  utg\t"_s, {u"UTG Open"_s}},
    };
    for (const Case& c : cases) {
        sheet.setQuery(c.query);
        EXPECT_EQ(rowNames(sheet.list()), c.rows) << c.query.toStdString();
    }
}

// The saved range is there so that the message covers both saved ranges and presets. With no match
// even the group of saved ranges goes, and the message quotes the query trimmed but in the case it
// was typed.
TEST_F(RangeLibrarySheetTest, AQueryThatFindsNothingSaysSo)
{
    add("BTN wide", {{"AsKs", 1}});
    sheet.setQuery(u"  Zebra 4bet "_s);
    const RangeLibraryList list = sheet.list();
    EXPECT_TRUE(list.groups.empty());
    EXPECT_EQ(list.noMatchLine, u"No ranges match \u201CZebra 4bet\u201D. Clear the search to see them all."_s);
}

// The tags of one range are joined with a blank before the search, so "a b" finds the range tagged
// "a" and "b". "b c" would need the tags of two ranges to run together, and finds nothing.
TEST_F(RangeLibrarySheetTest, SavedRangesAreFoundByNameOrByTheirTagsJoined)
{
    add("Wide", {{"AsKs", 1}}, {"a", "b"});
    add("Tight", {{"AsAh", 1}}, {"ca"});
    struct Case {
        QString query;
        std::vector<QString> rows;
    };
    const Case cases[] = {
        {u"a b"_s, {u"Wide"_s}},
        {u"TIG"_s, {u"Tight"_s}},
        {u"ca"_s, {u"Tight"_s}},
        {u"b c"_s, {}},
    };
    for (const Case& c : cases) {
        sheet.setQuery(c.query);
        const RangeLibraryList list = sheet.list();
        // Presets are left out of the comparison because they answer the same query: "ca" also
        // matches the "Call" in a defense preset's label.
        std::vector<QString> saved;
        for (const auto& row : list.allRows())
            if (row.item.kind == QuickSwitcherItem::Kind::range)
                saved.push_back(row.name);
        EXPECT_EQ(saved, c.rows) << c.query.toStdString();
        // With a query the group of yours shows only with rows, and without its line.
        if (!c.rows.empty()) {
            EXPECT_EQ(list.groups[0].section, ListSection::yours);
            EXPECT_FALSE(list.groups[0].line);
        }
    }
}

// A preset is spread over a grid, turned into single combos and saved as a range. Its row must
// then show the same count, share and cell weights as the preset's own row, although one starts
// from stored combos and the other from preset weights.
TEST_F(RangeLibrarySheetTest, RowsCountTheirCombosTheSameWayForSavedRangesAndPresets)
{
    const SavedRange preset = RangeStore::openRaises().front();
    HandRange grid;
    grid.applyWeights(preset.weights);
    const auto saved = add("Copy", RangeConversions::comboWeights(WeightedRange(grid)));
    const RangeLibraryList list = sheet.list();
    const auto& yours = list.groups[0].rows;
    ASSERT_EQ(yours.size(), 1u);
    EXPECT_EQ(yours[0].item, QuickSwitcherItem::range(saved->id()));
    EXPECT_EQ(yours[0].detail, list.groups[1].rows[0].detail);
    EXPECT_EQ(yours[0].weights, list.groups[1].rows[0].weights);

    // The unreadable key counts in the total but has no cell to go to. The total is 1 + 0.5 + 0.5
    // = 2, and 2 of 1326 combos is 0.15%, shown as 0.2%. Without that key the share would be 1.5
    // of 1326, shown as 0.1%.
    const auto odd = add("Odd", {{"AsKs", 1}, {"KsQs", 0.5}, {"nonsense", 0.5}});
    // The newest range comes first, so "Odd" now stands above "Copy".
    const auto row = sheet.list().groups[0].rows[0];
    ASSERT_EQ(row.item, QuickSwitcherItem::range(odd->id()));
    EXPECT_EQ(row.detail, u"2 combos \u00B7 0.2%"_s);
    double shown = 0;
    for (const auto& cells : row.weights)
        for (double weight : cells)
            shown += weight;
    // A suited cell averages over its four combos, so the two readable keys give 0.25 and 0.125,
    // and the cells sum to 0.375.
    EXPECT_DOUBLE_EQ(shown, 1.0 / 4 + 0.5 / 4);
}

TEST_F(RangeLibrarySheetTest, OpeningHandsTheMainWindowItsAction)
{
    const auto saved = add("Mine", {{"AsKs", 1}});
    const RangeLibraryList list = sheet.list();
    sheet.open(list.groups[0].rows[0].item);
    sheet.open(list.groups[1].rows[0].item);
    sheet.open(list.groups[2].rows[1].item);
    // An assertion that ends the test, because the lines below index into performed.
    ASSERT_EQ(performed.size(), 3u);
    EXPECT_EQ(performed[0], (QuickSwitcherAction{QuickSwitcherAction::Kind::loadRange, saved->id(), {}}));
    // The preset's own name, not its label.
    EXPECT_EQ(performed[1], (QuickSwitcherAction{QuickSwitcherAction::Kind::loadPreset, {}, u"BTN Open ~45%"_s}));
    EXPECT_EQ(performed[2].text, u"BTN vs CO 3bet Call"_s);

    // The sheet also turns items that its own list doesn't show into actions. The folder and the
    // spot share one id, so only the action's kind tells the two results apart.
    const Uuid folder = Uuid::random();
    sheet.open(QuickSwitcherItem::folder(folder));
    sheet.open(QuickSwitcherItem::handHistories(u"hero"_s));
    sheet.open(QuickSwitcherItem::spot(folder));
    EXPECT_EQ(performed[3], (QuickSwitcherAction{QuickSwitcherAction::Kind::showFolderOnHome, folder, {}}));
    EXPECT_EQ(performed[4], (QuickSwitcherAction{QuickSwitcherAction::Kind::searchHome, {}, u"hero"_s}));
    EXPECT_EQ(performed[5], (QuickSwitcherAction{QuickSwitcherAction::Kind::openSpot, folder, {}}));
}

TEST_F(RangeLibrarySheetTest, ARefusedNameKeepsTheRenameOpenUntilTheDraftChanges)
{
    add("BTN", {{"AsKs", 1}});
    const auto co = add("CO", {{"KsKh", 1}});
    const QuickSwitcherItem item = QuickSwitcherItem::range(co->id());

    // A rename can begin only on a saved range the library knows. A preset or an unknown id is
    // turned down and leaves the sheet idle.
    EXPECT_FALSE(sheet.beginRename(QuickSwitcherItem::preset(u"BTN Open ~45%"_s)));
    EXPECT_FALSE(sheet.beginRename(QuickSwitcherItem::range(Uuid::random())));
    EXPECT_TRUE(sheet.isIdle());
    ASSERT_TRUE(sheet.beginRename(item));
    EXPECT_EQ(sheet.renameDraft(), u"CO"_s);
    EXPECT_FALSE(sheet.isIdle());

    // "btn" collides with the saved "BTN" because names are compared without case. The refusal
    // leaves the same item under rename, so the user can go on typing.
    sheet.setRenameDraft(u"btn"_s);
    EXPECT_FALSE(sheet.commitRename());
    EXPECT_EQ(sheet.renameError(), u"That name is taken."_s);
    EXPECT_EQ(sheet.renaming(), item);
    // Setting the draft to the text it already has is no change, so the message must survive it.
    // Only the different text below clears it.
    sheet.setRenameDraft(u"btn"_s);
    EXPECT_EQ(sheet.renameError(), u"That name is taken."_s);
    sheet.setRenameDraft(u"btn2"_s);
    EXPECT_FALSE(sheet.renameError());

    sheet.setRenameDraft(u"   "_s);
    EXPECT_FALSE(sheet.commitRename());
    EXPECT_EQ(sheet.renameError(), u"Enter a name."_s);

    // The blanks around the name are trimmed before it is written, and the name lands on the
    // record the test already holds.
    sheet.setRenameDraft(u" Cutoff "_s);
    EXPECT_TRUE(sheet.commitRename());
    EXPECT_TRUE(sheet.isIdle());
    EXPECT_EQ(co->name(), "Cutoff");
}

// handleKey returns whether the sheet used the key. Escape is used only while a rename is open,
// and Return is left to others even then, without committing or closing the rename.
TEST_F(RangeLibrarySheetTest, EscapeEndsARenameAndKeepsTheDraft)
{
    const auto co = add("CO", {{"KsKh", 1}});
    EXPECT_FALSE(sheet.handleKey(Qt::Key_Escape));
    sheet.beginRename(QuickSwitcherItem::range(co->id()));
    sheet.setRenameDraft(u"Cut"_s);
    EXPECT_FALSE(sheet.handleKey(Qt::Key_Return));
    EXPECT_FALSE(sheet.isIdle());
    EXPECT_TRUE(sheet.handleKey(Qt::Key_Escape));
    EXPECT_TRUE(sheet.isIdle());
    EXPECT_EQ(sheet.renameDraft(), u"Cut"_s);
    EXPECT_EQ(co->name(), "CO");
    // Nothing under way: a commit finds nothing to rename.
    EXPECT_FALSE(sheet.commitRename());
}

// Unlike a refused name, a failed write closes the rename and sets no rename error. The message
// goes to the library's store error instead, and the record gets its old name back.
TEST_F(RangeLibrarySheetTest, AFailedRenameWriteEndsTheRenameAndReportsFailure)
{
    const auto co = add("CO", {{"KsKh", 1}});
    sheet.beginRename(QuickSwitcherItem::range(co->id()));
    sheet.setRenameDraft(u"Cutoff"_s);
    failSaves = 1;
    EXPECT_FALSE(sheet.commitRename());
    EXPECT_TRUE(sheet.isIdle());
    EXPECT_FALSE(sheet.renameError());
    EXPECT_EQ(co->name(), "CO");
    // Carries the same code and text as the error thrown in calls(), so the message built from it
    // can be compared in full.
    const SystemError full{SystemError::Domain::sqlite, SQLITE_FULL, "database or disk is full", std::nullopt};
    EXPECT_EQ(library.storeError(), QString::fromStdString(StoreMessages::rangeNotRenamed("Cutoff", full)));
}

TEST_F(RangeLibrarySheetTest, ConfirmingTheQuestionDeletesTheRange)
{
    const auto co = add("CO", {{"KsKh", 1}});
    sheet.setDeleting(co->id());
    sheet.setAsking(true);
    // The spy starts after the question is set up, so it counts only what confirmDelete causes.
    // Deleting changes the library and clears the sheet's state, yet the list may be announced
    // only once.
    QSignalSpy listChanges(&sheet, &RangeLibrarySheet::listChanged);
    sheet.confirmDelete();
    EXPECT_TRUE(library.savedRanges().empty());
    EXPECT_FALSE(sheet.asking());
    EXPECT_FALSE(sheet.deleting());
    EXPECT_EQ(listChanges.count(), 1);

    // A range that is gone meanwhile: nothing to delete, the question still goes.
    const auto mp = add("MP", {{"QsQh", 1}});
    sheet.setDeleting(Uuid::random());
    sheet.setAsking(true);
    sheet.confirmDelete();
    EXPECT_EQ(library.savedRanges().size(), 1u);
    EXPECT_FALSE(sheet.asking());
    EXPECT_EQ(sheet.model(QuickSwitcherItem::range(mp->id())), mp);
    // Only a range item leads to a record. A preset item yields none, even though its text equals
    // the name of a saved range.
    EXPECT_FALSE(sheet.model(QuickSwitcherItem::preset(u"MP"_s)));
}

TEST_F(RangeLibrarySheetTest, TheListModelFollowsTheSearchAndTheLibrary)
{
    using Kind = RangeLibraryListModel::Kind;
    // Reads the kind of each entry from the top, so one comparison fixes both the number of
    // entries and their places, which the indexes below depend on.
    const auto kinds = [](const RangeLibraryListModel& model) {
        std::vector<Kind> result;
        for (int index = 0; index < model.rowCount(); ++index)
            result.push_back(model.entry(index).kind);
        return result;
    };
    RangeLibraryListModel model(sheet);
    // Each group's header, then its card: the empty library's line, then the preset rows.
    EXPECT_EQ(kinds(model), (std::vector<Kind>{Kind::header, Kind::line, Kind::header, Kind::row, Kind::row, Kind::row,
                                               Kind::row, Kind::header, Kind::row, Kind::row}));
    EXPECT_EQ(model.data(model.index(0), Qt::DisplayRole).toString(), u"Your ranges"_s);
    EXPECT_EQ(model.data(model.index(1), Qt::DisplayRole).toString(), RangeLibrarySheet::emptyLibraryLine());
    EXPECT_EQ(model.data(model.index(2), Qt::DisplayRole).toString(), u"Corvane\u2019s \u00B7 Open Raises"_s);
    EXPECT_EQ(model.data(model.index(7), Qt::DisplayRole).toString(), u"Corvane\u2019s \u00B7 Defense"_s);
    EXPECT_EQ(model.data(model.index(3), Qt::DisplayRole).toString(), u"BTN Open"_s);
    EXPECT_EQ(model.data(model.index(3), RangeLibraryListModel::sectionRole).toInt(), int(ListSection::openRaises));
    const QString detail = model.data(model.index(3), RangeLibraryListModel::detailRole).toString();
    EXPECT_TRUE(detail.contains(u" combos \u00B7 "_s));
    // Entry 2 is a header, and a header has no range row behind it.
    EXPECT_FALSE(model.row(2));
    // Cards start at their line or first row and end at their last row.
    EXPECT_TRUE(model.entry(1).firstInCard && model.entry(1).lastInCard);
    // Entries 3 to 6 are the four open raises, so the card's first mark sits on 3 and its last on
    // 6. The line at entry 1 is a card alone and carries both.
    EXPECT_TRUE(model.entry(3).firstInCard && !model.entry(3).lastInCard);
    EXPECT_TRUE(model.entry(6).lastInCard && !model.entry(6).firstInCard);

    // Adding a range reloads the library, and that must reach the model through the sheet as one
    // reset.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    const auto mine = add("Mine", {{"AsKs", 1}});
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.entry(1).kind, Kind::row);
    ASSERT_TRUE(model.row(1));
    EXPECT_EQ(model.row(1)->name, u"Mine"_s);
    EXPECT_EQ(model.indexOf(QuickSwitcherItem::range(mine->id())), 1);
    // The new row takes the place of the line at entry 1, so the presets keep their positions. An
    // item is looked up by the preset's stored name, and the label "CO Open" finds nothing.
    EXPECT_EQ(model.indexOf(QuickSwitcherItem::preset(u"CO Open ~28%"_s)), 4);
    EXPECT_EQ(model.indexOf(QuickSwitcherItem::preset(u"CO Open"_s)), std::nullopt);
    EXPECT_EQ(model.data(model.index(1), RangeLibraryListModel::detailRole).toString(), u"1 combo \u00B7 0.1%"_s);

    // The message for an empty result isn't an entry of the model. It has to be read from the list
    // itself.
    sheet.setQuery(u"nothing here"_s);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(model.list().noMatchLine);
}

} // namespace

// The query is set once and not touched again, so a list kept from the first search would show up
// here as stale hands or a stale name.
TEST_F(RangeLibrarySheetTest, ARangeChangedInTheLibraryListsAsItIsNowUnderTheSameSearch)
{
    const auto range = add("Steal", {{"AsKs", 1}}, {"btn"});
    sheet.setQuery(u"st"_s);
    ASSERT_EQ(sheet.list().groups[0].rows[0].detail, u"1 combo \u00B7 0.1%"_s);

    // New hands, read again by the library: the row counts them.
    range->setComboWeights({{"AsKs", 1}, {"AhKh", 1}});
    container->mainContext().save();
    library.reloadSavedRanges();
    RangeLibraryList list = sheet.list();
    EXPECT_EQ(list.groups[0].rows[0].detail, u"2 combos \u00B7 0.2%"_s);

    // A new name, even one the library has not read again yet, shows at once.
    range->setName("Steal wide");
    list = sheet.list();
    EXPECT_EQ(list.groups[0].rows[0].name, u"Steal wide"_s);
    double shown = 0;
    for (const auto& cells : list.groups[0].rows[0].weights)
        for (double weight : cells)
            shown += weight;
    // Both hands are suited ace-kings and fall into one cell of four combos, which gives 2 / 4.
    EXPECT_DOUBLE_EQ(shown, 2.0 / 4);
}
