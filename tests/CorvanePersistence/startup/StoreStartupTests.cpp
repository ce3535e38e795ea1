/*
 * Exercises what happens to the library file before the program opens it, using real files and
 * real SQLite databases in a temporary folder. Preparation inspects the library first. A sound one
 * is backed up and its path returned; a damaged or foreign one is moved with its sidecars into a
 * stamped folder, and the path is returned for a fresh library; one that must stay where it is
 * yields no path. Outcomes reach the user through a shared list of alerts and the log, so the
 * fixture resets both around each test, and a fixed clock makes the stamped names predictable.
 */
#include "CorvanePersistence/startup/HomePath.h"
#include "CorvanePersistence/startup/LaunchBackup.h"
#include "CorvanePersistence/startup/LibraryInspection.h"
#include "CorvanePersistence/startup/StartupAlerts.h"
#include "CorvanePersistence/startup/StoreAdoption.h"
#include "CorvanePersistence/startup/StoreLocation.h"
#include "CorvanePersistence/startup/StoreMessages.h"
#include "CorvanePersistence/startup/SystemLog.h"
#include "tests/CorvanePersistence/support/StoreTestFiles.h"
#include "tests/CorvanePersistence/support/UnwritableFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <set>
#include <sqlite3.h>

using namespace corvane;
using namespace corvane::StoreStartup;
namespace fs = std::filesystem;

namespace {

// The real file system with chosen operations made to fail.
class FaultyFileSystem final : public FileSystem {
public:
    std::set<std::string> failMoveOf; // file names whose move fails
    std::set<std::string> failUndoOf; // file names whose move back fails
    std::set<std::string> failCopyTo; // target names whose copy fails
    bool failCreate = false;

    bool exists(const Path& p) const override { return standard().exists(p); }
    std::optional<SystemError> createDirectories(const Path& p) override
    {
        if (failCreate)
            return SystemError::posix(EACCES);
        return standard().createDirectories(p);
    }
    std::optional<std::vector<std::string>> list(const Path& p) const override { return standard().list(p); }
    std::optional<SystemError> move(const Path& from, const Path& to) override
    {
        // A move whose source lies in a "quarantine-" folder is a file being put back. Telling the
        // two directions apart lets a test fail the way out, the way back, or both for the same
        // file name.
        const bool back = from.parent_path().filename().string().starts_with("quarantine-");
        if ((back ? failUndoOf : failMoveOf).contains(from.filename().string()))
            return SystemError::posix(EXDEV);
        return standard().move(from, to);
    }
    std::optional<SystemError> copy(const Path& from, const Path& to) override
    {
        // Matched on the target name, because a backup's copies carry the stamp:
        // "Corvane-20261216-193405.store-wal" can fail while the copy of the library itself
        // succeeds.
        if (failCopyTo.contains(to.filename().string()))
            return SystemError::posix(ENOSPC);
        return standard().copy(from, to);
    }
    std::optional<SystemError> remove(const Path& p) override { return standard().remove(p); }
};

// Turns calendar fields into a moment, reading them as UTC. Stamps show the same fields only
// because the fixture sets the time zone to UTC as well. The tm structure counts years from 1900
// and months from 0, so December 2026 is stored as 126 and 11.
std::chrono::system_clock::time_point localAt(int year, int month, int day, int h, int m, int s)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = h;
    tm.tm_min = m;
    tm.tm_sec = s;
    return std::chrono::system_clock::from_time_t(timegm(&tm));
}

