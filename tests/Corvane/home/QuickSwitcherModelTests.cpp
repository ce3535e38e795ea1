/*
 * Tests the quick switcher from the query text to the action a key press performs. The list tests
 * save spots, ranges and folders in a real library, run the Home search on a query and turn its
 * result into grouped rows. The runs tests cover the pure helpers that mark matches in a name,
 * word the hand history title and map an item to its action. The keys tests give the model a
 * canned list and recording callbacks, so they need no store. Saved data has to be followed by a
 * save, and for ranges by a library reload, before a read can be relied on to show it.
 */
#include "Corvane/home/QuickSwitcherModel.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/RangeModel.h"
#include "CorvanePersistence/library/SpotImportMeta.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

using QuickSwitcher::Row;
using SwitcherRun = QuickSwitcher::Run;
using QuickSwitcher::Section;
using SwitcherNames = std::vector<std::pair<Section, std::vector<QString>>>;

// Reduces a list to its sections and row names, so that one comparison checks the grouping and the
// order of both groups and rows.
SwitcherNames switcherNames(const QuickSwitcher::List& list)
{
    SwitcherNames names;
    for (const QuickSwitcher::Group& group : list.groups) {
        names.push_back({group.section, {}});
        for (const Row& row : group.rows)
            names.back().second.push_back(row.name);
    }
    return names;
}

// A library file with saved ranges beside its spots, read the way the main window reads a query:
// both scopes, newest change first, the built-in presets.
class QuickSwitcherListTest : public spotstoretest::SpotStoreTest {
protected:
    // Refreshes the store first, so that spots a test has just stored are found. The search result
    // then goes to the model's list function together with the ranges, the presets, the spot to
    // leave out and the fixed time that ages are measured from.
    QuickSwitcher::List read(const QString& query)
    {
        store->refresh();
        HomeSearch::Input input;
        input.query = query;
        const HomeSearch::Result result = HomeSearch::run(reads, ranges.searched(), input);
        return QuickSwitcherModel::list({result, &ranges, presets, excluded, now});
    }

    // Reloading after the save is what makes the library announce the new range. The ranges source
    // keeps grids and counts until then, so a test that changes a range itself has to repeat both
    // steps.
    std::shared_ptr<RangeModel> saveRange(const std::string& name, RangeModel::ComboWeights combos)
    {
        auto range = std::make_shared<RangeModel>(Uuid::random(), name, std::vector<std::string>{}, std::move(combos),
                                                  std::nullopt, "", now, now, 1);
        container->mainContext().insert(range);
        container->mainContext().save();
        library.reloadSavedRanges();
        return range;
    }

    // Saves the record but ties it to no spot: the caller sets it on a spot and saves again.
    std::shared_ptr<SpotImportMeta> importRecord()
    {
        auto record = std::make_shared<SpotImportMeta>("hands.txt", "h1", "Sunday", "cash", now, now);
        container->mainContext().insert(record);
        container->mainContext().save();
        return record;
    }

    // Returns the first row with this name, or null. The pointer leads into the list, so with a
    // temporary list, as in rowNamed(read(...), ...)->detail, it may be used only within that one
    // expression.
    const Row* rowNamed(const QuickSwitcher::List& list, const QString& name)
    {
        for (std::size_t index = 0; index < list.rowCount(); ++index)
            if (list.row(index)->name == name)
                return list.row(index);
        return nullptr;
    }

    // The members below are built in this order, and later ones take earlier ones by reference:
    // the library needs the preferences and the legacy store, and the ranges source needs the
    // library.
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults = file.open();
    MemoryKeyValueStore legacy;
    RangeLibrary library{*container, RangeLibrary::StoreCalls::live(), *defaults, legacy};
    QuickSwitcherRanges ranges{library};
    HomeSearch::StoreReads reads{*store};
    std::vector<SavedRange> presets = QuickSwitcher::builtInPresets();
    std::optional<Uuid> excluded;
    // Taken once per test, so that the offsets used when storing spots and the ages shown in rows
    // share one reference point.
    StoreDate now = std::chrono::system_clock::now();
};

} // namespace

