#pragma once

#include "CorvanePersistence/startup/FileSystem.h"
#include "CorvanePersistence/startup/StoreLocation.h"

#include <string_view>

// The copy of the library made at each launch.
namespace corvane::StoreStartup {

// Copies the library and its sidecars as "Corvane-" + stamp + ".store" into the backups
// folder, then keeps only the seven newest sets.
void makeLaunchBackup(const Path& store, const Path& backups, FileSystem& fileSystem = FileSystem::standard(),
                      const Clock& clock = {});

constexpr int keptBackupSets = 7;

// Whether a name is a launch backup's main file: "Corvane-" + a stamp + ".store".
bool isBackupSetName(std::string_view name);

} // namespace corvane::StoreStartup