// Gives each test its own folder with an existing, empty Backups folder and no library yet, so a
// test starts from a first launch unless it writes a file.
class StoreStartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stamps are in local time; without a fixed zone, names such as "20261216-193405" would
        // depend on the machine. tzset makes the C library take up the new value.
        setenv("TZ", "UTC", 1);
        tzset();
        store = root / "Corvane" / "Corvane.store";
        backups = root / "Corvane" / "Backups";
        fs::create_directories(backups);
        // The alerts outlive a test because they are shared by the whole process, so leftovers
        // would break the checks on their number.
        pendingAlerts().clear();
        SystemLog::setSink([this](const std::string& line) { log.push_back(line); });
    }
    // The sink captures this fixture, which is destroyed after the test; a later log line must not
    // reach it.
    void TearDown() override { SystemLog::setSink({}); }

    static void write(const Path& p, const std::string& bytes)
    {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    static std::string read(const Path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Makes a database holding the named tables, each with a single column, since only the table
    // names matter to the inspection. An assertion that fails here leaves this helper, not the
    // test that called it.
    static void makeDatabase(const Path& p, const std::vector<std::string>& tables)
    {
        fs::create_directories(p.parent_path());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
        for (const auto& t : tables)
            ASSERT_EQ(sqlite3_exec(db, ("CREATE TABLE " + t + " (x)").c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    Clock fixed(std::chrono::system_clock::time_point t)
    {
        // Each call gives the same moment, so a test can work out the stamped name in advance and
        // can make two runs collide on purpose.
        return [t] { return t; };
    }

    // Must stay declared before root, which is initialised from it; members are built in the order
    // of their declaration.
    storetest::TemporaryFolder folder;
    Path root = folder.root();
    Path store, backups;
    std::vector<std::string> log;
    FaultyFileSystem files;
    Clock clock = fixed(localAt(2026, 12, 16, 19, 34, 5));
};

} // namespace

// A stamp is eight digits, a hyphen and six digits, with zeros filled in: 3:04:05 on 2 January
// 2026 gives "20260102-030405". The fixed width makes alphabetical order the order of time.
TEST_F(StoreStartupTest, StampsAreFifteenCharactersOfLocalTime)
{
    EXPECT_EQ(timestamp(localAt(2026, 1, 2, 3, 4, 5)), "20260102-030405");
    EXPECT_EQ(timestamp(localAt(2026, 12, 16, 23, 59, 59)), "20261216-235959");
    EXPECT_EQ(sidecarURLs("/a/Corvane.store").first, Path("/a/Corvane.store-wal"));
    EXPECT_EQ(sidecarURLs("/a/Corvane.store").second, Path("/a/Corvane.store-shm"));
}

TEST_F(StoreStartupTest, LocationsLiveInTheDataFolder)
{
    // Copied into a string before the variable is changed, because the pointer from getenv may not
    // survive the setenv calls.
    const std::string data = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(ownStoreURL(), Path("/data/home/Corvane/Corvane.store"));
    EXPECT_EQ(backupsDirectory(), Path("/data/home/Corvane/Backups"));
    EXPECT_EQ(sharedDefaultStoreURL(), Path("/data/home/default.store"));
    // A relative data folder is ignored and the default below the home folder is used, so the
    // library's place does not depend on the working directory.
    setenv("XDG_DATA_HOME", "relative/dir", 1);
    EXPECT_EQ(ownStoreDirectory(), Path(HomePath::current()) / ".local/share/Corvane");
    setenv("XDG_DATA_HOME", data.c_str(), 1);
}

// Three states count as fine: no file at all, an empty file, and a database with the expected
// tables. None of them may leave an alert or a log line, which is checked once at the end for all
// three.
TEST_F(StoreStartupTest, InspectionVerdicts)
{
    EXPECT_EQ(inspect(store, backups, files, clock), Verdict::open);

    write(store, "");
    EXPECT_EQ(inspect(store, backups, files, clock), Verdict::open) << "a zero-length file is a new library";

    fs::remove(store);
    makeDatabase(store, {"ZSPOTMODEL", "ZRANGEMODEL"});
    EXPECT_EQ(inspect(store, backups, files, clock), Verdict::open);
    EXPECT_TRUE(pendingAlerts().empty());
    EXPECT_TRUE(log.empty());
}

TEST_F(StoreStartupTest, InspectingALibraryWithoutSidecarsLeavesNoneAndItsBackupIsOneFile)
{
    // A library in WAL mode, closed cleanly: SQLite takes its sidecars away at the last close.
    fs::create_directories(store.parent_path());
    storetest::execute(store, "PRAGMA journal_mode=WAL");
    storetest::execute(store, "CREATE TABLE ZSPOTMODEL (x)");
    const auto [wal, shm] = sidecarURLs(store);
    // Both sidecars must be gone before the inspection, otherwise finding none afterwards would
    // prove nothing. Merely reading a WAL-mode library can create them.
    ASSERT_FALSE(fs::exists(wal));
    ASSERT_FALSE(fs::exists(shm));
    const std::string library = read(store);
    // Bytes 18 and 19 of an SQLite header are the file format's write and read versions; 2 in both
    // marks WAL mode.
    ASSERT_EQ(library.substr(18, 2), std::string("\x02\x02", 2)) << "a WAL-mode file";

    EXPECT_EQ(prepare(store, backups, files, clock), store);
    EXPECT_FALSE(fs::exists(wal));
    EXPECT_FALSE(fs::exists(shm));
    EXPECT_EQ(read(store), library) << "the inspection writes nothing";
    EXPECT_EQ(*files.list(backups), std::vector<std::string>{"Corvane-20261216-193405.store"});
    EXPECT_EQ(read(backups / "Corvane-20261216-193405.store"), library);
    EXPECT_TRUE(pendingAlerts().empty());
}

TEST_F(StoreStartupTest, ALibraryWhoseTablesAreStillInItsLogIsReadThroughItAndKeepsItsSidecars)
{
    fs::create_directories(store.parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
    // The file itself holds only "early"; ZSPOTMODEL exists only in the log, which stays.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE early (x); PRAGMA journal_mode=WAL;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // SQLite normally copies the log into the file and deletes it when the last connection closes.
    // Switching that off leaves the new table in the log alone.
    ASSERT_EQ(sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE ZSPOTMODEL (x)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const auto [wal, shm] = sidecarURLs(store);
    ASSERT_TRUE(fs::exists(wal));
    ASSERT_TRUE(fs::exists(shm));
    const std::string logBefore = read(wal);
    ASSERT_FALSE(logBefore.empty());

    // Seeing ZSPOTMODEL proves that the log was read. From the file by itself the list would be
    // just "early", which says nothing of a Corvane library.
    EXPECT_EQ(listTables(store).tables, (std::vector<std::string>{"early", "ZSPOTMODEL"}));
    EXPECT_EQ(inspect(store, backups, files, clock), Verdict::open);
    // The log must come through byte for byte: it is the one place that holds the table.
    EXPECT_EQ(read(wal), logBefore);
    EXPECT_TRUE(fs::exists(shm));
}

// A readable database with none of the expected tables is not opened. It is moved with its log
// into a folder stamped with the current second, and the original path becomes free.
TEST_F(StoreStartupTest, ForeignSchemaIsSetAsideWithItsFirstThreeTables)
{
    makeDatabase(store, {"a", "b", "c", "d"});
    write(Path(store.string() + "-wal"), "wal");
    EXPECT_EQ(inspect(store, backups, files, clock), Verdict::quarantined);
    const Path folder = backups / "quarantine-20261216-193405";
    EXPECT_TRUE(fs::exists(folder / "Corvane.store"));
    EXPECT_EQ(read(folder / "Corvane.store-wal"), "wal");
    EXPECT_FALSE(fs::exists(store));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "[StoreStartup] QUARANTINING store: foreign schema (a, b, c\u2026)");
    ASSERT_EQ(pendingAlerts().size(), 1u);
    EXPECT_EQ(pendingAlerts()[0], (Alert{AlertTier::error, StoreMessages::libraryFileSetAside(folder)}));

    log.clear();
    makeDatabase(store, {"a"});
    // One second later, so that the second library gets a folder of its own; the first folder
    // already holds a Corvane.store, and a move does not replace a file.
    EXPECT_EQ(inspect(store, backups, files, fixed(localAt(2026, 12, 16, 19, 34, 6))), Verdict::quarantined);
    EXPECT_EQ(log.at(0), "[StoreStartup] QUARANTINING store: foreign schema (a\u2026)");
}

// SQLite itself rejects the content, and its message ends up in the log line. The bytes must
// arrive unchanged in the folder, as they may be all that is left of the user's library.
TEST_F(StoreStartupTest, NotADatabaseIsSetAsideAsUnreadable)
{
    write(store, std::string(4096, 'x'));
    EXPECT_EQ(inspect(store, backups, files, clock), Verdict::quarantined);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "[StoreStartup] QUARANTINING store: unreadable (file is not a database)");
    EXPECT_EQ(read(backups / "quarantine-20261216-193405" / "Corvane.store"), std::string(4096, 'x'));
}

// Failing to open a file says nothing about its content, so it is neither moved nor replaced by an
// empty library. The user is told which file was left.
TEST_F(StoreStartupTest, AFileThatCannotBeOpenedIsLeftInPlace)
{
    // Root is not bound by file permissions, so the library would open normally and the case would
    // not arise.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    makeDatabase(store, {"ZSPOTMODEL"});
    fs::permissions(store, fs::perms::none);
    EXPECT_EQ(inspect(store, backups, files, clock), Verdict::leftUnopened);
    fs::permissions(store, fs::perms::owner_all);
    EXPECT_TRUE(fs::exists(store));
    EXPECT_FALSE(fs::exists(backups / "quarantine-20261216-193405"));
    ASSERT_EQ(pendingAlerts().size(), 1u);
    EXPECT_EQ(pendingAlerts()[0].message, StoreMessages::libraryFileLeftUnopened(store));
}

// A lock held by another connection is a passing state, not damage. Moving the file would pull it
// from under its user, so it stays and the alert names it.
TEST_F(StoreStartupTest, ABusyLibraryIsLeftInPlace)
{
    makeDatabase(store, {"ZSPOTMODEL"});
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &holder), SQLITE_OK);
    // An exclusive transaction keeps other connections from reading in rollback journal mode, so
    // the inspection runs into "database is locked".
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(inspect(store, backups, files, clock), Verdict::leftUnopened);
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_TRUE(fs::exists(store));
    EXPECT_FALSE(fs::exists(backups / "quarantine-20261216-193405"));
    EXPECT_EQ(log.at(0), "[StoreStartup] store left unopened, not set aside: unreadable (database is locked)");
    EXPECT_EQ(pendingAlerts().at(0).message, StoreMessages::libraryFileLeftUnopened(store));
}

// A log with no library beside it is moved away too. Left there, it would sit next to the new
// library created at the same path.
TEST_F(StoreStartupTest, LoneSidecarIsSetAside)
{
    write(Path(store.string() + "-wal"), "wal");
    EXPECT_EQ(inspect(store, backups, files, clock), Verdict::quarantined);
    EXPECT_EQ(log.at(0), "[StoreStartup] QUARANTINING store: sidecars without a library file");
    EXPECT_TRUE(fs::exists(backups / "quarantine-20261216-193405" / "Corvane.store-wal"));
}

// Setting aside is all or nothing. When the index cannot be moved, the library and log go back to
// their places, the verdict changes to left unopened, and the alert names the library where it
// still is.
TEST_F(StoreStartupTest, FailedMovesArePutBackAndTheLibraryIsNamed)
{
    write(store, "not a database at all, not at all");
    write(Path(store.string() + "-wal"), "wal");
    write(Path(store.string() + "-shm"), "shm");
    const std::string library = read(store);
    files.failMoveOf = {"Corvane.store-shm"};
    EXPECT_EQ(inspect(store, backups, files, clock), Verdict::leftUnopened);
    EXPECT_EQ(read(store), library);
    EXPECT_EQ(read(Path(store.string() + "-wal")), "wal");
    // SQLite may rebuild the shared-memory index while listing; only its place matters.
    EXPECT_TRUE(fs::exists(Path(store.string() + "-shm")));
    // The folder was created before the moves and stays behind empty; the reminder about set-aside
    // folders skips empty ones.
    EXPECT_TRUE(fs::is_empty(backups / "quarantine-20261216-193405"));
    ASSERT_EQ(pendingAlerts().size(), 1u);
    EXPECT_EQ(pendingAlerts()[0], (Alert{AlertTier::error, StoreMessages::libraryFileLeftUnopened(store)}));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "[StoreStartup] quarantine move FAILED, store left unopened: Invalid cross-device link");
}

