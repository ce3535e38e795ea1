/*
 * Checks how saved ranges are coded as JSON, what the built-in presets contain, and how a
 * RangeStore keeps its list in step with a key-value store. An edit is followed through three
 * places: the list in memory, the change signal, and the JSON stored under RangeStore::udKey. The
 * stored side is read back either with storedList, which bypasses RangeStore, or by building a
 * second RangeStore on the same store. Write counts include the values a test plants itself with
 * setData, so the expected numbers depend on the order of calls within each test.
 */
#include "CorvaneCore/base/Error.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvaneCore/preflop/RangeStore.h"
#include "CorvaneCore/ranges/HandRange.h"
#include "tests/CorvaneCore/support/CountingStore.h"
#include "tests/CorvaneCore/support/StatsTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <set>

using namespace corvane;
using corvane::test::CountingStore;
using corvane::test::gridOf;

namespace {

// Copies the grid into the nested-vector shape of SavedRange::weights, so that a saved entry and a
// live grid can be compared with a plain ==.
std::vector<std::vector<double>> weightsOf(const HandRange& grid)
{
    std::vector<std::vector<double>> weights(13, std::vector<double>(13));
    for (int r = 0; r < 13; ++r)
        for (int c = 0; c < 13; ++c)
            weights[r][c] = grid.cell(r, c).weight;
    return weights;
}

// Keeps order and duplicates, because the tests check the position of entries and allow two with
// the same name.
std::vector<std::string> namesOf(const std::vector<SavedRange>& ranges)
{
    std::vector<std::string> names;
    for (const auto& r : ranges)
        names.push_back(r.name);
    return names;
}

// Decodes the stored bytes without going through RangeStore. A missing key makes value() throw and
// malformed text makes parse throw, so either one fails the calling test.
std::vector<SavedRange> storedList(const KeyValueStore& store)
{
    return nlohmann::json::parse(store.data(RangeStore::udKey).value()).get<std::vector<SavedRange>>();
}

} // namespace

TEST(SavedRange, CodesWithItsThreeKeys)
{
    // The rows differ in length on purpose: coding does not require a 13 by 13 grid.
    const SavedRange range{Uuid::random(), "BTN", {{1, 0.5}, {0}}};
    const nlohmann::json json = range;
    EXPECT_EQ(json.size(), 3u);
    EXPECT_EQ(json.at("id"), range.id.uuidString());
    // 36 characters are 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(json.at("id").get<std::string>().size(), 36u);
    EXPECT_EQ(json.at("name"), "BTN");
    EXPECT_EQ(json.at("weights"), nlohmann::json::parse("[[1, 0.5], [0]]"));
    EXPECT_EQ(json.get<SavedRange>(), range);

    // Reading accepts a lower-case id and ignores an unknown key, while uuidString gives the id
    // back in upper case.
    const auto lowerId = nlohmann::json::parse(
        R"({"id": "e621e1f8-c36c-495a-93fc-0c247a3e6e5f", "name": "x", "weights": [], "extra": 1})");
    EXPECT_EQ(lowerId.get<SavedRange>().id.uuidString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");

    // In turn: each of the three keys left out, a malformed id, a value of the wrong type at each
    // level of the entry, and a document that is no object. All must surface as DataCorrupted, so
    // callers need not know the JSON library's own exception types.
    const char* bad[] = {
        R"({"name": "x", "weights": []})",
        R"({"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "weights": []})",
        R"({"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "name": "x"})",
        R"({"id": "not an id", "name": "x", "weights": []})",
        R"({"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "name": 3, "weights": []})",
        R"({"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "name": "x", "weights": [["0.5"]]})",
        R"({"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "name": "x", "weights": [[null]]})",
        R"({"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "name": "x", "weights": [0.5]})",
        R"([1, 2, 3])",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(nlohmann::json::parse(text).get<SavedRange>(), DataCorrupted);
    }
}

