/*
 * Tests the library that keeps saved ranges and the hidden working range in a store, and the move
 * of older stored values into it. Its fetch and save calls run through the fixture, which counts
 * them and can make the next few fail. A failed call throws before it touches the context, so the
 * tests can check that the library takes its pending change back and that a later save doesn't
 * store it. Results are read both from the library's list and through a second context that sees
 * what was really saved. The last test runs the launch step over the same library.
 */
#include "Corvane/app/AppLaunch.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvaneCore/ranges/HandRange.h"
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/rangefiles/ComboCoding.h"
#include "CorvanePersistence/startup/HomePath.h"
#include "CorvanePersistence/startup/StoreMessages.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "CorvanePersistence/store/StoreError.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <sqlite3.h>
#include <string>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using namespace preferencestest;
using namespace Qt::StringLiterals;

namespace {

using Records = std::vector<std::shared_ptr<RangeModel>>;
using Grid = std::vector<std::vector<double>>;

// Matches what the fixture throws while failure has its default text, so expected messages can be
// built from it. A test that changes failure can't compare against this value.
const SystemError ioError{SystemError::Domain::sqlite, SQLITE_IOERR, "disk I/O error", std::nullopt};

// Gives each listed combo the full weight of 1.
WeightedRange rangeOfCombos(std::initializer_list<const char*> combos)
{
    WeightedRange range;
    for (const char* text : combos)
        range.set(combo(text), 1);
    return range;
}

// The stored key of a holding, in whichever card order the store writes.
std::string key(const char* text)
{
    return ComboCoding::string(combo(text));
}

// The default size is the full grid of 13 by 13. Other sizes build malformed input for the tests
// of rejected grids.
Grid filledGrid(double weight, std::size_t rows = 13, std::size_t columns = 13)
{
    return Grid(rows, std::vector<double>(columns, weight));
}

// Writes the grid as a JSON array of rows, the form the old grid value is read from.
std::string gridJson(const Grid& grid)
{
    return nlohmann::json(grid).dump();
}

// Keeps the order of the records, so the comparisons below check sorting as well as content.
std::vector<std::string> rangeNames(const Records& records)
{
    std::vector<std::string> result;
    for (const auto& record : records)
        result.push_back(record->name());
    return result;
}

// The tag marks the working range, not its name, since a saved range may have the same name.
bool hasWorkingTag(const RangeModel& range)
{
    return std::find(range.tags().begin(), range.tags().end(), "__working__") != range.tags().end();
}

// A library over a store in memory whose fetches and saves can be made to fail, with the
// preferences domain and the engine's stored values of one test.
class RangeLibraryTest : public ::testing::Test {
protected:
    // Both calls count themselves before they look at the failure counters, so a failed attempt is
    // counted too. Saves the tests make directly on the main context bypass this and leave the
    // counts alone.
    RangeLibrary::StoreCalls calls()
    {
        return {
            [this](ModelContext& context) {
                ++fetches;
                if (failFetches > 0) {
                    // Counted down before the throw, so failFetches = 3 fails the next three
                    // fetches and no more.
                    --failFetches;
                    throw StoreError(SQLITE_IOERR, failure);
                }
                return context.fetch<RangeModel>();
            },
            [this](ModelContext& context) {
                ++saves;
                if (failSaves > 0) {
                    --failSaves;
                    // Thrown before context.save(), so the change stays pending in the shared
                    // context. If the library didn't withdraw it, the next successful save would
                    // write it.
                    throw StoreError(SQLITE_IOERR, failure);
                }
                context.save();
            },
        };
    }

    // What the file holds, read through a context of its own.
    Records stored() { return container->makeContext()->fetch<RangeModel>(); }

    // Looks in the library's list, not in the store, so it doesn't find the working range or a
    // range not yet read. It returns null when the name is absent, and callers that dereference
    // the result rely on the name being there.
    std::shared_ptr<RangeModel> savedNamed(const std::string& name)
    {
        const auto& ranges = library.savedRanges();
        const auto found = std::find_if(ranges.begin(), ranges.end(), [&](const auto& r) { return r->name() == name; });
        return found == ranges.end() ? nullptr : *found;
    }

    // The name must be in the list, or this dereferences null. The reload after the save is what
    // sorts the list by the new time.
    void setUpdatedAt(const std::string& name, StoreDate when)
    {
        savedNamed(name)->setUpdatedAt(when);
        container->mainContext().save();
        library.reloadSavedRanges();
    }