// The library moves first, the log's move fails, and the library cannot be put back. It remains in
// the quarantine folder, so an alert naming its old path would point at nothing; the log is the
// first file still in place and is named instead.
TEST_F(StoreStartupTest, AFailedPutBackNamesTheFirstFileStillInPlace)
{
    write(store, "not a database at all, not at all");
    write(Path(store.string() + "-wal"), "wal");
    files.failMoveOf = {"Corvane.store-wal"};
    files.failUndoOf = {"Corvane.store"};
    EXPECT_EQ(inspect(store, backups, files, clock), Verdict::leftUnopened);
    EXPECT_FALSE(fs::exists(store));
    EXPECT_EQ(log.back(), "[StoreStartup] could not put back Corvane.store: Invalid cross-device link");
    EXPECT_EQ(pendingAlerts().back().message, StoreMessages::libraryFileLeftUnopened(Path(store.string() + "-wal")));
}

// Uses the real file system, with the target already taken by an earlier set-aside library of the
// same second. The move has to fail rather than overwrite, and both files survive.
TEST_F(StoreStartupTest, MovesNeverReplaceAnExistingFile)
{
    write(store, "not a database at all, not at all");
    write(backups / "quarantine-20261216-193405" / "Corvane.store", "older set-aside library");
    EXPECT_EQ(inspect(store, backups, FileSystem::standard(), clock), Verdict::leftUnopened);
    EXPECT_EQ(read(backups / "quarantine-20261216-193405" / "Corvane.store"), "older set-aside library");
    EXPECT_TRUE(fs::exists(store));
}

