#include "CorvanePersistence/startup/LibraryInspection.h"

#include "CorvanePersistence/startup/LaunchBackup.h"
#include "CorvanePersistence/startup/StartupAlerts.h"
#include "CorvanePersistence/startup/StoreMessages.h"
#include "CorvanePersistence/startup/SystemLog.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sqlite3.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace corvane::StoreStartup {

namespace {

std::string joinFirstThree(const std::vector<std::string>& names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < 3; ++i) {
        if (i)
            text += ", ";
        text += names[i];
    }
    return text;
}

// Whether any file SQLite keeps beside the database exists: its write-ahead log, the log's
// index or a rollback journal.
bool hasCompanions(const Path& file)
{
    std::error_code ignored;
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (std::filesystem::exists(Path(file.string() + suffix), ignored))
            return true;
    return false;
}

// SQLite reads a file too short for its 100-byte header as a new, empty database, and its
// first write then drops the log and the journal beside it, whatever they held.
constexpr std::uintmax_t databaseHeaderSize = 100;

bool isTooShortForAHeader(const Path& file)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    return !error && size < databaseHeaderSize;
}

// Whether the write-ahead log or the rollback journal beside the library holds anything.
bool hasWrittenLog(const Path& store)
{
    for (const char* suffix : {"-wal", "-journal"}) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(Path(store.string() + suffix), error);
        if (!error && size > 0)
            return true;
    }
    return false;
}

} // namespace

bool TableListing::isDamaged() const
{
    const int primary = errorCode & 0xFF;
    return error && (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT);
}

TableListing listTables(const Path& file)
{
    TableListing listing;
    sqlite3* db = nullptr;
    // Even a read-only connection creates the "-wal" and "-shm" of a library in WAL mode and
    // leaves them behind. Where the file has no companions its log is empty, so a connection
    // that may write (but runs no writing SQL) reads the same tables and, when it closes as
    // the last connection, takes away the files it made; SQLite's locks decide that, so
    // sidecars another connection uses stay. Otherwise the log and journal are read as they
    // are, read-only, and their files stay as they were.
    const bool companions = hasCompanions(file);
    const int opened =
        sqlite3_open_v2(file.c_str(), &db, companions ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, nullptr);
    if (opened != SQLITE_OK) {
        listing.error = db ? sqlite3_errmsg(db) : "open failed";
        listing.errorCode = db ? sqlite3_extended_errcode(db) : opened;
        sqlite3_close(db);
        return listing;
    }
    // Another program's file: nothing in it may run code of its own.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    if (!companions)
        sqlite3_exec(db, "PRAGMA query_only=ON", nullptr, nullptr, nullptr);

    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table'", -1, &statement, nullptr) !=
        SQLITE_OK) {
        listing.error = sqlite3_errmsg(db);
        listing.errorCode = sqlite3_extended_errcode(db);
        sqlite3_close(db);
        return listing;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(statement, 0);
        if (name)
            listing.tables.emplace_back(reinterpret_cast<const char*>(name));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return listing;
}

std::optional<std::string> notWritableNotice(const Path& store)
{
    const auto refused = [](const Path& path) { return ::access(path.c_str(), W_OK) != 0 && errno != ENOENT; };
    Path folder = store.parent_path();
    std::error_code error;
    while (!folder.empty() && !std::filesystem::exists(folder, error) && folder != folder.parent_path())
        folder = folder.parent_path();
    if (!folder.empty() && refused(folder))
        return StoreMessages::libraryFolderNotWritable(folder);
    // A file that cannot even be read is told of by the inspection's own reading.
    if (::access(store.c_str(), R_OK) == 0 && refused(store))
        return StoreMessages::libraryFileNotWritable(store);
    return std::nullopt;
}

Preparation prepareDeferringBackup(const Path& store, const Path& backups, FileSystem& fileSystem, const Clock& clock,
                                   LibraryAccess access)
{
    pendingAlerts().clear();
    fileSystem.createDirectories(store.parent_path());
    fileSystem.createDirectories(backups);

    switch (inspect(store, backups, fileSystem, clock, access)) {
    case Verdict::open:
        if (const auto folder = newestSetAsideFolder(backups, fileSystem))
            postAlert(AlertTier::info, StoreMessages::setAsideLibraryNote(*folder));
        return {store, access == LibraryAccess::exclusive && fileSystem.exists(store)};
    // The library was just moved away: there is nothing to back up.
    case Verdict::quarantined: return {store, false};
    case Verdict::leftUnopened: return {std::nullopt, false};
    }
    return {std::nullopt, false};
}

std::optional<Path> prepare(const Path& store, const Path& backups, FileSystem& fileSystem, const Clock& clock,
                            LibraryAccess access)
{
    const Preparation preparation = prepareDeferringBackup(store, backups, fileSystem, clock, access);
    if (preparation.backupDue)
        makeLaunchBackup(store, backups, fileSystem, clock);
    return preparation.location;
}

