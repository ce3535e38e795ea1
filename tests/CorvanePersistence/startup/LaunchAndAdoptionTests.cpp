/*
 * Drives the store's launch against real SQLite files in a temporary folder and checks what each
 * outcome leaves behind: the container's URL, the in-memory flag, pending alerts, log lines and
 * the bytes on disk. The tests go from a direct launch, through preparation and adoption from an
 * older shared store, to the two-step opening where a store in memory stands in until the library
 * replaces it. Alerts and the log sink are shared by the whole process, so the fixture resets them
 * around each test. Files are closed before their bytes are compared or another connection alters
 * them, which is why many containers live in inner blocks.
 */
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvanePersistence/LaunchOpening.h"
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/library/RangeModel.h"
#include "CorvanePersistence/library/SpotMemberModel.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/startup/LaunchBackup.h"
#include "CorvanePersistence/startup/LibraryInspection.h"
#include "CorvanePersistence/startup/StartupAlerts.h"
#include "CorvanePersistence/startup/StoreAdoption.h"
#include "CorvanePersistence/startup/StoreLocation.h"
#include "CorvanePersistence/startup/StoreMessages.h"
#include "CorvanePersistence/startup/SystemLog.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "CorvanePersistence/store/StoreError.h"
#include "tests/CorvanePersistence/support/StoreTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <sqlite3.h>
#include <thread>

using namespace corvane;
using namespace corvane::StoreStartup;
namespace fs = std::filesystem;

namespace {

// gtest builds a new fixture object for each test, so the folder, the captured log and the
// key-value store start afresh. Only the alerts and the log sink outlive a test, and those are
// what SetUp and TearDown handle.
class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pendingAlerts().clear();
        SystemLog::setSink([this](const std::string& line) { log.push_back(line); });
    }
    // The sink holds a pointer to this fixture, which is destroyed right after the test. Replacing
    // it here keeps a later log line from being pushed into a dead vector.
    void TearDown() override { SystemLog::setSink({}); }

    // Counts whole lines that are equal to the text, not lines that contain it, so rewording the
    // message in the library makes this return 0 and fails the tests that expect 1.
    int inMemoryLines() const
    {
        return int(
            std::count(log.begin(), log.end(), "[StoreStartup] RUNNING IN-MEMORY \u2014 on-disk store failed to open"));
    }

    // Fills both the fields that adoption carries over (name, board, active slot, notes, schema
    // version) and those it resets (draft, tags, dead cards, star). The second group needs values
    // other than the defaults, or the adoption test could not tell a reset field from a copied
    // one.
    static std::shared_ptr<SpotModel> spot(const std::string& name)
    {
        auto s = std::make_shared<SpotModel>();
        s->setName(name);
        s->setBoardSlots({"Ah", "?", "", "", ""});
        s->setActiveSlot(2);
        s->setNotes("notes of " + name);
        s->setSchemaVersion(2);
        s->setIsDraft(true);
        s->setTags({"tagged"});
        s->setDeadCards({"2c"});
        s->setStarredAt(std::chrono::system_clock::now());
        return s;
    }

    // An older shared store with the given spots (each with its number of seats) and ranges.
    void makeOlderStore(const std::vector<int>& seatsPerSpot, int ranges)
    {
        // The second argument of configuration decides whether the file may be written: with
        // false, a later save fails as read-only. The container is local, so the older file is
        // closed again by the time a test reads its bytes or adopts from it.
        ModelContainer older(PersistenceController::schema(), PersistenceController::configuration(shared, true));
        auto& context = older.mainContext();
        for (std::size_t i = 0; i < seatsPerSpot.size(); ++i) {
            auto s = spot("spot " + std::to_string(i));
            context.insert(s);
            std::vector<std::shared_ptr<SpotMemberModel>> seats;
            for (int k = 0; k < seatsPerSpot[i]; ++k) {
                auto seat = std::make_shared<SpotMemberModel>();
                seat->setSlot(k);
                seat->setFilterModes({{"topPair", "keep"}});
                context.insert(seat);
                seats.push_back(seat);
            }
            // Called for a spot with no seats too. With seatsPerSpot {2, 0, 4} this gives three
            // spots holding 2, 0 and 4 seats, their slots numbered from 0 within each spot.
            s->setMembers(seats);
        }
        for (int r = 0; r < ranges; ++r) {
            auto range = std::make_shared<RangeModel>();
            range->setName("range " + std::to_string(r));
            range->setTags({"open"});
            range->setSchemaVersion(3);
            context.insert(range);
        }
        context.save();
    }

    // Must stay above library and shared: members are initialised in declaration order and both
    // paths come from this folder. It is also destroyed after them.
    storetest::TemporaryFolder folder;
    fs::path library = folder.path("Corvane.store");
    fs::path shared = folder.path("default.store");
    std::vector<std::string> log;
    MemoryKeyValueStore defaults;
};

} // namespace