// Folder names are compared by stamp and anything that holds no files is passed over: 2027 is an
// empty folder and 2028 a plain file, which leaves 2026 as the newest.
TEST_F(StoreStartupTest, ReminderNamesTheNewestNonEmptySetAsideFolder)
{
    EXPECT_EQ(newestSetAsideFolder(backups, files), std::nullopt);
    write(backups / "quarantine-20250101-000000" / "Corvane.store", "a");
    write(backups / "quarantine-20260101-000000" / "Corvane.store", "b");
    fs::create_directories(backups / "quarantine-20270101-000000");
    write(backups / "quarantine-20280101-000000", "a plain file");
    EXPECT_EQ(newestSetAsideFolder(backups, files), backups / "quarantine-20260101-000000");

    makeDatabase(store, {"ZSPOTMODEL"});
    write(backups / "Corvane-20261216-193404.store", "earlier backup");
    // Stands for an alert from before this launch step. Exactly one alert is expected afterwards,
    // so preparation has to clear the list before adding its own.
    pendingAlerts().push_back({AlertTier::error, "from before the preparation"});
    EXPECT_EQ(prepare(store, backups, files, clock), store);
    ASSERT_EQ(pendingAlerts().size(), 1u);
    // The library is fine, so the older folder earns no more than a note of the info tier, and the
    // backup is still made.
    EXPECT_EQ(pendingAlerts()[0],
              (Alert{AlertTier::info, StoreMessages::setAsideLibraryNote(backups / "quarantine-20260101-000000")}));
    EXPECT_TRUE(fs::exists(backups / "Corvane-20261216-193405.store"));
}