Verdict inspect(const Path& store, const Path& backups, FileSystem& fileSystem, const Clock& clock,
                LibraryAccess access)
{
    auto leaveUnopened = [&](const std::string& why) {
        SystemLog::write("[StoreStartup] store left unopened, not set aside: " + why);
        postAlert(AlertTier::error, StoreMessages::libraryFileLeftUnopened(store));
        return Verdict::leftUnopened;
    };
    auto setAside = [&](const std::string& reason, SetAsideCause cause = SetAsideCause::unreadable) {
        if (access == LibraryAccess::unlocked)
            return leaveUnopened(reason + ", and the library is not locked");
        return quarantine(store, backups, fileSystem, reason, clock, cause);
    };

    // A library that cannot be written cannot be opened as one, nor set aside: the user is told
    // what keeps it from being written, in place of the notice of a store in memory.
    if (auto notice = notWritableNotice(store)) {
        SystemLog::write("[StoreStartup] store left unopened: " + store.string() + " cannot be written");
        inMemoryNotice() = std::move(*notice);
        return Verdict::leftUnopened;
    }
    if (fileSystem.exists(store)) {
        // Decided before SQLite opens it: a connection may drop a journal beside an empty file.
        if (isTooShortForAHeader(store) && hasWrittenLog(store))
            return setAside("too short for a header, beside a log that holds changes", SetAsideCause::headerMissing);
        const TableListing listing = listTables(store);
        if (listing.error) {
            const std::string reason = "unreadable (" + *listing.error + ")";
            return listing.isDamaged() ? setAside(reason) : leaveUnopened(reason);
        }
        const auto& tables = listing.tables;
        if (!tables.empty() && std::find(tables.begin(), tables.end(), "ZSPOTMODEL") == tables.end())
            return setAside("foreign schema (" + joinFirstThree(tables) + "\u2026)");
        return Verdict::open;
    }
    const auto [wal, shm] = sidecarURLs(store);
    if (fileSystem.exists(wal) || fileSystem.exists(shm))
        return setAside("sidecars without a library file");
    return Verdict::open;
}

Verdict quarantine(const Path& store, const Path& backups, FileSystem& fileSystem, const std::string& reason,
                   const Clock& clock, SetAsideCause cause)
{
    const Path folder = backups / ("quarantine-" + timestamp(currentTime(clock)));
    SystemLog::write("[StoreStartup] QUARANTINING store: " + reason);

    // A rollback journal goes along: left behind, it would roll its pages into the new library.
    const auto [wal, shm] = sidecarURLs(store);
    std::vector<Path> candidates;
    for (const Path& p : {store, wal, shm, Path(store.string() + "-journal")})
        if (fileSystem.exists(p))
            candidates.push_back(p);

    std::vector<Path> moved;
    std::optional<SystemError> failed = fileSystem.createDirectories(folder);
    if (!failed) {
        for (const Path& p : candidates) {
            failed = fileSystem.move(p, folder / p.filename());
            if (failed)
                break;
            moved.push_back(p);
        }
    }
    if (!failed) {
        std::vector<std::string> names;
        for (const Path& p : moved)
            names.push_back(p.filename().string());
        postAlert(AlertTier::error, cause == SetAsideCause::headerMissing
                                        ? StoreMessages::libraryWithoutHeaderSetAside(folder, names)
                                        : StoreMessages::libraryFileSetAside(folder));
        return Verdict::quarantined;
    }

    SystemLog::write("[StoreStartup] quarantine move FAILED, store left unopened: " + failed->description);
    for (auto it = moved.rbegin(); it != moved.rend(); ++it)
        if (const auto undo = fileSystem.move(folder / it->filename(), *it))
            SystemLog::write("[StoreStartup] could not put back " + it->filename().string() + ": " + undo->description);

    Path named = store;
    std::vector<Path> order{store};
    order.insert(order.end(), candidates.begin(), candidates.end());
    for (const Path& p : order)
        if (fileSystem.exists(p)) {
            named = p;
            break;
        }
    postAlert(AlertTier::error, StoreMessages::libraryFileLeftUnopened(named));
    return Verdict::leftUnopened;
}

std::optional<Path> newestSetAsideFolder(const Path& backups, const FileSystem& fileSystem)
{
    std::vector<std::string> names = fileSystem.list(backups).value_or(std::vector<std::string>{});
    std::erase_if(names, [](const std::string& n) { return !n.starts_with("quarantine-"); });
    std::sort(names.begin(), names.end(), std::greater<>());
    for (const auto& name : names) {
        const auto contents = fileSystem.list(backups / name);
        if (contents && !contents->empty())
            return backups / name;
    }
    return std::nullopt;
}

} // namespace corvane::StoreStartup
