#pragma once

#include "CorvanePersistence/startup/FileSystem.h"
#include "CorvanePersistence/startup/StoreLocation.h"

#include <optional>
#include <string_view>

// The copy of the library made at each launch.
namespace corvane::StoreStartup {

// Copies the library and its sidecars as "Corvane-" + stamp + ".store" into the backups
// folder, then keeps only the seven newest sets.
void makeLaunchBackup(const Path& store, const Path& backups, FileSystem& fileSystem = FileSystem::standard(),
                      const Clock& clock = {});

// The copies and the pruning of makeLaunchBackup without its report, so they may run on a
// thread of their own: answers the copy's failure, if any.
std::optional<SystemError> copyLaunchBackup(const Path& store, const Path& backups,
                                            FileSystem& fileSystem = FileSystem::standard(), const Clock& clock = {});
// The alert and the log line of a failed launch backup; on the thread that owns the alerts.
void reportLaunchBackupFailure(const SystemError& failure);

constexpr int keptBackupSets = 7;

// Whether a name is a launch backup's main file: "Corvane-" + a stamp + ".store".
bool isBackupSetName(std::string_view name);

} // namespace corvane::StoreStartup