// Once the library has been set aside, its path is free and is returned for a new one. There is
// nothing to back up, and the older quarantine folder gets no reminder, because the error alert
// already speaks of a set-aside library.
TEST_F(StoreStartupTest, PreparationAfterQuarantineMakesNoBackupAndNoNote)
{
    write(backups / "quarantine-20250101-000000" / "Corvane.store", "a");
    write(store, std::string(4096, 'x'));
    EXPECT_EQ(prepare(store, backups, files, clock), store);
    ASSERT_EQ(pendingAlerts().size(), 1u);
    EXPECT_EQ(pendingAlerts()[0].tier, AlertTier::error);
    const auto names = files.list(backups);
    for (const auto& name : *names)
        EXPECT_FALSE(name.starts_with("Corvane-")) << name;

    // When the move fails, no path is returned at all: the unreadable file still occupies it, and
    // the caller must not open a library there. The later clock keeps this attempt apart from the
    // first folder.
    files.failMoveOf = {"Corvane.store"};
    write(store, std::string(4096, 'y'));
    EXPECT_EQ(prepare(store, backups, files, fixed(localAt(2026, 12, 16, 19, 40, 0))), std::nullopt);
}

TEST_F(StoreStartupTest, BackupCopiesTheLibraryAndItsSidecars)
{
    makeLaunchBackup(store, backups, files, clock);
    // A first launch has no library, which is neither a failure nor a reason for an alert.
    EXPECT_TRUE(fs::is_empty(backups)) << "no library, no backup";

    write(store, "library");
    write(Path(store.string() + "-wal"), "wal");
    makeLaunchBackup(store, backups, files, clock);
    EXPECT_EQ(*files.list(backups),
              (std::vector<std::string>{"Corvane-20261216-193405.store", "Corvane-20261216-193405.store-wal"}));
    EXPECT_EQ(read(backups / "Corvane-20261216-193405.store"), "library");

    // A second launch in the same second finds the names taken: reported, nothing replaced.
    write(store, "changed library");
    makeLaunchBackup(store, backups, files, clock);
    // Cleaning up after the failed copy must not touch the set that was there first.
    EXPECT_EQ(read(backups / "Corvane-20261216-193405.store"), "library");
    ASSERT_EQ(pendingAlerts().size(), 1u);
    EXPECT_EQ(pendingAlerts()[0].tier, AlertTier::error);
    EXPECT_EQ(pendingAlerts()[0].message, StoreMessages::launchBackupFailed(SystemError::posix(EEXIST)));
    EXPECT_EQ(log.back(), "[StoreStartup] backup failed: File exists");
}