TEST_F(QuickSwitcherListTest, ABlankQueryListsSixRecentSavedSpotsWithoutDraftsOrTheSpotInFront)
{
    const auto only = storedSpotAt("Only", now - std::chrono::hours(9));
    storedSpotAt("Draft", now, true);
    excluded = only->id();
    // One spot is a draft and the other is excluded, so nothing is left. Equality with an empty
    // list also means that a blank query gets no "no match" line.
    EXPECT_EQ(read(u""_s), QuickSwitcher::List{});

    // Spot 2 takes over the exclusion, which makes "Only" eligible again. Seven candidates remain,
    // Spots 1 and 3 to 7 and the nine-hour-old "Only", and the limit of six drops the oldest. Were
    // the limit applied before the exclusion, only five rows would show.
    for (int index = 1; index <= 7; ++index) {
        const auto spot = storedSpotAt("Spot " + std::to_string(index), now - std::chrono::hours(index));
        if (index == 2)
            excluded = spot->id();
    }
    // A query of nothing but whitespace has to behave like the empty one.
    for (const QString& query : {u""_s, u"  \t "_s}) {
        SCOPED_TRACE(query.toStdString());
        const QuickSwitcher::List list = read(query);
        EXPECT_EQ(switcherNames(list),
                  (SwitcherNames{{Section::recentSpots,
                                  {u"Spot 1"_s, u"Spot 3"_s, u"Spot 4"_s, u"Spot 5"_s, u"Spot 6"_s, u"Spot 7"_s}}}));
        EXPECT_EQ(list.noMatchLine, std::nullopt);
    }
}

TEST_F(QuickSwitcherListTest, ASearchGroupsSpotsRangesFoldersAndHandHistoriesEachOnlyWithRows)
{
    storedSpotAt("BTN open", now - std::chrono::minutes(5));
    const auto river = storedSpotAt("River", now - std::chrono::minutes(6));
    const auto full = store->createFolder("Opens", false);
    store->createFolder("Open later", false);
    river->setFolderID(full->id());
    container->mainContext().save();
    const auto wide = saveRange("Open wide", {{"AsKs", 1}, {"QhQd", 0.5}});

    // River lies in the folder "Opens" but is not listed, as a folder's name does not make its
    // spots match. The saved range comes before the presets, and "Opens" before "Open later",
    // which is not alphabetical order.
    QuickSwitcher::List list = read(u"open"_s);
    EXPECT_EQ(
        switcherNames(list),
        (SwitcherNames{{Section::spots, {u"BTN open"_s}},
                       {Section::ranges, {u"Open wide"_s, u"BTN Open"_s, u"CO Open"_s, u"MP Open"_s, u"UTG Open"_s}},
                       {Section::folders, {u"Opens"_s, u"Open later"_s}}}));
    EXPECT_EQ(list.noMatchLine, std::nullopt);
    EXPECT_EQ(list.groups[1].rows[0].item, QuickSwitcherItem::range(wide->id()));
    // The item carries the full preset name with its percentage, while the row shows the name
    // without it. Loading looks a preset up by the full name, so the item must not be built from
    // the row's text.
    EXPECT_EQ(list.groups[1].rows[1].item, QuickSwitcherItem::preset(u"BTN Open ~45%"_s));
    EXPECT_EQ(list.groups[1].rows[4].item, QuickSwitcherItem::preset(u"UTG Open ~15%"_s));
    EXPECT_EQ(list.groups[2].rows[0].detail, u"1 spot"_s);
    EXPECT_EQ(list.groups[2].rows[1].detail, u"0 spots"_s);
    EXPECT_EQ(list.groups[2].rows[0].item, QuickSwitcherItem::folder(full->id()));

    // Imported hands add their search, last, after the other groups or without them.
    river->setImportMeta(importRecord());
    container->mainContext().save();
    // The query is trimmed, but its case is kept in both the title and the item. No folder matches
    // "BTN", so that group is left out and the hand histories come third.
    list = read(u" BTN\t"_s);
    // Stops the test here on a wrong count, as the lines below index the third group.
    ASSERT_EQ(list.groups.size(), 3u);
    EXPECT_EQ(list.groups[2].section, Section::handHistories);
    EXPECT_EQ(list.groups[2].rows, (std::vector<Row>{{QuickSwitcherItem::handHistories(u"BTN"_s),
                                                      u"Search 1 hand for \u201CBTN\u201D"_s,
                                                      u""_s,
                                                      {},
                                                      std::nullopt}}));

    // No name contains "Zzz", yet the row still offers 1 hand: the number counts the imported
    // hands, not matches. This group does not count as a match either, so the line saying that
    // nothing matched appears beside it.
    list = read(u"\tZzz "_s);
    EXPECT_EQ(switcherNames(list), (SwitcherNames{{Section::handHistories, {u"Search 1 hand for \u201CZzz\u201D"_s}}}));
    EXPECT_EQ(list.noMatchLine, u"No spots, ranges or folders match \u201CZzz\u201D."_s);
}