TEST(RangeStore, HasItsPresets)
{
    const auto opens = RangeStore::openRaises();
    const auto defenses = RangeStore::defenseRanges();
    EXPECT_EQ(namesOf(opens),
              (std::vector<std::string>{"BTN Open ~45%", "CO Open ~28%", "MP Open ~20%", "UTG Open ~15%"}));
    EXPECT_EQ(namesOf(defenses), (std::vector<std::string>{"BB Defend vs BTN ~55%", "BTN vs CO 3bet Call"}));

    // Combinations each preset selects, counted by hand from its notation.
    const std::pair<const SavedRange*, int> combos[] = {
        {&opens[0], 498}, {&opens[1], 254}, {&opens[2], 162}, {&opens[3], 116}, {&defenses[0], 690}, {&defenses[1], 48},
    };
    for (const auto& [preset, count] : combos) {
        SCOPED_TRACE(preset->name);
        HandRange grid;
        // The stated count is compared after the preset has gone through apply, so this covers the
        // weight matrix and its transfer to the grid together.
        RangeStore::apply(*preset, grid);
        EXPECT_EQ(grid.totalSelectedCombos(), count);
        for (const auto& row : preset->weights)
            for (double w : row)
                EXPECT_TRUE(w == 0 || w == 1);
    }

    // Four pairs of 6, three suited classes of 4 and one offsuit class of 12 give 24 + 12 + 12 =
    // 48, the count expected above for this preset.
    const std::set<std::string> call{"TT", "99", "88", "77", "AQs", "AJs", "KQs", "AQo"};
    for (int r = 0; r < 13; ++r)
        for (int c = 0; c < 13; ++c) {
            // The label depends on row and column alone, so the weight here is only a filler.
            const std::string label = RangeCell{r, c, 0.0}.label();
            SCOPED_TRACE(label);
            EXPECT_EQ(defenses[1].weights[r][c], call.contains(label) ? 1.0 : 0.0);
        }

    // Presets are built anew on each call with fresh ids, so two calls agree in name and weights
    // but an id from one call cannot be looked up in the next.
    const auto again = RangeStore::openRaises();
    for (std::size_t i = 0; i < opens.size(); ++i) {
        EXPECT_EQ(again[i].name, opens[i].name);
        EXPECT_EQ(again[i].weights, opens[i].weights);
        EXPECT_NE(again[i].id, opens[i].id);
    }
}

TEST(RangeStore, StartsEmptyAndWritesNothing)
{
    CountingStore store;
    const RangeStore ranges(store);
    EXPECT_TRUE(ranges.savedRanges().empty());
    EXPECT_EQ(store.writes, 0);
    EXPECT_FALSE(store.data(RangeStore::udKey));
}

TEST(RangeStore, SavesDeletesAndReloadsInOrder)
{
    CountingStore store;
    RangeStore ranges(store);
    int changes = 0;
    const auto connection = ranges.savedRangesChanged.connect([&] { ++changes; });

    const HandRange first = gridOf({{"AA", 1}, {"AKs", 0.5}});
    const HandRange second = gridOf({{"72o", 0.25}});
    // Saving under a name already in use appends a second entry instead of replacing the first;
    // the ids tell them apart.
    ranges.save("Mine", first);
    ranges.save("Mine", second);
    ranges.save("Other", HandRange());
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(store.writes, 3);
    ASSERT_EQ(ranges.savedRanges().size(), 3u);
    EXPECT_EQ(namesOf(ranges.savedRanges()), (std::vector<std::string>{"Mine", "Mine", "Other"}));
    EXPECT_NE(ranges.savedRanges()[0].id, ranges.savedRanges()[1].id);
    EXPECT_EQ(ranges.savedRanges()[0].weights, weightsOf(first));
    EXPECT_EQ(ranges.savedRanges()[1].weights, weightsOf(second));
    EXPECT_EQ(storedList(store), ranges.savedRanges());
    // The JSON is written compactly. The check works only because none of the names saved here
    // contains a space.
    EXPECT_EQ(store.data(RangeStore::udKey)->find_first_of("\n "), std::string::npos);

    const RangeStore reloaded(store);
    EXPECT_EQ(reloaded.savedRanges(), ranges.savedRanges());

    // Taken by value, since remove changes the very list this entry lives in.
    const SavedRange firstMine = ranges.savedRanges()[0];
    ranges.remove(firstMine);
    EXPECT_EQ(namesOf(ranges.savedRanges()), (std::vector<std::string>{"Mine", "Other"}));
    // The remaining "Mine" carries the second weights, which shows that the name did not decide
    // what was removed.
    EXPECT_EQ(ranges.savedRanges()[0].weights, weightsOf(second));
    EXPECT_EQ(RangeStore(store).savedRanges(), ranges.savedRanges());

    // Deleting an unknown id changes nothing but still writes the list.
    store.setData(RangeStore::udKey, "[]");
    // Read after setData, which counts as a write itself. The planted "[]" differs from the list
    // in memory, so the final comparison can hold only if remove really wrote.
    const int writes = store.writes;
    ranges.remove(SavedRange{Uuid::random(), "Mine", {}});
    EXPECT_EQ(ranges.savedRanges().size(), 2u);
    EXPECT_EQ(store.writes, writes + 1);
    EXPECT_EQ(storedList(store), ranges.savedRanges());
}