// The standard copy takes its blocks at once yet keeps the size to what it copied: every size,
// from an empty file to one of several blocks and a tail, arrives byte for byte.
TEST_F(StoreStartupTest, TheStandardCopyArrivesByteForByteWhateverTheSize)
{
    // The sizes sit at the edges: nothing, a single byte, one byte more than 64 KiB, and 3 MiB
    // plus 7 bytes (3145735), which leaves an odd tail.
    for (const std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(65537), std::size_t(3 << 20) + 7}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = char((i * 2654435761u) >> 13);
        // Fills the file with a scattered pattern instead of one repeated byte, so a block that is
        // missing or written at the wrong offset shows up. Byte 0 is 0 and byte 1 is 0xBB.
        const Path from = backups / ("from-" + std::to_string(size));
        const Path to = backups / ("to-" + std::to_string(size));
        write(from, bytes);
        const std::optional<SystemError> copied = FileSystem::standard().copy(from, to);
        // The description is read only if the check fails, which is exactly when an error is
        // present.
        EXPECT_FALSE(copied) << copied->description;
        EXPECT_EQ(fs::file_size(to), size);
        EXPECT_EQ(read(to), bytes);
        const std::optional<SystemError> again = FileSystem::standard().copy(from, to);
        ASSERT_TRUE(again) << "never replaces a file";
        EXPECT_EQ(again->code, EEXIST);
        EXPECT_EQ(read(to), bytes);
    }
}

// A backup without its log could lack the newest changes, so a set is kept whole or not at all.
// The library's copy succeeds first and is removed again when the log's copy fails.
TEST_F(StoreStartupTest, AFailedCompanionCopyTakesTheSetAwayAndSkipsPruning)
{
    // Nine old sets are two more than pruning keeps. All nine must remain, since old backups
    // should not be given up when no new one took their place.
    for (int i = 0; i < 9; ++i)
        write(backups / ("Corvane-2026010" + std::to_string(i) + "-000000.store"), "old");
    write(store, "library");
    write(Path(store.string() + "-wal"), "wal");
    write(Path(store.string() + "-shm"), "shm");
    files.failCopyTo = {"Corvane-20261216-193405.store-wal"};
    makeLaunchBackup(store, backups, files, clock);
    EXPECT_FALSE(fs::exists(backups / "Corvane-20261216-193405.store"));
    EXPECT_FALSE(fs::exists(backups / "Corvane-20261216-193405.store-shm"));
    EXPECT_EQ(files.list(backups)->size(), 9u) << "no pruning after a failed copy";
    EXPECT_EQ(pendingAlerts().at(0).message, StoreMessages::launchBackupFailed(SystemError::posix(ENOSPC)));
}

// Eight old sets and the new one make nine; keeping seven drops those of 1 and 2 January, each
// together with its log. The new set counts as one of the seven, so six old ones stay.
TEST_F(StoreStartupTest, PruningKeepsTheSevenNewestStampedSets)
{
    for (int i = 1; i <= 8; ++i) {
        const std::string name = "Corvane-2026010" + std::to_string(i) + "-000000.store";
        write(backups / name, "old");
        write(backups / (name + "-wal"), "old wal");
    }
    // Neither of these is a backup set by name: one has no stamp, the other is a companion whose
    // library is gone. Pruning does not count or delete them.
    write(backups / "Corvane-notes.store", "the user's own file");
    write(backups / "Corvane-20260100-000000.store-shm", "leftover companion");
    write(store, "library");
    makeLaunchBackup(store, backups, files, clock);

    std::vector<std::string> expected{"Corvane-20260100-000000.store-shm", "Corvane-notes.store"};
    for (int i = 3; i <= 8; ++i) {
        expected.push_back("Corvane-2026010" + std::to_string(i) + "-000000.store");
        expected.push_back("Corvane-2026010" + std::to_string(i) + "-000000.store-wal");
    }
    expected.push_back("Corvane-20261216-193405.store");
    // The listing comes back in alphabetical order, and the new backup was appended after
    // "Corvane-notes.store", which sorts behind names that continue with a digit.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(*files.list(backups), expected);
    EXPECT_TRUE(pendingAlerts().empty());
}

