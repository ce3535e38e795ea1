#pragma once

#include "CorvanePersistence/startup/FileSystem.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvane {
class KeyValueStore;
class ModelContainer;
} // namespace corvane

namespace corvane::StoreStartup {

using Path = std::filesystem::path;
using Clock = std::function<std::chrono::system_clock::time_point()>;

// ---- Start-up alerts: problems found before a window exists wait here. ----

enum class AlertTier { error, info };

struct Alert {
    AlertTier tier;
    std::string message;
    bool operator==(const Alert&) const = default;
};

// This process's queued alerts, oldest first; the preparation empties it first.
std::vector<Alert>& pendingAlerts();
void postAlert(AlertTier tier, std::string message);

// True when the launch fell back to a store in memory.
bool& isRunningInMemory();

// ---- Locations: the data folder is $XDG_DATA_HOME, else ~/.local/share. ----

Path applicationSupport();
Path ownStoreDirectory();
Path ownStoreURL();
Path backupsDirectory();
Path sharedDefaultStoreURL();

// The library's "-wal" and "-shm" companions, in that order.
std::pair<Path, Path> sidecarURLs(const Path& store);

// The clock's time, or the system's when no clock is given.
std::chrono::system_clock::time_point currentTime(const Clock& clock);

// "yyyyMMdd-HHmmss" in local time: fifteen characters that sort in the order of time.
std::string timestamp(std::chrono::system_clock::time_point when);

// ---- Inspection and quarantine. ----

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

// The names of the tables in a database file, read without changing it.
TableListing listTables(const Path& file);

// Makes the folders, inspects the library, reminds of an earlier set-aside library and makes
// the launch backup. Answers the library path to open, or nothing when it must stay unopened.
std::optional<Path> prepare(const Path& store, const Path& backups, FileSystem& fileSystem = FileSystem::standard(),
                            const Clock& clock = {}, LibraryAccess access = LibraryAccess::exclusive);

Verdict inspect(const Path& store, const Path& backups, FileSystem& fileSystem = FileSystem::standard(),
                const Clock& clock = {}, LibraryAccess access = LibraryAccess::exclusive);

// Moves the library and its sidecars into a new "quarantine-" + stamp folder, or puts back
// what it moved when a move fails.
Verdict quarantine(const Path& store, const Path& backups, FileSystem& fileSystem, const std::string& reason,
                   const Clock& clock = {});

// The newest set-aside folder that holds at least one entry.
std::optional<Path> newestSetAsideFolder(const Path& backups, const FileSystem& fileSystem = FileSystem::standard());

// Copies the library and its sidecars as "Corvane-" + stamp + ".store" into the backups
// folder, then keeps only the seven newest sets.
void makeLaunchBackup(const Path& store, const Path& backups, FileSystem& fileSystem = FileSystem::standard(),
                      const Clock& clock = {});

constexpr int keptBackupSets = 7;

// ---- Adoption of the older shared store. ----

// Copies the spots (with their seats) and the saved ranges of the older shared store into
// the open library, once: the flag under flagKey is set when the adoption is done or there
// is nothing to adopt, and stays unset after a failure so a later launch tries again. The
// older file is only read. Records whose id the library already holds are not copied again.
void adoptFromSharedDefaultIfNeeded(ModelContainer& into, const Path& from, KeyValueStore& defaults,
                                    std::string_view flagKey, const FileSystem& fileSystem = FileSystem::standard());

inline constexpr std::string_view adoptionFlagKey = "adoptedFromSharedDefault_v1";

// Whether a name is a launch backup's main file: "Corvane-" + a stamp + ".store".
bool isBackupSetName(std::string_view name);

} // namespace corvane::StoreStartup
