#include "CorvanePersistence/startup/LibraryInspection.h"

#include "CorvanePersistence/startup/LaunchBackup.h"
#include "CorvanePersistence/startup/StartupAlerts.h"
#include "CorvanePersistence/startup/StoreMessages.h"
#include "CorvanePersistence/startup/SystemLog.h"

#include <algorithm>
#include <filesystem>
#include <sqlite3.h>
#include <system_error>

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

std::optional<Path> prepare(const Path& store, const Path& backups, FileSystem& fileSystem, const Clock& clock,
                            LibraryAccess access)
{
    pendingAlerts().clear();
    fileSystem.createDirectories(store.parent_path());
    fileSystem.createDirectories(backups);

    switch (inspect(store, backups, fileSystem, clock, access)) {
    case Verdict::open:
        if (const auto folder = newestSetAsideFolder(backups, fileSystem))
            postAlert(AlertTier::info, StoreMessages::setAsideLibraryNote(*folder));
        if (access == LibraryAccess::exclusive)
            makeLaunchBackup(store, backups, fileSystem, clock);
        return store;
    case Verdict::quarantined: makeLaunchBackup(store, backups, fileSystem, clock); return store;
    case Verdict::leftUnopened: return std::nullopt;
    }
    return std::nullopt;
}

Verdict inspect(const Path& store, const Path& backups, FileSystem& fileSystem, const Clock& clock,
                LibraryAccess access)
{
    auto leaveUnopened = [&](const std::string& why) {
        SystemLog::write("[StoreStartup] store left unopened, not set aside: " + why);
        postAlert(AlertTier::error, StoreMessages::libraryFileLeftUnopened(store));
        return Verdict::leftUnopened;
    };
    auto setAside = [&](const std::string& reason) {
        if (access == LibraryAccess::unlocked)
            return leaveUnopened(reason + ", and the library is not locked");
        return quarantine(store, backups, fileSystem, reason, clock);
    };

    if (fileSystem.exists(store)) {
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
                   const Clock& clock)
{
    const Path folder = backups / ("quarantine-" + timestamp(currentTime(clock)));
    SystemLog::write("[StoreStartup] QUARANTINING store: " + reason);

    const auto [wal, shm] = sidecarURLs(store);
    std::vector<Path> candidates;
    for (const Path& p : {store, wal, shm})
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
        postAlert(AlertTier::error, StoreMessages::libraryFileSetAside(folder));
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