// Pruning deletes by name, so the pattern has to be strict: fixed prefix, eight digits, a hyphen,
// six digits and the ending ".store". A seven-digit date, another separator, a letter among the
// digits and a sidecar's ending are each refused.
TEST_F(StoreStartupTest, RecognisesOnlyStampedBackupNames)
{
    EXPECT_TRUE(isBackupSetName("Corvane-20261216-193405.store"));
    for (const char* name :
         {"Corvane-notes.store", "Corvane-20261216-193405.store-wal", "Corvane-2026121-193405.store",
          "Corvane-20261216x193405.store", "Corvane-2026121a-193405.store", "quarantine-20261216-193405"})
        EXPECT_FALSE(isBackupSetName(name)) << name;
}

namespace {

// The companions a library left behind with changes the file never received: a write-ahead log
// (with its index) or a rollback journal, each made by SQLite itself on a library of its own.
std::vector<std::pair<std::string, std::string>> changesBesideALibrary(const Path& scratch, bool journal)
{
    const Path source = scratch / "source.store";
    fs::create_directories(scratch);
    sqlite3* db = nullptr;
    // Checks in this function use EXPECT, because the ASSERT forms return without a value and do
    // not compile in a function that returns one.
    EXPECT_EQ(sqlite3_open(source.c_str(), &db), SQLITE_OK);
    std::vector<std::pair<std::string, std::string>> companions;
    const auto bytesOf = [](const Path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    if (journal) {
        EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE ZSPOTMODEL (x); INSERT INTO ZSPOTMODEL VALUES ('before');", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        // Mid-write, the journal holds the pages as they were.
        EXPECT_EQ(sqlite3_exec(db, "BEGIN; UPDATE ZSPOTMODEL SET x = 'renamed'; CREATE TABLE ZFOLDERMODEL (y);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Forces the changed pages out in the middle of the transaction. SQLite must have the old
        // pages in the journal before it overwrites the file, so the journal is now filled on
        // disk.
        sqlite3_db_cacheflush(db);
        // Taken before the rollback, which ends the transaction and removes the journal.
        companions.emplace_back("-journal", bytesOf(source.string() + "-journal"));
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE ZSPOTMODEL (x); INSERT INTO ZSPOTMODEL VALUES ('renamed');", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        // Both files are read while the connection is still open and the table's changes sit in
        // the log.
        companions.emplace_back("-wal", bytesOf(source.string() + "-wal"));
        companions.emplace_back("-shm", bytesOf(source.string() + "-shm"));
    }
    sqlite3_close(db);
    for (const auto& [suffix, bytes] : companions)
        EXPECT_FALSE(bytes.empty()) << suffix;
    return companions;
}

} // namespace

// SQLite reads a file of 0 or 1 byte as a new database and would drop the log beside it.
TEST_F(StoreStartupTest, ALibraryTooShortForAHeaderIsSetAsideWholeWithTheLogThatHoldsItsChanges)
{
    struct Case {
        std::string library;
        bool journal;
    };
    // Lengths of 0 and 1 byte, each beside a write-ahead log and beside a rollback journal. The
    // content of the single byte makes no difference to the outcome.
    const Case cases[] = {{"", false}, {"\x01", false}, {"", true}, {"S", true}};
    int second = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.library.size()) +
                     (c.journal ? " bytes beside a journal" : " bytes beside a log"));
        // Each case builds its companions in a folder of its own; in a shared one, creating
        // ZSPOTMODEL would fail the second time.
        const auto companions = changesBesideALibrary(root / ("source-" + std::to_string(second)), c.journal);
        write(store, c.library);
        for (const auto& [suffix, bytes] : companions)
            write(Path(store.string() + suffix), bytes);
        pendingAlerts().clear();
        log.clear();
        // Moves on by a second per case, from 19:34:00 to 19:34:03, so that the four quarantine
        // folders do not collide.
        const Clock at = fixed(localAt(2026, 12, 16, 19, 34, second++));

        EXPECT_EQ(prepare(store, backups, files, at), store);

        const Path folder = backups / ("quarantine-" + timestamp(at()));
        // Collected in the order in which the message lists them: the library first, then its
        // companions as they were produced.
        std::vector<std::string> names{"Corvane.store"};
        EXPECT_EQ(read(folder / "Corvane.store"), c.library);
        EXPECT_FALSE(fs::exists(store));
        for (const auto& [suffix, bytes] : companions) {
            names.push_back("Corvane.store" + suffix);
            // The companion is compared byte for byte, because the changes exist nowhere else.
            // Opening the short library before the move would have put them at risk.
            EXPECT_EQ(read(folder / names.back()), bytes) << suffix;
            EXPECT_FALSE(fs::exists(Path(store.string() + suffix))) << suffix;
        }
        ASSERT_EQ(pendingAlerts().size(), 1u);
        EXPECT_EQ(pendingAlerts()[0],
                  (Alert{AlertTier::error, StoreMessages::libraryWithoutHeaderSetAside(folder, names)}));
        EXPECT_EQ(log.at(0),
                  "[StoreStartup] QUARANTINING store: too short for a header, beside a log that holds changes");
        const auto sets = *files.list(backups);
        EXPECT_TRUE(std::none_of(sets.begin(), sets.end(), [](const std::string& n) { return isBackupSetName(n); }))
            << "nothing is left to back up";
    }
}

