/*
 * Checks the launch steps that bring an older library up to date: moving the working range into a
 * draft spot, turning untitled spots into drafts and filling in final pots. A fake range library
 * supplies the working range, while the spots live in a real store file whose saves can be made to
 * fail. Tests prepare old data, run one step or the whole AppLaunch, then compare the listed
 * spots, log lines, save counts and the flag in the preferences. Many reopen the file, because
 * only that shows what reached the disk and not just the objects in memory.
 */
#include "Corvane/hands/SpotReplayStore.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/SpotStoreLaunch.h"
#include "CorvaneCore/ranges/HandRange.h"
#include "CorvanePersistence/library/RangeConversions.h"
#include "CorvanePersistence/library/SpotMemberModel.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sqlite3.h>
#include <string>
#include <utility>
#include <vector>

using namespace corvane;
using namespace corvane::spotstoretest;
using namespace Qt::StringLiterals;

namespace {

// Stands in for the range library with two separate outcomes: readable set to false is a failed
// read, while empty weights are a successful read that finds no range. The migration treats them
// differently, setting its flag only in the second case.
class WorkingRangeLibrary final : public LaunchRangeLibrary {
public:
    std::vector<std::vector<double>> weights;
    bool readable = true;

    void migrateFromDefaults() override {}
    bool loadWorkingRange(HandRange& range) override
    {
        // With no weights the caller's range is left untouched and the result is still true, since
        // a missing range is not an error.
        if (readable && !weights.empty())
            range.applyWeights(weights);
        return readable;
    }
    void reloadSavedRanges() override {}
};

class SpotStoreLaunchTest : public SpotStoreTest {
protected:
    // Starts with a range that exists but holds no hands, a 13 by 13 grid of zeros.
    SpotStoreLaunchTest() { library.weights.assign(13, std::vector<double>(13, 0.0)); }

    void migrate() { store->migrateWorkingRange(library, *defaults); }
    bool migrated() const { return defaults->readsAsTrue(u"migratedWorkingRangeToSpot_v1"_s); }

    std::shared_ptr<SpotModel> oldSpot(const std::string& name)
    {
        // Version 1 marks the spot as one the draft migration still has to visit. Saving straight
        // on the context bypasses the store's save call, so this setup neither adds to saves nor
        // obeys failSaves.
        auto spot = storedSpot(name);
        spot->setSchemaVersion(1);
        container->mainContext().save();
        return spot;
    }

    WorkingRangeLibrary library;
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults = file.open();
};

TEST_F(SpotStoreLaunchTest, AnEmptyOrMissingWorkingRangeOnlySetsTheFlag)
{
    migrate();
    EXPECT_TRUE(migrated());
    library.weights.clear();
    // The first run has set the flag, so it is removed to make the second run look at the library
    // again.
    defaults->remove(u"migratedWorkingRangeToSpot_v1"_s);
    migrate();
    EXPECT_TRUE(migrated());
    EXPECT_TRUE(store->recents().empty());
}

TEST_F(SpotStoreLaunchTest, AnUnreadableRangeLibraryIsTriedAgainNextLaunch)
{
    library.readable = false;
    // The flag stays unset, and that is what makes the next launch try again.
    migrate();
    EXPECT_FALSE(migrated());
    EXPECT_EQ(saves, 0);
}

TEST_F(SpotStoreLaunchTest, TheWorkingRangeBecomesOneDraftSpotOnce)
{
    library.weights[0][0] = 1.0; // AA
    migrate();
    EXPECT_TRUE(migrated());
    ASSERT_EQ(store->recents().size(), 1u);
    const auto& spot = *store->recents().front();
    EXPECT_EQ(spot.name(), "");
    EXPECT_TRUE(spot.isDraft());
    EXPECT_EQ(spot.schemaVersion(), 2);
    ASSERT_TRUE(spot.members());
    ASSERT_EQ(spot.members()->size(), 1u);
    // Cell [0][0] holds the pair of aces, and two of four suits can be picked in six ways, hence
    // the six combinations below.
    const auto& member = *spot.members()->front();
    EXPECT_EQ(member.slot(), 0);
    EXPECT_EQ(RangeConversions::weightedRange(member.comboWeights()).combos().size(), 6u);
    // The grid is still filled, so it is the flag that keeps a second draft from being made.
    migrate();
    EXPECT_EQ(store->recents().size(), 1u);
}

TEST_F(SpotStoreLaunchTest, AFailedSaveOfTheWorkingRangeLeavesNothingBehind)
{
    library.weights[0][0] = 1.0;
    failSaves = true;
    migrate();
    EXPECT_FALSE(migrated());
    failSaves = false;
    // The next save, of anything, does not write the spot after all.
    EXPECT_TRUE(store->persist("save"));
    // The file is read anew, since a spot left waiting in the context would have been written by
    // the save just above.
    reopen();
    store->refresh();
    EXPECT_TRUE(store->recents().empty());
    migrate();
    EXPECT_EQ(store->recents().size(), 1u);
}

TEST_F(SpotStoreLaunchTest, OldUntitledSpotsBecomeDrafts)
{
    for (const char* name : {"Untitled", "Untitled 4", "", "River"})
        oldSpot(name);
    log.clear();
    saves = 0;
    // Three of the four names count as untitled: "Untitled", "Untitled 4" and the empty one. River
    // keeps its name and is no draft, yet moves to version 2 with the others, all in one save.
    EXPECT_EQ(store->migrateUntitledToDrafts(), 3);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"[SpotStore] P12 migration: 3 untitled document(s) became drafts"}));
    ASSERT_EQ(store->recents().size(), 4u);
    for (const auto& spot : store->recents()) {
        EXPECT_EQ(spot->schemaVersion(), 2) << spot->name();
        EXPECT_EQ(spot->isDraft(), spot->name() != "River") << spot->name();
    }
    reopen();
    log.clear();
    saves = 0;
    // With each spot at version 2 there is nothing to do, so the second run neither saves nor
    // logs.
    EXPECT_EQ(store->migrateUntitledToDrafts(), 0);
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(log.empty());
}