TEST_F(LaunchTest, AnOverrideNeverRunsThePreparation)
{
    // Set only inside the callback, so it tells whether the launch called it at all. The callback
    // would also return no path, which would leave the launch nothing to open.
    bool prepared = false;
    auto container = PersistenceController::launchContainer(library, [&] {
        prepared = true;
        return std::optional<fs::path>();
    });
    EXPECT_FALSE(prepared);
    EXPECT_FALSE(isRunningInMemory());
    EXPECT_EQ(container->configuration().url, library);
    // The file did not exist before the launch, so finding the spot table in it shows that opening
    // created the tables on disk, not just an empty file.
    const auto tables = listTables(library).tables;
    EXPECT_NE(std::find(tables.begin(), tables.end(), "ZSPOTMODEL"), tables.end());
}

TEST_F(LaunchTest, NothingToOpenRunsInMemoryWithOneLogLine)
{
    // With neither a named library nor a path from the preparation, the launch still returns a
    // usable container, one without a URL.
    auto container = PersistenceController::launchContainer(std::nullopt, [] { return std::optional<fs::path>(); });
    EXPECT_TRUE(isRunningInMemory());
    EXPECT_EQ(container->configuration().url, std::nullopt);
    EXPECT_EQ(inMemoryLines(), 1);
    // Together with the count above, this rules out any second line of another kind.
    EXPECT_EQ(log.size(), 1u);

    // An empty callback is enough here because a launch with a named library does not call it.
    auto again = PersistenceController::launchContainer(library, {});
    EXPECT_FALSE(isRunningInMemory()) << "each launch starts from a clear flag";
}

TEST_F(LaunchTest, AnOverrideThatDoesNotOpenIsLeftAsItWas)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // launch sees all 4096 bytes. They lack the header SQLite expects, so the file cannot open as
    // a database.
    std::ofstream(library, std::ios::binary) << std::string(4096, 'x');
    auto container = PersistenceController::launchContainer(library, {});
    EXPECT_TRUE(isRunningInMemory());
    EXPECT_EQ(inMemoryLines(), 1);
    EXPECT_EQ(storetest::bytes(library), std::string(4096, 'x'));
    EXPECT_TRUE(pendingAlerts().empty()) << "an override is never inspected or set aside";
}

// A named library that cannot be read as one: left byte for byte, and the notice names the file
// and says nothing will be saved, while the log keeps SQLite's reason.
TEST_F(LaunchTest, ANamedLibraryThatCannotBeReadIsNamedInTheNotice)
{
    {
        // Forty spots are there only to make the file large enough to cut. The block closes the
        // container so that the bytes read below are the finished file.
        ModelContainer made(PersistenceController::schema(), PersistenceController::configuration(library, true));
        for (int i = 0; i < 40; ++i)
            made.mainContext().insert(spot("spot " + std::to_string(i)));
        made.mainContext().save();
    }
    const std::string whole = storetest::bytes(library);
    // Guards the first case: cutting to 4096 + 100 = 4196 bytes damages the library only if the
    // whole is clearly longer.
    ASSERT_GT(whole.size(), 8192u);
    // Three kinds of damage: a valid header whose later pages are gone, a file shorter than
    // SQLite's 100-byte header (60 bytes), and a file of ordinary size with no header at all.
    const std::vector<std::pair<std::string, std::string>> files{
        {"truncated after its first page", whole.substr(0, 4096 + 100)},
        {"cut inside its header", whole.substr(0, 60)},
        {"not a database", std::string(4096, 'x')},
    };
    for (const auto& [what, content] : files) {
        SCOPED_TRACE(what);
        // The log is cleared per case because its size and first entry are checked below.
        log.clear();
        std::ofstream(library, std::ios::binary | std::ios::trunc) << content;

        auto container = PersistenceController::launchContainer(library, {});

        EXPECT_TRUE(isRunningInMemory());
        EXPECT_EQ(storetest::bytes(library), content);
        EXPECT_EQ(inMemoryNotice(), StoreMessages::namedLibraryNotRead(library));
        EXPECT_NE(inMemoryNotice().find(library.string()), std::string::npos);
        // Stops the test before log[0] is read from an empty vector. The reason must come first,
        // ahead of the other line the launch writes.
        ASSERT_EQ(log.size(), 2u);
        EXPECT_TRUE(log[0].starts_with("[StoreStartup] could not read " + library.string() + " as a library: "))
            << log[0];
        // The prefix check above would pass with nothing after the colon. A longer line proves
        // that a reason was added.
        EXPECT_GT(log[0].size(), ("[StoreStartup] could not read " + library.string() + " as a library: ").size());
    }
    // Runs after three launches that left a notice naming the file, so it also shows that the
    // notice is set anew by each launch.
    PersistenceController::launchContainer(std::nullopt, [] { return std::optional<fs::path>(); });
    EXPECT_EQ(inMemoryNotice(), StoreMessages::runningInMemory) << "without a named library, the general notice";
}