    // The preference may be absent as well as false, and comparing with true treats both as not
    // set.
    bool flagSet() const { return defaults->boolean(u"migratedRangesToSwiftData_v1"_s) == true; }

    LogCapture log;
    std::unique_ptr<ModelContainer> container = PersistenceController::container(true);
    PreferencesFile preferencesFile;
    std::unique_ptr<Preferences> defaults = preferencesFile.open();
    MemoryKeyValueStore legacy;
    int fetches = 0;
    int saves = 0;
    int failFetches = 0;
    int failSaves = 0;
    // The text of each thrown error. Tests replace it to see how a message with a path in it is
    // logged.
    std::string failure = "disk I/O error";
    // Declared last because it is built from the container, preferences and legacy values above,
    // and its calls use the counters.
    RangeLibrary library{*container, calls(), *defaults, legacy};
};

TEST_F(RangeLibraryTest, SaveStoresANewRangeWithTheLibrarysDefaults)
{
    EXPECT_TRUE(library.savedRanges().empty());
    ASSERT_TRUE(library.save(rangeOfCombos({"AsKs", "AhKh"}), u"BTN Open"_s));

    const Records records = stored();
    ASSERT_EQ(records.size(), 1u);
    const RangeModel& range = *records[0];
    EXPECT_EQ(range.name(), "BTN Open");
    EXPECT_TRUE(range.tags().empty());
    // The keys go through key() because the store chooses the order of the two cards, which the
    // text written here need not match.
    EXPECT_EQ(range.comboWeights(), (RangeModel::ComboWeights{{key("AhKh"), 1}, {key("AsKs"), 1}}));
    EXPECT_FALSE(range.groupColor());
    EXPECT_EQ(range.notes(), "");
    // A new range gets one time for both dates, not two readings of the clock.
    EXPECT_EQ(range.createdAt(), range.updatedAt());
    EXPECT_EQ(range.schemaVersion(), 1);
    // The test asks for no reload: a successful save has already brought the list up to date.
    EXPECT_EQ(rangeNames(library.savedRanges()), std::vector<std::string>{"BTN Open"});
    EXPECT_FALSE(library.storeError());
}

TEST_F(RangeLibraryTest, TheListIsNewestFirstAndKeepsFetchOrderForEqualTimes)
{
    for (const char* name : {"A", "B", "C"})
        library.save(rangeOfCombos({"AsAh"}), QString::fromUtf8(name));
    const StoreDate noon = std::chrono::sys_days{std::chrono::year{2024} / 5 / 1} + std::chrono::hours{12};
    // The dates are set by hand because ranges saved in quick succession may differ too little to
    // test the order. A and B tie at noon and keep their fetch order, while C is an hour older and
    // goes last.
    setUpdatedAt("A", noon);
    setUpdatedAt("B", noon);
    setUpdatedAt("C", noon - std::chrono::hours{1});
    EXPECT_EQ(rangeNames(library.savedRanges()), (std::vector<std::string>{"A", "B", "C"}));

    // A rename leaves updatedAt alone, so the range keeps its place.
    EXPECT_TRUE(library.rename(*savedNamed("B"), u"Bee"_s).succeeded());
    EXPECT_EQ(rangeNames(library.savedRanges()), (std::vector<std::string>{"A", "Bee", "C"}));
    EXPECT_EQ(savedNamed("Bee")->updatedAt(), noon);
}

TEST_F(RangeLibraryTest, TheWorkingRangeIsHiddenAndLoadsIntoTheGrid)
{
    const auto working = library.makeWorkingRange();
    EXPECT_EQ(working->name(), "Working Range");
    EXPECT_EQ(working->tags(), std::vector<std::string>{"__working__"});
    // Five of the six aces combos have weight 1 and one has 0.4, so the cell must load as 5.4 / 6
    // = 0.9.
    working->setComboWeights({{"AsAh", 1}, {"AsAd", 1}, {"AsAc", 1}, {"AhAd", 1}, {"AhAc", 1}, {"AdAc", 0.4}});
    container->mainContext().save();
    library.reloadSavedRanges();
    EXPECT_TRUE(library.savedRanges().empty());

    // A saved range may take the working range's name: the hidden one is no rival.
    EXPECT_EQ(library.validateRename(std::nullopt, u"working range"_s), std::nullopt);
    library.save(rangeOfCombos({"KsKh"}), u"Working Range"_s);
    EXPECT_EQ(rangeNames(library.savedRanges()), std::vector<std::string>{"Working Range"});
    EXPECT_FALSE(hasWorkingTag(*library.savedRanges()[0]));
    // Now two records share the name, and the lookup must still return the tagged one.
    EXPECT_EQ(library.findWorkingRange(), working);

    HandRange grid;
    EXPECT_TRUE(library.loadWorkingRange(grid));
    EXPECT_NEAR(grid.cell(AA, AA).weight, 0.9, 1e-12);
    EXPECT_EQ(grid.cell(1, 1).weight, 0);
}

// The optional id names the range being renamed, which is left out of the search for rivals so
// that it may keep its own name. The check for an empty name applies with or without an id.
TEST_F(RangeLibraryTest, NamesAreTrimmedOfBlanksAndComparedWithoutCase)
{
    library.save(rangeOfCombos({"AsKs"}), u"BTN Open"_s);
    const Uuid own = library.savedRanges()[0]->id();
    struct Case {
        std::optional<Uuid> leftOut;
        QString candidate;
        std::optional<QString> problem;
    };
    // Trimming covers the no-break space and the ideographic space as well as plain blanks and
    // tabs. A null string is treated like an empty one.
    const Case cases[] = {
        {std::nullopt, u"btn open"_s, u"That name is taken."_s},
        {std::nullopt, u" \tBTN OPEN\t "_s, u"That name is taken."_s},
        {std::nullopt, u"\u00A0BTN Open\u3000"_s, u"That name is taken."_s},
        {own, u"btn open"_s, std::nullopt},
        {std::nullopt, u"   "_s, u"Enter a name."_s},
        {own, u"\t \t"_s, u"Enter a name."_s},
        {std::nullopt, QString(), u"Enter a name."_s},
        {std::nullopt, u"BTN Open 2"_s, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(library.validateRename(c.leftOut, c.candidate), c.problem) << c.candidate.toStdString();
}

TEST_F(RangeLibraryTest, RenameWritesTheTrimmedNameOrReportsTheProblem)
{
    library.save(rangeOfCombos({"AsKs"}), u"BTN Open"_s);
    library.save(rangeOfCombos({"QsQh"}), u"CO"_s);
    // Taken after the two saves that set up the ranges, so the comparisons below count only writes
    // caused by renames.
    const int before = saves;

    EXPECT_EQ(library.rename(*savedNamed("CO"), u"btn open"_s).problem, u"That name is taken."_s);
    EXPECT_EQ(library.rename(*savedNamed("CO"), u"  "_s).problem, u"Enter a name."_s);
    // The same name with blanks around it is no change: nothing is written.
    EXPECT_TRUE(library.rename(*savedNamed("CO"), u" CO\t"_s).succeeded());
    // Two refused names and one unchanged name have passed by now without a write.
    EXPECT_EQ(saves, before);

    // Its own name in another case is allowed, and written.
    EXPECT_TRUE(library.rename(*savedNamed("BTN Open"), u"  btn open "_s).succeeded());
    EXPECT_EQ(saves, before + 1);
    EXPECT_EQ(rangeNames(stored()), (std::vector<std::string>{"btn open", "CO"}));
}

TEST_F(RangeLibraryTest, AFailedRenameKeepsTheOldNameAndSaysSo)
{
    library.save(rangeOfCombos({"AsKs"}), u"BTN"_s);
    failSaves = 1;
    const RangeLibrary::RenameResult result = library.rename(*savedNamed("BTN"), u"Button"_s);
    // The result keeps two kinds of failure apart: a name that breaks the rules sets problem, and
    // a good name that couldn't be stored sets writeFailed. Only a result with neither counts as a
    // success.
    EXPECT_FALSE(result.problem);
    EXPECT_TRUE(result.writeFailed);
    EXPECT_FALSE(result.succeeded());
    // The record is shared with the context, so the old name has to be put back on it, not merely
    // shown in the list.
    EXPECT_EQ(rangeNames(library.savedRanges()), std::vector<std::string>{"BTN"});
    // The message names the new name that failed to go in, not the old one that was kept.
    EXPECT_EQ(library.storeError(), QString::fromStdString(StoreMessages::rangeNotRenamed("Button", ioError)));
    EXPECT_EQ(library.writeError(), library.storeError());
    EXPECT_EQ(log.lines().back(), "[RangeLibrary] SAVE FAILED: disk I/O error");

    // The next write succeeds and stores the old name, not the refused one.
    library.save(rangeOfCombos({"KsKh"}), u"CO"_s);
    EXPECT_FALSE(library.storeError());
    EXPECT_EQ(rangeNames(stored()), (std::vector<std::string>{"BTN", "CO"}));
}

TEST_F(RangeLibraryTest, AFailedSaveLeavesNothingBehind)
{
    failSaves = 1;
    EXPECT_FALSE(library.save(rangeOfCombos({"AsKs"}), u"BTN"_s));
    // The new record was already in the context when the save failed, so the library has to take
    // it out again as well as leave it off the list.
    EXPECT_TRUE(library.savedRanges().empty());
    EXPECT_EQ(library.storeError(), QString::fromStdString(StoreMessages::rangeNotSaved("BTN", ioError)));

    // A later write through the shared context does not store the withdrawn range.
    EXPECT_TRUE(library.save(rangeOfCombos({"KsKh"}), u"CO"_s));
    EXPECT_EQ(rangeNames(stored()), std::vector<std::string>{"CO"});
    EXPECT_FALSE(library.storeError());
}

TEST_F(RangeLibraryTest, DeleteRemovesTheRangeOrKeepsItWhenTheWriteFails)
{
    library.save(rangeOfCombos({"AsKs"}), u"BTN"_s);
    library.save(rangeOfCombos({"KsKh"}), u"CO"_s);

    failSaves = 1;
    library.remove(*savedNamed("BTN"));
    EXPECT_EQ(library.storeError(), QString::fromStdString(StoreMessages::rangeNotDeleted("BTN", ioError)));
    ASSERT_TRUE(savedNamed("BTN"));
    // This save goes through the same context. Had the failed deletion stayed pending, it would be
    // carried out here and two ranges would remain instead of three.
    library.save(rangeOfCombos({"QsQh"}), u"MP"_s);
    EXPECT_EQ(stored().size(), 3u);

    // The failed attempt must not spoil the record: the same range can still be deleted once
    // writes work.
    library.remove(*savedNamed("BTN"));
    EXPECT_FALSE(savedNamed("BTN"));
    EXPECT_EQ(rangeNames(stored()), (std::vector<std::string>{"CO", "MP"}));
}

// The library keeps a read message and a write message apart, and storeError shows the write
// message while there is one. A successful write clears only the write message, and a successful
// read clears the read message.
TEST_F(RangeLibraryTest, TheWriteMessageWinsOverTheReadMessageUntilAWriteSucceeds)
{
    library.save(rangeOfCombos({"AsKs"}), u"BTN"_s);
    const QString readMessage = QString::fromStdString(StoreMessages::rangesNotRead(ioError));
    const QString writeMessage = QString::fromStdString(StoreMessages::rangeNotSaved("CO", ioError));

    failSaves = 1;
    library.save(rangeOfCombos({"KsKh"}), u"CO"_s);
    // This reload uses up the one failed fetch, so both messages are now set and the write message
    // must be the one on show.
    failFetches = 1;
    library.reloadSavedRanges();
    EXPECT_EQ(library.readError(), readMessage);
    EXPECT_EQ(library.storeError(), writeMessage);
    // The read failed: the list stays as it was.
    EXPECT_EQ(rangeNames(library.savedRanges()), std::vector<std::string>{"BTN"});

    // The save's own re-read fails too, so the read message is left once the write went through.
    failFetches = 1;
    library.save(rangeOfCombos({"QsQh"}), u"MP"_s);
    EXPECT_EQ(library.storeError(), readMessage);
    // A clean read clears the last message left, so both errors are empty again.
    library.reloadSavedRanges();
    EXPECT_FALSE(library.storeError());
    EXPECT_FALSE(library.readError());
}

TEST_F(RangeLibraryTest, AFailedReadIsLoggedWithTheHomeFolderAsTilde)
{
    // A path below the home folder, so the log line can show whether the folder is shortened to a
    // tilde.
    failure = HomePath::current() + "/.local/share/Corvane/Corvane.store: disk I/O error";
    library.makeWorkingRange();
    container->mainContext().save();

    // One failure for each of the three calls below. Each makes one fetch and logs one line, and
    // the load after them reads normally.
    failFetches = 3;
    HandRange grid;
    // A failed read gives the same false as a missing working range, so the store error is what
    // tells the two apart.
    EXPECT_FALSE(library.loadWorkingRange(grid));
    EXPECT_FALSE(library.findWorkingRange());
    library.reloadSavedRanges();
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[0], "[RangeLibrary] FETCH FAILED: ~/.local/share/Corvane/Corvane.store: disk I/O error");
    EXPECT_TRUE(library.storeError());

    // Loading the working range counts as a read too, so its success clears the message without a
    // reload of the list.
    EXPECT_TRUE(library.loadWorkingRange(grid));
    EXPECT_FALSE(library.storeError());
}

TEST_F(RangeLibraryTest, WeightsSkipUnreadableKeysButTheTotalCountsThem)
{
    const RangeModel range(Uuid::random(), "odd", {}, {{key("AsAh"), 1}, {"AsAd", 0.5}, {"XxYy", 0.75}}, std::nullopt,
                           "", {}, {}, 1);
    // The total adds every stored weight, readable or not: 1 + 0.5 + 0.75 = 2.25.
    EXPECT_DOUBLE_EQ(RangeLibrary::totalWeight(range), 2.25);
    const Grid weights = RangeLibrary::weights(range.comboWeights());
    ASSERT_EQ(weights.size(), 13u);
    // Only the two readable aces combos reach the grid, as 1.5 of the six combos in that cell. The
    // sum over all cells below shows that the unreadable key landed nowhere else.
    EXPECT_DOUBLE_EQ(weights[AA][AA], 1.5 / 6);
    double sum = 0;
    for (const auto& row : weights)
        for (double w : row)
            sum += w;
    EXPECT_DOUBLE_EQ(sum, 1.5 / 6);

    // A full grid counts every starting hand: 13 pairs of 6 combos, 78 suited hands of 4 and 78
    // offsuit hands of 12 make 1326. A weight of 2 is held to 1 and gives the same count, and a
    // grid with only 12 rows counts as 0.
    EXPECT_DOUBLE_EQ(RangeLibrary::weightedCount(filledGrid(1)), 1326);
    EXPECT_DOUBLE_EQ(RangeLibrary::weightedCount(filledGrid(2)), 1326);
    EXPECT_DOUBLE_EQ(RangeLibrary::weightedCount(filledGrid(1, 12)), 0);
    EXPECT_DOUBLE_EQ(RangeLibrary::totalWeight(RangeModel()), 0);
}

// The legacy keys as older versions wrote them.
class RangeLibraryMigrationTest : public RangeLibraryTest {
protected:
    // Takes the entries as JSON text already joined with commas and adds only the brackets, so a
    // test can pass one entry or several.
    void storeLegacyList(const std::string& entries) { legacy.setData("savedRanges_v1", "[" + entries + "]"); }

    static std::string entry(const char* id, const char* name, const Grid& grid)
    {
        return nlohmann::json{{"id", id}, {"name", name}, {"weights", grid}}.dump();
    }

    // Written in the upper-case form that uuidString returns, since the tests compare the text to
    // see that a moved range keeps its id.
    static constexpr const char* firstId = "1F0C6C2E-3B5A-4D8E-9A47-0A1B2C3D4E5F";
    static constexpr const char* secondId = "2A0C6C2E-3B5A-4D8E-9A47-0A1B2C3D4E5F";
};

TEST_F(RangeLibraryMigrationTest, MovesTheLegacyGridAndListInOneWriteAndSetsTheFlag)
{
    legacy.setData("handRange_v1", gridJson(filledGrid(0.5)));
    // The second range has the weight 3, which is out of range and must arrive as 1.
    storeLegacyList(entry(firstId, "BTN", filledGrid(1)) + "," + entry(secondId, "CO", filledGrid(3)));

    library.migrateFromDefaults();
    // Three records go in with a single save, so a failure can't leave half of them moved.
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(flagSet());

    const Records records = stored();
    ASSERT_EQ(records.size(), 3u);
    // Found by its tag, since the order of the fetched records isn't the point here.
    const auto working = std::find_if(records.begin(), records.end(), [](const auto& r) { return hasWorkingTag(*r); });
    ASSERT_NE(working, records.end());
    EXPECT_EQ((*working)->name(), "Working Range");
    // A cell's weight is given to each combo in it, so a full grid becomes 1326 entries, and 0.5
    // in the aces cell becomes 0.5 for each pair of aces.
    EXPECT_EQ((*working)->comboWeights().size(), 1326u);
    EXPECT_EQ((*working)->comboWeights().at(key("AsAh")), 0.5);

    library.reloadSavedRanges();
    ASSERT_EQ(library.savedRanges().size(), 2u);
    for (const auto& range : library.savedRanges()) {
        EXPECT_TRUE(range->tags().empty());
        EXPECT_EQ(range->comboWeights().size(), 1326u);
        // The weights were held to 0...1.
        EXPECT_EQ(range->comboWeights().at(key("2s2h")), 1);
        EXPECT_EQ(range->createdAt(), range->updatedAt());
    }
    EXPECT_TRUE(savedNamed("BTN"));
    EXPECT_EQ(savedNamed("BTN")->id().uuidString(), firstId);
    EXPECT_EQ(savedNamed("CO")->id().uuidString(), secondId);
    // The legacy keys stay as they were.
    EXPECT_TRUE(legacy.data("handRange_v1"));
    EXPECT_TRUE(legacy.data("savedRanges_v1"));
}

// Valid old values are in place, so only the flag can be what stops the move. It is checked before
// the store is touched, as the counts of zero show.
TEST_F(RangeLibraryMigrationTest, WithTheFlagSetNothingIsReadOrWritten)
{
    defaults->setBoolean(u"migratedRangesToSwiftData_v1"_s, true);
    legacy.setData("handRange_v1", gridJson(filledGrid(1)));
    storeLegacyList(entry(firstId, "BTN", filledGrid(1)));
    library.migrateFromDefaults();
    EXPECT_EQ(fetches, 0);
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(stored().empty());
}

// The write happens even with nothing to move, and the flag is set after it, so the next launch
// skips the work.
TEST_F(RangeLibraryMigrationTest, WithoutLegacyDataItStillWritesOnceAndSetsTheFlag)
{
    library.migrateFromDefaults();
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(flagSet());
    EXPECT_TRUE(stored().empty());
}

TEST_F(RangeLibraryMigrationTest, BadLegacyPartsAreSkippedAndTheRestMoves)
{
    Grid ragged = filledGrid(1);
    // One row now has 12 columns. The whole grid is refused for it, so no working range is made.
    ragged[4].pop_back();
    legacy.setData("handRange_v1", gridJson(ragged));
    // A list entry with a bad grid is treated more gently than the working grid: the range is
    // still moved with its name and id, only without any combos.
    storeLegacyList(entry(firstId, "short", filledGrid(1, 12)));

    library.migrateFromDefaults();
    EXPECT_TRUE(flagSet());
    EXPECT_FALSE(library.findWorkingRange());
    library.reloadSavedRanges();
    ASSERT_EQ(library.savedRanges().size(), 1u);
    EXPECT_EQ(library.savedRanges()[0]->name(), "short");
    EXPECT_EQ(library.savedRanges()[0]->id().uuidString(), firstId);
    EXPECT_TRUE(library.savedRanges()[0]->comboWeights().empty());
}

// One value is sound JSON of the wrong type and the other isn't JSON at all. Both are passed over
// without a log line, and the flag is still set, so they aren't tried again at the next launch.
TEST_F(RangeLibraryMigrationTest, UndecodableLegacyDataIsSkippedSilently)
{
    legacy.setData("handRange_v1", "[[\"a\"]]");
    legacy.setData("savedRanges_v1", "{not json");
    library.migrateFromDefaults();
    EXPECT_TRUE(flagSet());
    EXPECT_TRUE(stored().empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(RangeLibraryMigrationTest, AnExistingWorkingRangeIsOverwrittenNotDoubled)
{
    const auto working = library.makeWorkingRange();
    container->mainContext().save();
    // Read back from the store before the move, as the mark against which both dates are compared
    // afterwards.
    const StoreDate made = stored()[0]->updatedAt();
    legacy.setData("handRange_v1", gridJson(filledGrid(0.25)));

    library.migrateFromDefaults();
    const Records records = stored();
    ASSERT_EQ(records.size(), 1u);
    // The same id shows that the existing record was changed in place and not replaced by a new
    // one.
    EXPECT_EQ(records[0]->id(), working->id());
    EXPECT_EQ(records[0]->comboWeights().at(key("KsKh")), 0.25);
    // Not strictly later, because the clock may show the same time for both. The creation date
    // must not move at all.
    EXPECT_GE(records[0]->updatedAt(), made);
    EXPECT_EQ(records[0]->createdAt(), made);
}

// The move changes an existing working range and adds a new saved one before its single save. When
// that save fails, the old weights have to be put back and the new record withdrawn, and the flag
// must stay unset so that the move is tried again.
TEST_F(RangeLibraryMigrationTest, AFailedWriteLeavesNoRangeBehindAndTheFlagUnset)
{
    const auto working = library.makeWorkingRange();
    working->setComboWeights({{"AsAh", 1}});
    container->mainContext().save();
    legacy.setData("handRange_v1", gridJson(filledGrid(0.5)));
    storeLegacyList(entry(firstId, "BTN", filledGrid(1)));

    failSaves = 1;
    library.migrateFromDefaults();
    EXPECT_FALSE(flagSet());
    EXPECT_EQ(library.storeError(), QString::fromStdString(StoreMessages::legacyRangesNotMoved(ioError)));
    EXPECT_EQ(log.lines().back(), "[RangeLibrary] SAVE FAILED: disk I/O error");
    // Checked on the object itself, which the context shares, so the weights were restored in
    // memory and not just left unwritten.
    EXPECT_EQ(working->comboWeights(), (RangeModel::ComboWeights{{"AsAh", 1}}));

    // Another writer's save through the shared context stores none of the withdrawn changes.
    library.save(rangeOfCombos({"KsKh"}), u"CO"_s);
    Records records = stored();
    // The working range from the setup and the new "CO" make two. A third would be the withdrawn
    // "BTN".
    EXPECT_EQ(records.size(), 2u);
    EXPECT_FALSE(std::any_of(records.begin(), records.end(), [](const auto& r) { return r->name() == "BTN"; }));
    EXPECT_EQ(library.findWorkingRange()->comboWeights(), (RangeModel::ComboWeights{{"AsAh", 1}}));

    // The next launch moves them.
    library.migrateFromDefaults();
    EXPECT_TRUE(flagSet());
    library.reloadSavedRanges();
    EXPECT_TRUE(savedNamed("BTN"));
    EXPECT_EQ(library.findWorkingRange()->comboWeights().size(), 1326u);
}

// Here the working range didn't exist before, so there are no old weights to restore: the record
// the move created has to go altogether.
TEST_F(RangeLibraryMigrationTest, AFailedWriteWithdrawsAWorkingRangeItMade)
{
    legacy.setData("handRange_v1", gridJson(filledGrid(0.5)));
    failSaves = 1;
    library.migrateFromDefaults();
    EXPECT_FALSE(library.findWorkingRange());
    library.save(rangeOfCombos({"KsKh"}), u"CO"_s);
    EXPECT_EQ(rangeNames(stored()), std::vector<std::string>{"CO"});
}

// The launch's range-library step over the real library: the move, the working range into the
// application's grid, then the list.
class NoSpotStore final : public LaunchSpotStore {
public:
    // Called by the launch in the middle of its run. Loading into a grid of its own tests whether
    // the library is already migrated at that moment, without touching the application's grid.
    void migrateWorkingRange(LaunchRangeLibrary& library, Preferences&) override
    {
        HandRange fresh;
        readWorkingRange = library.loadWorkingRange(fresh);
    }
    void migrateUntitledToDrafts() override {}
    void backfillFinalPots() override {}
    void seedSampleSpotIfNeeded(Preferences&, bool) override {}
    void refresh() override {}

    // Stays false if the launch skips the step or runs it before the move, so the test below
    // catches both.
    bool readWorkingRange = false;
};

TEST_F(RangeLibraryMigrationTest, TheLaunchStepMigratesLoadsAndLists)
{
    legacy.setData("handRange_v1", gridJson(filledGrid(0.5)));
    storeLegacyList(entry(firstId, "BTN", filledGrid(1)));
    HandRange appGrid;
    NoSpotStore store;
    AppLaunch{.library = library, .workingRange = appGrid, .store = store, .defaults = *defaults, .launchAlerts = {}}
        .run();
    EXPECT_TRUE(flagSet());
    // The store loaded into its own grid, so this weight can only have come from the launch
    // filling the application's grid.
    EXPECT_EQ(appGrid.cell(AA, AA).weight, 0.5);
    EXPECT_EQ(rangeNames(library.savedRanges()), std::vector<std::string>{"BTN"});
    EXPECT_TRUE(store.readWorkingRange);
}

} // namespace