TEST(RangeStore, KeepsAnUnreadableValueUntilTheNextSave)
{
    // The last value holds one good entry and one without an id: a single bad entry makes the
    // whole list unreadable, and the good one is not salvaged.
    const char* unreadable[] = {
        "not json",
        R"({"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "name": "x", "weights": []})",
        R"([{"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "name": "x", "weights": []}, {"name": "y", "weights": []}])",
    };
    for (const char* bytes : unreadable) {
        SCOPED_TRACE(bytes);
        CountingStore store;
        store.setData(RangeStore::udKey, bytes);
        RangeStore ranges(store);
        EXPECT_TRUE(ranges.savedRanges().empty());

        ranges.remove(SavedRange{Uuid::random(), "x", {}});
        EXPECT_EQ(store.data(RangeStore::udKey), bytes);
        // The one write is the test's own setData. Here remove on the empty list leaves the bytes
        // alone, unlike the removal of an unknown id from a loaded list.
        EXPECT_EQ(store.writes, 1);

        ranges.save("Fresh", gridOf({{"QQ", 1}}));
        const auto stored = storedList(store);
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].name, "Fresh");
    }
}

TEST(RangeStore, LoadsOddShapesUnchangedAndLeavesThemToTheGrid)
{
    MemoryKeyValueStore store;
    store.setData(RangeStore::udKey,
                  R"([{"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "name": "Odd", "weights": [[1, 2], [3]]}])");
    const RangeStore ranges(store);
    ASSERT_EQ(ranges.savedRanges().size(), 1u);
    EXPECT_EQ(ranges.savedRanges()[0].weights, (std::vector<std::vector<double>>{{1, 2}, {3}}));

    HandRange grid = gridOf({{"AA", 1}});
    int changes = 0;
    const auto connection = grid.cellsChanged.connect([&] { ++changes; });
    // The store passes the ragged rows on and the grid refuses them whole: no change is announced
    // and AA keeps its weight.
    RangeStore::apply(ranges.savedRanges()[0], grid);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(grid.cell(0, 0).weight, 1.0);
}

TEST(RangeStore, ApplyReplacesEveryCell)
{
    MemoryKeyValueStore store;
    RangeStore ranges(store);
    ranges.save("Small", gridOf({{"KK", 0.5}}));
    // Both cells are absent from the saved range, so they must drop to 0 and not merely be left as
    // they were.
    HandRange target = gridOf({{"AA", 1}, {"32o", 1}});
    RangeStore::apply(ranges.savedRanges()[0], target);
    EXPECT_EQ(weightsOf(target), weightsOf(gridOf({{"KK", 0.5}})));
}

TEST(RangeStore, AFailedEncodingKeepsTheStoredValue)
{
    CountingStore store;
    RangeStore ranges(store);
    ranges.save("Good", gridOf({{"AA", 1}}));
    const auto before = store.data(RangeStore::udKey);

    // The byte 0xff cannot occur in UTF-8, so the name cannot be encoded as JSON. The entry still
    // joins the list in memory, and the stored bytes stay as they were.
    ranges.save("Bad \xff name", HandRange());
    EXPECT_EQ(ranges.savedRanges().size(), 2u);
    EXPECT_EQ(store.data(RangeStore::udKey), before);

    // Swaps the unencodable name for an infinite weight, so that the weight is now the only reason
    // to fail. The JSON library would by default write infinity as null, which reading a
    // SavedRange rejects.
    auto list = ranges.savedRanges();
    list.pop_back();
    list.push_back(SavedRange{Uuid::random(), "Infinite", {{std::numeric_limits<double>::infinity()}}});
    ranges.setSavedRanges(list);
    EXPECT_EQ(store.data(RangeStore::udKey), before);
    // Removing an unknown id tries to write the list again, and the infinite entry still in it
    // stops that too. The only write counted is the first save.
    ranges.remove(SavedRange{Uuid::random(), "none", {}});
    EXPECT_EQ(ranges.savedRanges().size(), 2u);
    EXPECT_EQ(store.data(RangeStore::udKey), before);
    EXPECT_EQ(store.writes, 1);
}