// The launch steps over a library of older spots, with and without a working range to move: the
// spots are read once between them all, the untitled ones are drafts on disk, and Home's list
// holds every spot, newest first, as a fresh read lists them.
TEST_F(SpotStoreLaunchTest, ALaunchReadsTheSpotsOnceAndListsTheNewDrafts)
{
    for (const bool workingRange : {false, true}) {
        SCOPED_TRACE(workingRange ? "with a working range" : "without a working range");
        const StoreDate now = std::chrono::system_clock::now();
        // The ages are out of order on purpose, so the list expected below, by 1, 2, 3 and 4
        // hours, can only come from sorting.
        const std::vector<std::pair<std::string, int>> spots{{"Untitled", 3}, {"River", 1}, {"", 4}, {"Untitled 2", 2}};
        for (const auto& [name, hoursAgo] : spots) {
            oldSpot(name)->setUpdatedAt(now - std::chrono::hours(hoursAgo));
            container->mainContext().save();
        }
        reopen();
        library.weights[0][0] = workingRange ? 1.0 : 0.0;
        // The pass before this one has set the flag, which would keep the working range from being
        // moved in this one.
        defaults->remove(u"migratedWorkingRangeToSpot_v1"_s);
        saves = 0;
        spotTableReads = 0;
        HandRange loaded;
        SpotStoreLaunch steps(*store, [] { return std::unique_ptr<SpotSession>(); });
        AppLaunch{.library = library, .workingRange = loaded, .store = steps, .defaults = *defaults, .launchAlerts = {}}
            .run();

        EXPECT_EQ(spotTableReads, 1);
        // One save covers the untitled spots, and the working range adds a second when there is
        // one to move.
        EXPECT_EQ(saves, workingRange ? 2 : 1);
        const SpotStore::Spots listed = store->recents();
        store->refresh();
        EXPECT_EQ(listed, store->recents());
        std::vector<std::pair<std::string, bool>> drafts;
        for (const auto& spot : listed)
            drafts.emplace_back(spot->name(), spot->isDraft());
        auto expected = std::vector<std::pair<std::string, bool>>{
            {"River", false}, {"Untitled 2", true}, {"Untitled", true}, {"", true}};
        // The draft made from the working range is created during the launch, so it is newer than
        // the others and comes first.
        if (workingRange)
            expected.insert(expected.begin(), {"", true});
        EXPECT_EQ(drafts, expected);

        reopen();
        store->refresh();
        const SpotStore::Spots stored = store->recents();
        for (const auto& spot : stored) {
            EXPECT_EQ(spot->schemaVersion(), 2) << spot->name();
            EXPECT_EQ(spot->isDraft(), spot->name() != "River") << spot->name();
            // Empties the library for the next pass. The loop walks its own copy of the list, so
            // deletions cannot disturb it.
            store->deleteSpot(*spot);
        }
    }
}

// The window shows first over a store in memory, whose spots Home lists; the library opened
// in its place after is read all the same.
TEST_F(SpotStoreLaunchTest, TheLaunchReadsTheLibraryOpenedInPlaceOfTheStoreInMemory)
{
    oldSpot("Untitled");
    oldSpot("River");
    // The store goes before the container, as it was built on a reference to it.
    store.reset();
    container = PersistenceController::container(true);
    openStore();
    store->refresh();
    EXPECT_TRUE(store->recents().empty());
    // The store has already listed an empty library by now, and the launch must not take that
    // earlier read as good for the file opened here.
    PersistenceController::openAtLaunch(*container, libraryFile(), std::nullopt);

    HandRange loaded;
    SpotStoreLaunch steps(*store, [] { return std::unique_ptr<SpotSession>(); });
    AppLaunch{.library = library, .workingRange = loaded, .store = steps, .defaults = *defaults, .launchAlerts = {}}
        .run();
    ASSERT_EQ(store->recents().size(), 2u);
    for (const auto& spot : store->recents())
        EXPECT_EQ(spot->isDraft(), spot->name() == "Untitled") << spot->name();
}

