#pragma once

#include "CorvanePersistence/startup/FileSystem.h"
#include "CorvanePersistence/startup/StoreLocation.h"

#include <optional>
#include <string>
#include <vector>

// Inspection of the library before it opens, and setting a damaged one aside.
namespace corvane::StoreStartup {

enum class Verdict { open, quarantined, leftUnopened };

// Whether this run holds the library's single-instance lock. Without it no file of the
// library is moved, copied or set aside: another copy of Corvane may be using them.
enum class LibraryAccess { exclusive, unlocked };

struct TableListing {
    std::vector<std::string> tables;
    // SQLite's message and result code when the file could not be read as a database.
    std::optional<std::string> error;
    int errorCode = 0;

    // The listing failed because the file is no database at all (not one, or corrupt).
    // Busy, locked, permission and I/O failures may pass, so they never count.
    bool isDamaged() const;
};

// The names of the tables in a database file, read without changing it; a file with no
// "-wal", "-shm" or "-journal" beside it has none after the reading either.
TableListing listTables(const Path& file);

// What keeps the library from being written, in the user's words: the nearest folder on its
// path that exists and cannot be written in, else the library file when it can be read but not
// written.
// Nothing when both can be (as they always can for root, but on a read-only file system).
std::optional<std::string> notWritableNotice(const Path& store);

// The library path to open, or nothing when it must stay unopened, and whether the launch
// backup is still to be made before it opens.
struct Preparation {
    std::optional<Path> location;
    bool backupDue = false;
};

// Makes the folders, inspects the library and reminds of an earlier set-aside library; the
// launch backup is left to the caller, who makes it before the library opens.
Preparation prepareDeferringBackup(const Path& store, const Path& backups,
                                   FileSystem& fileSystem = FileSystem::standard(), const Clock& clock = {},
                                   LibraryAccess access = LibraryAccess::exclusive);

// Makes the folders, inspects the library, reminds of an earlier set-aside library and makes
// the launch backup. Answers the library path to open, or nothing when it must stay unopened.
std::optional<Path> prepare(const Path& store, const Path& backups, FileSystem& fileSystem = FileSystem::standard(),
                            const Clock& clock = {}, LibraryAccess access = LibraryAccess::exclusive);

Verdict inspect(const Path& store, const Path& backups, FileSystem& fileSystem = FileSystem::standard(),
                const Clock& clock = {}, LibraryAccess access = LibraryAccess::exclusive);

// Why a library is set aside, which decides what the user is told: a file that does not read
// as a library, or one too short for a header while its log or journal holds changes.
enum class SetAsideCause { unreadable, headerMissing };

// Moves the library with its sidecars (and a rollback journal) into a new "quarantine-" +
// stamp folder, or puts back what it moved when a move fails.
Verdict quarantine(const Path& store, const Path& backups, FileSystem& fileSystem, const std::string& reason,
                   const Clock& clock = {}, SetAsideCause cause = SetAsideCause::unreadable);

// The newest set-aside folder that holds at least one entry.
std::optional<Path> newestSetAsideFolder(const Path& backups, const FileSystem& fileSystem = FileSystem::standard());

} // namespace corvane::StoreStartup