TEST_F(LaunchTest, ANamedLibraryWithoutItsSpotsTableSaysSoInTheLog)
{
    {
        ModelContainer made(PersistenceController::schema(), PersistenceController::configuration(library, true));
        made.mainContext().insert(spot("kept"));
        made.mainContext().save();
    }
    // A plain SQLite connection removes the table behind the container's back. It is closed before
    // the launch, so the change is on disk and no lock is left on the file.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(library.string().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE ZSPOTMODEL", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    auto container = PersistenceController::launchContainer(library, {});

    // A lost table is no reason to fall back to memory: the launch rebuilds it and goes on with
    // the file, telling of the loss in the log alone.
    EXPECT_FALSE(isRunningInMemory());
    EXPECT_EQ(std::count(log.begin(), log.end(),
                         "[StoreStartup] the library at " + library.string() +
                             " lacked its table of SpotModel records; it was made anew, empty"),
              1);
    log.clear();
    // Closes the repaired library before it is launched again, so the second launch reads what the
    // first one stored.
    container.reset();
    PersistenceController::launchContainer(library, {});
    EXPECT_TRUE(log.empty()) << "the next launch finds the table";
    // A file that does not exist yet has no tables either, but it must not be reported like a
    // library that lost one.
    PersistenceController::launchContainer(folder.path("new.store"), {});
    EXPECT_TRUE(log.empty()) << "a new file lacks nothing";
}

TEST_F(LaunchTest, PreparationWithoutTheLockMovesAndCopiesNothing)
{
    const fs::path backups = folder.path("Backups");
    std::ofstream(library, std::ios::binary) << std::string(4096, 'x');
    // No path comes back because the file is not a readable library. Without the lock it must also
    // stay where it is, so the user gets an alert instead of a moved file.
    EXPECT_EQ(prepare(library, backups, FileSystem::standard(), {}, LibraryAccess::unlocked), std::nullopt);
    EXPECT_EQ(storetest::bytes(library), std::string(4096, 'x'));
    // fs::is_empty throws for a path that does not exist, so this also relies on the backups
    // folder being there after the call.
    EXPECT_TRUE(fs::is_empty(backups));
    ASSERT_EQ(pendingAlerts().size(), 1u);
    EXPECT_EQ(pendingAlerts()[0].message, StoreMessages::libraryFileLeftUnopened(library));

    // Clears the way for the second half, where a real library stands at the same path and
    // preparation returns it for opening.
    fs::remove(library);
    {
        ModelContainer made(PersistenceController::schema(), PersistenceController::configuration(library, true));
    }
    EXPECT_EQ(prepare(library, backups, FileSystem::standard(), {}, LibraryAccess::unlocked), library);
    EXPECT_TRUE(fs::is_empty(backups)) << "no launch backup without the lock";
}