TEST_F(QuickSwitcherListTest, ANoMatchLineKeepsTheCaseAndAPotFilterAloneListsNoRange)
{
    storedSpotAt("BTN open", now);
    saveRange("Open wide", {{"AsKs", 1}});
    const QuickSwitcher::List none = read(u"NoSuch"_s);
    EXPECT_TRUE(none.groups.empty());
    EXPECT_EQ(none.noMatchLine, u"No spots, ranges or folders match \u201CNoSuch\u201D."_s);

    // A spot without a played hand fails a pot filter, and no name text leaves no range.
    const QuickSwitcher::List pot = read(u"pot>20"_s);
    EXPECT_TRUE(pot.groups.empty());
    EXPECT_EQ(pot.noMatchLine, u"No spots, ranges or folders match \u201Cpot>20\u201D."_s);
}

TEST_F(QuickSwitcherListTest, RowsTellTheirStreetAgeCountsAndWhoseRangeItIs)
{
    const auto untitled = storedSpotAt("", now - std::chrono::milliseconds(400));
    // The unknown card "?" counts towards the street and the empty slot does not: four filled
    // slots make a turn. The row passes on all five slots unchanged.
    untitled->setBoardSlots({"As", "Kd", "Qh", "?", ""});
    // A date three minutes ahead reads "now", not a negative age.
    storedSpotAt("Ahead", now + std::chrono::minutes(3));
    // 330 seconds are five and a half minutes and show as 5: the age is rounded down.
    storedSpotAt("Older", now - std::chrono::seconds(330));
    container->mainContext().save();

    const QuickSwitcher::List recents = read(u""_s);
    const Row* spot = rowNamed(recents, u"Untitled"_s);
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->detail, u"turn \u00B7 now"_s);
    EXPECT_EQ(spot->item, QuickSwitcherItem::spot(untitled->id()));
    EXPECT_EQ(spot->boardSlots, (std::vector<std::string>{"As", "Kd", "Qh", "?", ""}));
    EXPECT_EQ(spot->weights, std::nullopt);
    EXPECT_EQ(rowNamed(recents, u"Ahead"_s)->detail, u"preflop \u00B7 now"_s);
    EXPECT_EQ(rowNamed(recents, u"Older"_s)->detail, u"preflop \u00B7 5 min. ago"_s);

    saveRange("Premiums", {{"AsKs", 1}, {"QhQd", 0.5}});
    const QuickSwitcher::List ranged = read(u"p"_s);
    const Row* range = rowNamed(ranged, u"Premiums"_s);
    ASSERT_TRUE(range);
    // The weights add up to 1 + 0.5 = 1.5 combos. Of the 1326 possible hands that is 0.113%, shown
    // as 0.1%.
    EXPECT_EQ(range->detail, u"1.5 combos \u00B7 0.1%"_s);
    ASSERT_TRUE(range->weights);
    // Ranks run from the ace at index 0, so [2][2] is the queens' pair cell. A cell is the average
    // over all its combinations, with missing ones counted as zero.
    EXPECT_DOUBLE_EQ((*range->weights)[2][2], 0.5 / 6); // half of one QQ combination of six
    const Row* preset = rowNamed(ranged, u"MP Open"_s);
    ASSERT_TRUE(preset);
    // Checks the form of the text and not the numbers, so a change to a preset's hands does not
    // break it: a count with optional grouping and one decimal, a percentage, then whose range it
    // is.
    static const QRegularExpression presetDetail(uR"(^[\d,]+(\.\d)? combos · \d+\.\d% · Corvane’s$)"_s);
    EXPECT_TRUE(presetDetail.match(preset->detail).hasMatch()) << preset->detail.toStdString();
    // Relies on MP Open being third among the built-in presets.
    EXPECT_EQ(preset->weights, presets[2].weights);
}

TEST_F(QuickSwitcherListTest, ARangesGridAndCountAreKeptUntilTheLibraryAnnouncesAChange)
{
    const auto range = saveRange("Premiums", {{"AsKs", 1}, {"AhKh", 1}});
    // This first read fills the cache that the next one must hit. 2 of 1326 hands are 0.151%,
    // shown as 0.2%.
    EXPECT_EQ(rowNamed(read(u"prem"_s), u"Premiums"_s)->detail, u"2 combos \u00B7 0.2%"_s);

    range->setComboWeights({{"AsKs", 1}, {"AhKh", 1}, {"AdKd", 1}, {"AcKc", 1}});
    // The range object already holds four combos, but the library has announced nothing, so the
    // old count stays.
    EXPECT_EQ(rowNamed(read(u"prem"_s), u"Premiums"_s)->detail, u"2 combos \u00B7 0.2%"_s);
    container->mainContext().save();
    library.reloadSavedRanges();
    const QuickSwitcher::List reread = read(u"prem"_s);
    // The reload drops the kept values: 4 of 1326 hands are 0.302%, shown as 0.3%.
    EXPECT_EQ(rowNamed(reread, u"Premiums"_s)->detail, u"4 combos \u00B7 0.3%"_s);
    // Row 0, column 1 is ace-king suited, above the diagonal. All four suits at weight 1 average
    // to exactly 1.
    EXPECT_DOUBLE_EQ((*rowNamed(reread, u"Premiums"_s)->weights)[0][1], 1.0); // every AKs combination
}