TEST_F(SpotStoreLaunchTest, NoMigrationLineWhenTheSaveFailed)
{
    oldSpot("Untitled");
    log.clear();
    failSaves = true;
    // The result counts the spots changed, not the spots saved, so it is 1 even though the save
    // fails.
    EXPECT_EQ(store->migrateUntitledToDrafts(), 1);
    EXPECT_TRUE(std::ranges::none_of(
        log, [](const std::string& line) { return line.find("P12 migration") != std::string::npos; }));
    EXPECT_TRUE(store->saveError());
    EXPECT_FALSE(band.alerts().empty());
}

TEST_F(SpotStoreLaunchTest, QuitSettlesWhatAnOpenBatchOwes)
{
    UnsavedEdits edits;
    edits.add(std::make_shared<SpotStoreSettle>(*store));
    auto batch = store->openWriteBatch();
    auto spot = RecordCreation::firstWriteSpot(std::chrono::system_clock::now());
    spot->setName("Turn");
    container->mainContext().insert(spot);
    store->persist("save");
    // While the batch is open, persist() leaves the write waiting. flush() then has to settle it
    // with the batch still held.
    EXPECT_TRUE(store->mainContext().hasChanges());
    edits.flush();
    EXPECT_FALSE(store->mainContext().hasChanges());
    reopen();
    EXPECT_TRUE(store->spotModel(spot->id()));
}

} // namespace

// A library whose stored amounts reach the ends of 64 bits: a street pot stored as the REAL
// -5.6e283 reads as the least whole number, and two calls of 5e18 sum past the most. Neither
// pot is worked out, each keeps 0 with a line naming its replay, and the launch goes on to
// fill in the sound hand.
TEST_F(SpotStoreLaunchTest, FinalPotsThatCannotBeWorkedOutStayZeroAndTheLaunchGoesOn)
{
    using namespace SpotReplayStore;
    // The pot starts at 150, the small blind's call of 50 makes 200, and the flop bet and its call
    // add the amount twice. With 100 that gives 400; with 5e18 it gives 1e19, past the 64-bit
    // limit of about 9.22e18.
    const auto hand = [](std::int64_t call) {
        Plan plan;
        plan.smallBlindChips = 50;
        plan.bigBlindChips = 100;
        plan.players = {{"a", 1, "SB", 5'000'000'000'000'000'000, false, {}, {}},
                        {"b", 2, "BB", 5'000'000'000'000'000'000, false, {}, {}}};
        plan.streets = {
            {HHStreet::preflop, {}, 150, {{"a", ReplayVerb::call, 50, false}, {"b", ReplayVerb::check, 0, false}}},
            {HHStreet::flop,
             {"Ah", "7d", "2c"},
             200,
             {{"b", ReplayVerb::bet, call, false}, {"a", ReplayVerb::call, call, false}}}};
        return plan;
    };
    const auto attached = [&](const std::string& name, const Plan& plan) {
        auto spot = storedSpot(name);
        const auto replay = attach(plan, *spot, *store, true);
        // A final pot of 0 is what the backfill looks for. The key returned finds the replay
        // later, in the raw SQL and in the log lines.
        replay->setFinalPotChips(0);
        container->mainContext().save();
        return replay->persistentModelID().key;
    };
    const std::int64_t realPot = attached("Real pot", hand(100));
    const std::int64_t hugeCalls = attached("Huge calls", hand(5'000'000'000'000'000'000));
    const std::int64_t sound = attached("Sound", hand(100));
    reopen();
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(libraryFile().c_str(), &database), SQLITE_OK);
    const std::string damage = "UPDATE ZREPLAYSTREET SET ZPOTCHIPS = -5.6e283 WHERE Z_PK = (SELECT Z_TARGET FROM "
                               "ZSPOTREPLAY_STREETS WHERE Z_OWNER = " +
                               std::to_string(realPot) + " LIMIT 1)";
    ASSERT_EQ(sqlite3_exec(database, damage.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    // Proves that the update hit exactly one street; a statement matching no row would also return
    // SQLITE_OK.
    ASSERT_EQ(sqlite3_changes(database), 1);
    sqlite3_close(database);
    // Opened again so that the damaged amount is read from the file and not from objects loaded
    // earlier.
    reopen();
    log.clear();

    SpotStoreLaunch launch(*store, [] { return std::unique_ptr<SpotSession>(); });
    launch.backfillFinalPots();
    launch.refresh();

    std::map<std::int64_t, std::int64_t> pots;
    for (const auto& replay : store->fetchOrEmpty<SpotReplay>())
        pots[replay->persistentModelID().key] = replay->finalPotChips();
    // Each of the two bad replays keeps its 0, while the sound one gets 200 + 100 + 100 = 400.
    EXPECT_EQ(pots, (std::map<std::int64_t, std::int64_t>{{realPot, 0}, {hugeCalls, 0}, {sound, 400}}));
    for (const std::int64_t key : {realPot, hugeCalls})
        EXPECT_EQ(std::ranges::count(log, "[SpotReplayStore] the final pot of replay " + std::to_string(key) +
                                              " cannot be worked out (a negative amount or a pot beyond 64 bits); "
                                              "it stays 0"),
                  1);
    EXPECT_EQ(store->recents().size(), 3u);
}