TEST_F(LaunchTest, AdoptionCopiesSpotsWithSeatsAndRangesOnce)
{
    // Three spots and two ranges make the 5 rows named in the log and the alert below. The six
    // seats travel with their spots and are not counted.
    makeOlderStore({2, 0, 4}, 2);
    // Kept to show that adoption only reads the older store: the file must be identical
    // afterwards.
    const auto olderBytes = storetest::bytes(shared);
    auto into = PersistenceController::container(true);

    adoptFromSharedDefaultIfNeeded(*into, shared, defaults, adoptionFlagKey);
    EXPECT_EQ(defaults.data("adoptedFromSharedDefault_v1"), "true");
    EXPECT_EQ(log, std::vector<std::string>{"[StoreStartup] adopted 5 Corvane rows from the shared default store"});
    ASSERT_EQ(pendingAlerts().size(), 1u);
    EXPECT_EQ(pendingAlerts()[0],
              (Alert{AlertTier::info, "Corvane adopted 5 documents from the old shared store into its new home."}));
    EXPECT_EQ(storetest::bytes(shared), olderBytes);

    // Opened without write access, purely as the source to compare the copies with.
    ModelContainer older(PersistenceController::schema(), PersistenceController::configuration(shared, false));
    auto olderSpots = older.mainContext().fetch<SpotModel>();
    auto spots = into->mainContext().fetch<SpotModel>();
    ASSERT_EQ(spots.size(), 3u);
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const auto& copy = *spots[i];
        // Pairs the two stores by position, so the comparison depends on both fetches returning
        // the spots in the same order.
        const auto& original = *olderSpots[i];
        SCOPED_TRACE(original.name());
        EXPECT_EQ(copy.id(), original.id());
        EXPECT_EQ(copy.name(), original.name());
        EXPECT_EQ(copy.createdAt(), original.createdAt());
        EXPECT_EQ(copy.updatedAt(), original.updatedAt());
        EXPECT_EQ(copy.boardSlots(), original.boardSlots());
        EXPECT_EQ(copy.activeSlot(), 2);
        EXPECT_EQ(copy.notes(), original.notes());
        EXPECT_EQ(copy.schemaVersion(), 2);
        // From here on the original has values that the copy must not have: the draft mark, tags,
        // dead cards and star are left behind.
        EXPECT_FALSE(copy.isDraft());
        EXPECT_TRUE(copy.tags().empty());
        EXPECT_TRUE(copy.deadCards().empty());
        EXPECT_EQ(copy.starredAt(), std::nullopt);
        EXPECT_EQ(copy.folderID(), std::nullopt);
        // The members are optional. Turning an absent list into an empty one lets the spot without
        // seats compare equal whichever way each store represents it.
        const auto seats = copy.members().value_or(SpotModel::Members::value_type{});
        const auto olderSeats = original.members().value_or(SpotModel::Members::value_type{});
        ASSERT_EQ(seats.size(), olderSeats.size());
        for (std::size_t k = 0; k < seats.size(); ++k) {
            EXPECT_EQ(seats[k]->id(), olderSeats[k]->id());
            EXPECT_EQ(seats[k]->slot(), olderSeats[k]->slot());
            EXPECT_EQ(seats[k]->filterModes(), olderSeats[k]->filterModes());
        }
    }
    const auto ranges = into->mainContext().fetch<RangeModel>();
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0]->schemaVersion(), 3);
    EXPECT_EQ(ranges[0]->id(), older.mainContext().fetch<RangeModel>()[0]->id());

    log.clear();
    adoptFromSharedDefaultIfNeeded(*into, shared, defaults, adoptionFlagKey);
    EXPECT_TRUE(log.empty()) << "the flag keeps the older file from being looked at again";
    EXPECT_EQ(into->mainContext().fetch<SpotModel>().size(), 3u);

    // Removing the flag forces a second pass over the same file. The ids are then the only thing
    // that prevents duplicates, so the count stays at 3 and the log reports 0 rows.
    defaults.remove(adoptionFlagKey);
    adoptFromSharedDefaultIfNeeded(*into, shared, defaults, adoptionFlagKey);
    EXPECT_EQ(into->mainContext().fetch<SpotModel>().size(), 3u) << "ids already held are not copied again";
    EXPECT_EQ(log.back(), "[StoreStartup] adopted 0 Corvane rows from the shared default store");
}