// The counterpart to the test above: an empty library is set aside only if the file beside it can
// hold changes. An empty log or journal has none, and the shared-memory index merely helps to find
// pages in a log.
TEST_F(StoreStartupTest, AnEmptyLibraryBesideAnEmptyLogOrAnIndexAloneIsANewLibrary)
{
    for (const char* suffix : {"-wal", "-journal", "-shm"}) {
        SCOPED_TRACE(suffix);
        write(store, "");
        // The index is given a realistic size of 32 KiB, which shows that a companion's length
        // alone does not condemn the library.
        write(Path(store.string() + suffix), std::string(suffix) == "-shm" ? std::string(32768, '\0') : "");
        EXPECT_EQ(inspect(store, backups, files, clock), Verdict::open);
        EXPECT_TRUE(fs::exists(store));
        fs::remove(Path(store.string() + suffix));
    }
    EXPECT_TRUE(pendingAlerts().empty());
}

// File names are joined as in a sentence: commas between the earlier ones and "and" before the
// last, so two names have no comma. The user needs all of them, as the changes are in the
// companion and not in the library.
TEST_F(StoreStartupTest, TheMessageOfALibraryWithoutHeaderNamesEveryFileItMoved)
{
    EXPECT_EQ(StoreMessages::libraryWithoutHeaderSetAside("/srv/Backups/quarantine-1",
                                                          {"Corvane.store", "Corvane.store-wal", "Corvane.store-shm"}),
              "Corvane found its library file too short to be read while the log beside it holds changes, so it "
              "moved Corvane.store, Corvane.store-wal and Corvane.store-shm, unopened, to /srv/Backups/quarantine-1 "
              "and started an empty library. Keep that folder: your latest spots may still be in that log, or in the "
              "backups beside it.");
    EXPECT_NE(StoreMessages::libraryWithoutHeaderSetAside("/x", {"Corvane.store", "Corvane.store-journal"})
                  .find("moved Corvane.store and Corvane.store-journal, unopened"),
              std::string::npos);
}

// The library itself is readable, but its folder refuses new files, which SQLite needs for its
// journal or log. Preparation returns no path and leaves the bytes alone.
TEST_F(StoreStartupTest, ALibraryInAFolderThatCannotBeWrittenIsLeftUnopenedAndTheFolderIsNamed)
{
    makeDatabase(store, {"ZSPOTMODEL"});
    const std::string library = read(store);
    const Path folder = store.parent_path();
    storetest::UnwritableFolder locked(folder);
    if (!locked.isHeld())
        GTEST_SKIP() << "this file system cannot refuse writes to the folder";
    // Shared by the whole process like the alerts, but not reset by the fixture, so an earlier
    // text is removed here.
    inMemoryNotice().clear();

    EXPECT_EQ(prepare(store, backups, files, clock), std::nullopt);

    // Gives the folder its permissions back before the files are examined.
    locked.release();
    EXPECT_EQ(read(store), library);
    EXPECT_EQ(inMemoryNotice(), StoreMessages::libraryFolderNotWritable(folder));
    // The folder is shown with the home part shortened; a temporary folder outside the home
    // appears in full, so the check holds in both cases.
    EXPECT_NE(inMemoryNotice().find(HomePath::abbreviated(folder.string(), HomePath::current())), std::string::npos);
    EXPECT_TRUE(pendingAlerts().empty()) << "the notice of the store in memory says it";
    EXPECT_FALSE(fs::exists(backups / "Corvane-20261216-193405.store"));
}