TEST(QuickSwitcherRuns, CutANameAtEachCaseInsensitiveOccurrence)
{
    struct Case {
        QString name;
        std::optional<QString> text;
        std::vector<SwitcherRun> runs;
    };
    // Matches do not overlap: in "kkk" the text "kk" takes the first two letters and the search
    // goes on behind them, leaving a plain "k". Adjacent matches stay separate runs, as "kk" with
    // "k" shows. An empty name still gives one empty run, and empty or absent text marks nothing.
    // Runs keep the name's own case, accents count as differences, and "." is a plain character,
    // not a pattern.
    const Case cases[] = {
        {u"AKQ"_s, u"k"_s, {{u"A"_s, false}, {u"K"_s, true}, {u"Q"_s, false}}},
        {u"kk"_s, u"k"_s, {{u"k"_s, true}, {u"k"_s, true}}},
        {u"kkk"_s, u"kk"_s, {{u"kk"_s, true}, {u"k"_s, false}}},
        {u""_s, u"k"_s, {{u""_s, false}}},
        {u""_s, std::nullopt, {{u""_s, false}}},
        {u"BTN Open"_s, u""_s, {{u"BTN Open"_s, false}}},
        {u"BTN Open"_s, std::nullopt, {{u"BTN Open"_s, false}}},
        {u"Café"_s, u"cafe"_s, {{u"Café"_s, false}}},
        {u"ÄRGER im Spiel"_s, u"ärger"_s, {{u"ÄRGER"_s, true}, {u" im Spiel"_s, false}}},
        {u"a.b.c"_s, u"."_s, {{u"a"_s, false}, {u"."_s, true}, {u"b"_s, false}, {u"."_s, true}, {u"c"_s, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " / " + c.text.value_or(u"<none>"_s).toStdString());
        EXPECT_EQ(QuickSwitcher::runs(c.name, c.text), c.runs);
    }
}

TEST(QuickSwitcherRuns, HandHistoryTitlesCountInGroupedDigits)
{
    EXPECT_EQ(QuickSwitcher::handHistoriesTitle(1, u"btn"), u"Search 1 hand for \u201Cbtn\u201D"_s);
    EXPECT_EQ(QuickSwitcher::handHistoriesTitle(12000, u"x"), u"Search 12,000 hands for \u201Cx\u201D"_s);
}

TEST(QuickSwitcherRuns, ChoosingAnItemGivesItsAction)
{
    using Kind = QuickSwitcherAction::Kind;
    const Uuid id = Uuid::random();
    struct Case {
        QuickSwitcherItem item;
        QuickSwitcherAction plain;
        QuickSwitcherAction inNewTab;
    };
    // Only a spot has a separate action for a new tab. Presets and hand histories have no id, so
    // their actions carry text instead, while the other kinds carry the id and leave the text
    // empty.
    const Case cases[] = {
        {QuickSwitcherItem::spot(id), {Kind::openSpot, id, {}}, {Kind::openSpotInNewTab, id, {}}},
        {QuickSwitcherItem::range(id), {Kind::loadRange, id, {}}, {Kind::loadRange, id, {}}},
        {QuickSwitcherItem::preset(u"CO Open ~28%"_s),
         {Kind::loadPreset, {}, u"CO Open ~28%"_s},
         {Kind::loadPreset, {}, u"CO Open ~28%"_s}},
        {QuickSwitcherItem::folder(id), {Kind::showFolderOnHome, id, {}}, {Kind::showFolderOnHome, id, {}}},
        {QuickSwitcherItem::handHistories(u"btn"_s),
         {Kind::searchHome, {}, u"btn"_s},
         {Kind::searchHome, {}, u"btn"_s}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuickSwitcherAction::choosing(c.item, false), c.plain);
        EXPECT_EQ(QuickSwitcherAction::choosing(c.item, true), c.inNewTab);
    }
}

namespace {

// A model over a fixed list of three rows for any non-empty query, none for the empty one.
class QuickSwitcherKeysTest : public ::testing::Test {
protected:
    Uuid spot = Uuid::random();
    Uuid range = Uuid::random();
    // The lit position counts rows across groups: 0 is the spot, 1 the saved range and 2 the
    // preset.
    QuickSwitcher::List threeRows{
        {{Section::spots, {{QuickSwitcherItem::spot(spot), u"BTN"_s, {}, {}, std::nullopt}}},
         {Section::ranges,
          {{QuickSwitcherItem::range(range), u"Wide"_s, {}, {}, std::nullopt},
           {QuickSwitcherItem::preset(u"CO Open ~28%"_s), u"CO Open"_s, {}, {}, std::nullopt}}}},
        std::nullopt};
    // Both vectors record what the callbacks receive, in order. They have to be declared before
    // the model, because its constructor already calls the first callback.
    std::vector<QString> queries;
    std::vector<QuickSwitcherAction> performed;
    // Last: it reads the empty query as it is made.
    QuickSwitcherModel model{[this](const QString& query) {
                                 queries.push_back(query);
                                 return query.isEmpty() ? QuickSwitcher::List{} : threeRows;
                             },
                             [this](const QuickSwitcherAction& action) { performed.push_back(action); }};
};

} // namespace

TEST_F(QuickSwitcherKeysTest, KeysMoveTheLightWithinTheRowsAndOpenTheLitRow)
{
    using Key = QuickSwitcherModel::Key;
    using Kind = QuickSwitcherAction::Kind;
    // A new model has read the empty query: no rows, so nothing opens and down stays at 0.
    EXPECT_EQ(queries, std::vector<QString>{u""_s});
    // The press reports the key as handled even though there is no row to move to.
    EXPECT_TRUE(model.press(Key::down));
    EXPECT_EQ(model.lit(), 0);
    EXPECT_TRUE(model.press(Key::open));
    EXPECT_EQ(model.litRow(), nullptr);
    EXPECT_TRUE(performed.empty());

    model.setQuery(u"b"_s);
    model.setQuery(u"b"_s);
    // Setting the same query twice reads once, so the light is not reset by a repeat.
    EXPECT_EQ(queries, (std::vector<QString>{u""_s, u"b"_s}));
    // Up on the first row stays there: the light does not wrap round to the last.
    model.press(Key::up);
    EXPECT_EQ(model.lit(), 0);
    model.press(Key::openInNewTab);
    model.press(Key::open);
    // Four presses over three rows go 1, 2, 2, 2, so the light also stops at the end.
    for (int press = 0; press < 4; ++press)
        model.press(Key::down);
    EXPECT_EQ(model.lit(), 2);
    model.press(Key::up);
    // The light is on the saved range at 1, where a new tab makes no difference: the action is a
    // plain loadRange.
    model.press(Key::openInNewTab);
    EXPECT_EQ(performed,
              (std::vector<QuickSwitcherAction>{
                  {Kind::openSpotInNewTab, spot, {}}, {Kind::openSpot, spot, {}}, {Kind::loadRange, range, {}}}));

    // The pointer lights a row by its item; an item no row has leaves the light.
    model.light(QuickSwitcherItem::preset(u"CO Open ~28%"_s));
    EXPECT_EQ(model.litRow()->name, u"CO Open"_s);
    // The short name is no preset's item, so the light stays on row 2.
    model.light(QuickSwitcherItem::preset(u"CO Open"_s));
    EXPECT_EQ(model.lit(), 2);
    // Another query reads again and lights the first row.
    model.setQuery(u"bt"_s);
    EXPECT_EQ(model.lit(), 0);
    EXPECT_EQ(queries.size(), 3u);
}

TEST_F(QuickSwitcherKeysTest, TheSearchTextIsTheTrimmedLowerCaseQueryWithoutPotFilters)
{
    // A blank query gives no text at all, while one with nothing but a pot filter gives an empty
    // text. Without a filter the inner double space survives; with one, the remaining words are
    // joined by single spaces.
    const std::pair<QString, std::optional<QString>> cases[] = {
        {u""_s, std::nullopt},
        {u" \t "_s, std::nullopt},
        {u" BTN  Open\t"_s, u"btn  open"_s},
        {u"pot>20"_s, u""_s},
        {u"BTN pot>20  Open"_s, u"btn open"_s},
    };
    for (const auto& [query, text] : cases) {
        SCOPED_TRACE(query.toStdString());
        model.setQuery(query);
        EXPECT_EQ(model.searchText(), text);
    }
    // The empty text left by a pot filter alone leads here to an unmarked name.
    EXPECT_EQ(QuickSwitcher::runs(u"BTN Open"_s, u""_s), (std::vector<SwitcherRun>{{u"BTN Open"_s, false}}));
}