TEST_F(LaunchTest, AdoptionSetsTheFlagSilentlyWhenThereIsNothingOfOurs)
{
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    // In each case the older file holds no spot table, whether it is absent, unreadable, empty or
    // foreign. All of them settle the question for good, so the flag is set and nobody is told.
    const Case cases[] = {
        {"no older file", [] {}},
        {"not a database", [this] { std::ofstream(shared, std::ios::binary) << std::string(4096, 'x'); }},
        {"an empty file", [this] { std::ofstream(shared, std::ios::binary) << ""; }},
        {"another program's tables", [this] { storetest::execute(shared, "CREATE TABLE notes (x)"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts every shared trace of the previous case back to its start. Removing a file that is
        // not there is not an error, which the first case needs.
        fs::remove(shared);
        defaults.remove(adoptionFlagKey);
        log.clear();
        pendingAlerts().clear();
        c.make();
        auto into = PersistenceController::container(true);
        adoptFromSharedDefaultIfNeeded(*into, shared, defaults, adoptionFlagKey);
        EXPECT_EQ(defaults.data(adoptionFlagKey), "true");
        EXPECT_TRUE(log.empty());
        EXPECT_TRUE(pendingAlerts().empty());
        EXPECT_TRUE(into->mainContext().fetch<SpotModel>().empty());
    }
}

TEST_F(LaunchTest, AnEmptySpotTableAdoptsZeroWithoutAnAlert)
{
    // The tables exist but hold nothing. Unlike the cases above, this counts as a store of ours,
    // so the log gets its line, while an alert about 0 documents would tell the user nothing.
    makeOlderStore({}, 0);
    auto into = PersistenceController::container(true);
    adoptFromSharedDefaultIfNeeded(*into, shared, defaults, adoptionFlagKey);
    EXPECT_EQ(log, std::vector<std::string>{"[StoreStartup] adopted 0 Corvane rows from the shared default store"});
    EXPECT_TRUE(pendingAlerts().empty());
    EXPECT_EQ(defaults.data(adoptionFlagKey), "true");
}

TEST_F(LaunchTest, AFailedReadOrSaveIsReportedAndTriedAgainLater)
{
    makeOlderStore({1}, 1);
    auto into = PersistenceController::container(true);

    // The older store is busy: nothing can be read from it this launch.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(shared.c_str(), &holder), SQLITE_OK);
    // The journal mode is switched first because in WAL mode an exclusive transaction does not
    // keep readers out. With a rollback journal it does, so adoption finds the store busy.
    sqlite3_exec(holder, "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    adoptFromSharedDefaultIfNeeded(*into, shared, defaults, adoptionFlagKey);
    // Nothing was written in the transaction. Ending it only gives up the lock, so the attempts
    // below can read the store.
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    // A busy file may be free next time, so the flag stays unset and the next launch tries again.
    EXPECT_EQ(defaults.data(adoptionFlagKey), std::nullopt);
    ASSERT_EQ(pendingAlerts().size(), 1u);
    EXPECT_EQ(pendingAlerts()[0].tier, AlertTier::error);
    EXPECT_TRUE(pendingAlerts()[0].message.starts_with(
        "Corvane found spots and ranges from an older version but could not bring them into its library."));
    EXPECT_TRUE(log.at(0).starts_with("[StoreStartup] adoption failed: ")) << log.at(0);
    EXPECT_TRUE(into->mainContext().fetch<SpotModel>().empty());

    // A library that cannot be written: the save fails and nothing is adopted.
    const fs::path readOnly = folder.path("readonly.store");
    {
        // Creates the file with its tables beforehand, since the read-only container opened next
        // could not make them.
        ModelContainer made(PersistenceController::schema(), PersistenceController::configuration(readOnly, true));
    }
    // Reading from the older store now works and the failure moves to the save, whose SQLite text
    // ends up in the log.
    ModelContainer locked(PersistenceController::schema(), PersistenceController::configuration(readOnly, false));
    pendingAlerts().clear();
    log.clear();
    adoptFromSharedDefaultIfNeeded(locked, shared, defaults, adoptionFlagKey);
    EXPECT_EQ(defaults.data(adoptionFlagKey), std::nullopt);
    EXPECT_EQ(pendingAlerts().at(0).tier, AlertTier::error);
    EXPECT_EQ(log.at(0), "[StoreStartup] adoption failed: attempt to write a readonly database");

    // The next launch tries again and succeeds.
    pendingAlerts().clear();
    // Uses the same container as the first, failed attempt. Exactly one spot and one range
    // afterwards means that attempt left no half-adopted rows in it.
    adoptFromSharedDefaultIfNeeded(*into, shared, defaults, adoptionFlagKey);
    EXPECT_EQ(defaults.data(adoptionFlagKey), "true");
    EXPECT_EQ(into->mainContext().fetch<SpotModel>().size(), 1u);
    EXPECT_EQ(into->mainContext().fetch<RangeModel>().size(), 1u);
}

TEST_F(LaunchTest, AnOlderStoreThatCanNeverBeReadIsReportedOnceAndNotTriedAgain)
{
    // A spot table without the key column: no later launch reads it either.
    storetest::execute(shared, "CREATE TABLE ZSPOTMODEL (ZNAME TEXT); INSERT INTO ZSPOTMODEL VALUES ('old')");
    auto into = PersistenceController::container(true);
    // Two rounds stand for two launches. A lasting failure sets the flag although nothing was
    // adopted, so the second round returns early and there is one alert and one log line, not two
    // of each.
    for (int launch = 0; launch < 2; ++launch)
        adoptFromSharedDefaultIfNeeded(*into, shared, defaults, adoptionFlagKey);
    EXPECT_EQ(defaults.data(adoptionFlagKey), "true");
    ASSERT_EQ(pendingAlerts().size(), 1u);
    EXPECT_EQ(pendingAlerts()[0].tier, AlertTier::error);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].starts_with("[StoreStartup] adoption failed: ")) << log[0];
    EXPECT_TRUE(into->mainContext().fetch<SpotModel>().empty());
}

TEST_F(LaunchTest, TheFormatMarkDecidesWhetherALibraryOpensAndHow)
{
    using Rows = std::vector<std::vector<std::string>>;
    // The three ways a launch can treat a file: opened and marked, opened without write access, or
    // not opened at all with a store in memory instead.
    enum class Outcome { opens, readOnly, leftUnopened };
    struct Case {
        const char* name;
        const char* afterwards; // SQL run on a library of ours with one spot, or "" for no file
        Outcome outcome;
    };
    // SQLite returns application_id as decimal text, so the constant is turned into the same form,
    // 1129469518, for comparison with the query result.
    const std::string ours = std::to_string(0x4352564E);
    // Format 1 is the current one. A library with format 0 or with no mark is opened and brought
    // to 1, format 2 is opened read-only, and a foreign id or an unreadable layout keeps the file
    // closed.
    const Case cases[] = {
        {"a new file", "", Outcome::opens},
        {"today's library without a mark", "PRAGMA application_id = 0; PRAGMA user_version = 0", Outcome::opens},
        {"an older format", "PRAGMA user_version = 0", Outcome::opens},
        {"a newer format", "PRAGMA user_version = 2", Outcome::readOnly},
        {"another program's id", "PRAGMA application_id = 1234", Outcome::leftUnopened},
        {"our tables in a layout we cannot read",
         "PRAGMA application_id = 0; DROP TABLE ZSPOTMODEL; CREATE TABLE ZSPOTMODEL (Z_PK INTEGER PRIMARY KEY, ZID "
         "BLOB);"
         "INSERT INTO ZSPOTMODEL VALUES (1, x'00112233445566778899AABBCCDDEEFF')",
         Outcome::leftUnopened},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(library);
        pendingAlerts().clear();
        // Tests the first character, so an empty string means that no file is made and the launch
        // starts from nothing.
        if (*c.afterwards) {
            {
                auto made = PersistenceController::container(false, library);
                made->mainContext().insert(spot("stored"));
                made->mainContext().save();
            }
            storetest::execute(library, c.afterwards);
        }
        // Taken after the SQL has run, so it holds the altered library exactly as the launch will
        // find it.
        const std::string before = *c.afterwards ? storetest::bytes(library) : "";
        auto container = PersistenceController::launchContainer(library, {});
        switch (c.outcome) {
        case Outcome::opens:
            EXPECT_FALSE(isRunningInMemory());
            EXPECT_TRUE(pendingAlerts().empty());
            EXPECT_EQ(container->mainContext().fetch<SpotModel>().size(), *c.afterwards ? 1u : 0u);
            // The container is closed before the marks are read back through a separate
            // connection.
            container.reset();
            EXPECT_EQ(storetest::query(library, "PRAGMA application_id"), (Rows{{ours}}));
            EXPECT_EQ(storetest::query(library, "PRAGMA user_version"), (Rows{{"1"}}));
            break;
        case Outcome::readOnly:
            EXPECT_FALSE(isRunningInMemory());
            ASSERT_EQ(pendingAlerts().size(), 1u);
            EXPECT_EQ(pendingAlerts()[0].tier, AlertTier::error);
            // The alert must name the format found in the file, 2 in this case, not the one this
            // program writes.
            EXPECT_NE(pendingAlerts()[0].message.find("(library format 2)"), std::string::npos)
                << pendingAlerts()[0].message;
            ASSERT_EQ(container->mainContext().fetch<SpotModel>().size(), 1u);
            // Changing the object in memory is allowed. Only the save is refused, and the byte
            // comparison below shows that nothing reached the file.
            container->mainContext().fetch<SpotModel>()[0]->setName("changed");
            EXPECT_THROW(container->mainContext().save(), StoreError);
            container.reset();
            EXPECT_EQ(storetest::bytes(library), before);
            break;
        case Outcome::leftUnopened:
            EXPECT_TRUE(isRunningInMemory());
            EXPECT_EQ(pendingAlerts().size(), 1u);
            // Uses at() because the size check above does not stop the test: with no alert it
            // throws instead of reading past the end.
            EXPECT_EQ(pendingAlerts().at(0).message, StoreMessages::libraryFileLeftUnopened(library));
            container.reset();
            EXPECT_EQ(storetest::bytes(library), before);
            break;
        }
    }
}

// The own library's launch backup is copied on a thread of its own while a store in memory
// stands in; the library opens in its place only once the copy is made, so the copy holds the
// library as the previous run left it, and the seven newest sets are kept.
TEST_F(LaunchTest, TheLaunchBackupIsCopiedBeforeTheLibraryOpensInTheStoreInMemory)
{
    {
        ModelContainer made(PersistenceController::schema(), PersistenceController::configuration(library, true));
        made.mainContext().insert(spot("kept"));
        made.mainContext().save();
    }
    const fs::path backups = folder.path("Backups");
    fs::create_directories(backups);
    // Makes eight older sets, numbered by day from 1 to 8. The launch adds a ninth, so keeping
    // seven means that the two oldest are removed.
    for (int i = 0; i < 8; ++i)
        std::ofstream(backups / ("Corvane-2026010" + std::to_string(i % 8 + 1) + "-120000.store")) << i;
    const std::string before = storetest::bytes(library);

    std::vector<LaunchOpening::Job> posted;
    // The posting function can run on the copying thread while this thread looks at the list, so
    // both sides take this lock.
    std::mutex postedLock;
    auto container = PersistenceController::beginLaunch();
    LaunchOpening opening(library, backups, std::nullopt, [&](LaunchOpening::Job job) {
        const std::lock_guard guard(postedLock);
        posted.push_back(std::move(job));
    });
    EXPECT_EQ(container->configuration().url, std::nullopt) << "a store in memory stands in meanwhile";
    bool copied = false;
    // Registered while the copy may be running or already done. Either way the callback has to
    // wait for the posted job to run.
    opening.whenCopied([&] { copied = true; });
    // Polls every 10 ms, at most 1000 times, so a copy that never reports fails the test after
    // about ten seconds instead of hanging it.
    for (int wait = 0; wait < 1000; ++wait) {
        {
            const std::lock_guard guard(postedLock);
            if (!posted.empty())
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(posted.size(), 1u) << "the copy tells the owning thread once";
    EXPECT_FALSE(copied) << "only on the owning thread, in its own turn";
    // The test thread plays the owning thread here: running the job is what calls the callback.
    posted[0]();
    EXPECT_TRUE(copied);

    // Switches the existing container over to the file, so whoever already holds that container
    // sees the library without getting a new object.
    opening.open(*container);

    EXPECT_FALSE(isRunningInMemory());
    EXPECT_EQ(container->configuration().url, library);
    const auto spots = container->mainContext().fetch<SpotModel>();
    ASSERT_EQ(spots.size(), 1u);
    EXPECT_EQ(spots[0]->name(), "kept");
    // Directory order is not defined, so the names are sorted. The timestamp in them has a fixed
    // width, which makes name order the same as age order and puts the new copy last.
    std::vector<std::string> sets;
    for (const auto& entry : fs::directory_iterator(backups))
        if (isBackupSetName(entry.path().filename().string()))
            sets.push_back(entry.path().filename().string());
    std::sort(sets.begin(), sets.end());
    ASSERT_EQ(sets.size(), 7u) << "the seven newest sets are kept";
    EXPECT_EQ(storetest::bytes(backups / sets.back()), before) << "the copy holds the library as it was";
    EXPECT_TRUE(pendingAlerts().empty());
}

// A named library has no launch backup: its opening is ready at once, posts nothing, copies
// nothing, and opens the library as the named one it is, its missing tables told in the log.
TEST_F(LaunchTest, ANamedLibrarysOpeningIsReadyAtOnceAndCopiesNothing)
{
    {
        ModelContainer made(PersistenceController::schema(), PersistenceController::configuration(library, true));
        made.mainContext().insert(spot("kept"));
        made.mainContext().save();
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(library.string().c_str(), &db), SQLITE_OK);
    // The range table goes this time, so the spot survives and can show that the rest of the
    // library is kept.
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE ZRANGEMODEL", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    int posts = 0;
    auto container = PersistenceController::beginLaunch();
    // No backups folder is given, and the library is passed again as the named one. That last
    // argument goes with the table report expected in the log.
    LaunchOpening opening(library, std::nullopt, library, [&](LaunchOpening::Job) { ++posts; });
    bool ready = false;
    // Contrast with the backup case: with no copy under way the callback runs inside this call,
    // without a posted job.
    opening.whenCopied([&] { ready = true; });
    EXPECT_TRUE(ready) << "nothing to copy: ready in the same turn";
    opening.open(*container);

    EXPECT_EQ(posts, 0);
    EXPECT_FALSE(isRunningInMemory());
    EXPECT_EQ(container->configuration().url, library);
    const auto spots = container->mainContext().fetch<SpotModel>();
    ASSERT_EQ(spots.size(), 1u);
    EXPECT_EQ(spots[0]->name(), "kept");
    EXPECT_EQ(std::count(log.begin(), log.end(),
                         "[StoreStartup] the library at " + library.string() +
                             " lacked its table of RangeModel records; it was made anew, empty"),
              1);
    // Looks in the folder that holds the library, in case a copy had been put beside it for want
    // of a backups folder.
    for (const auto& entry : fs::directory_iterator(folder.path("")))
        EXPECT_FALSE(isBackupSetName(entry.path().filename().string())) << entry.path();
    EXPECT_TRUE(pendingAlerts().empty());
}

TEST_F(LaunchTest, AFailedLaunchBackupCopyIsReportedAndTheLibraryStillOpens)
{
    {
        ModelContainer made(PersistenceController::schema(), PersistenceController::configuration(library, true));
    }
    auto container = PersistenceController::beginLaunch();
    // The backups folder does not exist, so the copy fails. Posted jobs are thrown away and
    // whenCopied is not used, so open() by itself has to bring out the result of the copy.
    LaunchOpening opening(library, folder.path("no-backups-folder"), std::nullopt, [](LaunchOpening::Job) {});
    opening.open(*container);
    // A failed backup costs the user an alert, not the library: the file still opens in place of
    // the store in memory.
    EXPECT_FALSE(isRunningInMemory());
    EXPECT_EQ(container->configuration().url, library);
    ASSERT_EQ(pendingAlerts().size(), 1u);
    EXPECT_EQ(pendingAlerts()[0].tier, AlertTier::error);
    EXPECT_TRUE(pendingAlerts()[0].message.starts_with(
        "Corvane could not back up your library as it opened, so your newest backup is from an earlier launch."));
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(log.at(0).rfind("[StoreStartup] backup failed: ", 0), 0u);
}

// Whoever read every spot of the store in memory that the first frame showed finds the row set
// changed once the library opens in its place, whatever the two hold.
TEST_F(LaunchTest, TheLibraryOpenedInPlaceOfTheStoreInMemoryIsAnotherRowSet)
{
    {
        ModelContainer made(PersistenceController::schema(), PersistenceController::configuration(library, true));
        made.mainContext().insert(spot("on file"));
        made.mainContext().save();
    }
    auto container = PersistenceController::beginLaunch();
    // Read before the switch, from the same container that is asked again afterwards. A reader
    // that cached rows under this number must see it change, or it would go on showing the rows of
    // the store in memory.
    const std::uint64_t inMemory = container->mainContext().rowSetVersion(SpotModel::entity());
    LaunchOpening opening(library, std::nullopt, std::nullopt, [](LaunchOpening::Job) {});
    opening.open(*container);
    EXPECT_EQ(container->configuration().url, library);
    EXPECT_NE(container->mainContext().rowSetVersion(SpotModel::entity()), inMemory);
}

TEST_F(LaunchTest, AStoreInMemoryThatCannotReopenAtItsFileStaysAsItWas)
{
    std::ofstream(library, std::ios::binary) << std::string(4096, 'x');
    auto container = PersistenceController::container(true);
    container->mainContext().insert(spot("in memory"));
    // Saved before the attempt, so the store has both contents and a working state that a failed
    // reopen could damage.
    container->mainContext().save();
    // The file is not a database, so the reopen throws. The checks below require it to leave the
    // container without a URL, the file as it was and saving still possible.
    EXPECT_THROW(container->reopen(PersistenceController::configuration(library, true)), std::exception);
    EXPECT_EQ(container->configuration().url, std::nullopt);
    EXPECT_EQ(storetest::bytes(library), std::string(4096, 'x'));
    container->mainContext().insert(spot("after"));
    EXPECT_NO_THROW(container->mainContext().save());

    auto onFile = PersistenceController::container(false, folder.path("Other.store"));
    EXPECT_THROW(onFile->reopen(PersistenceController::configuration(library, true)), std::exception)
        << "only a store in memory is reopened";
}
