/*
 * Copies the library and its sidecars under one stamped name, then prunes older sets. Pruning
 * starts only once the whole set is copied, so a failed copy costs no earlier backup.
 */
#include "CorvanePersistence/startup/LaunchBackup.h"

#include "CorvanePersistence/startup/StartupAlerts.h"
#include "CorvanePersistence/startup/StoreMessages.h"
#include "CorvanePersistence/startup/SystemLog.h"

#include <algorithm>

namespace corvane::StoreStartup {

namespace {
bool isStampDigit(char c)
{
    return c >= '0' && c <= '9';
}
} // namespace

bool isBackupSetName(std::string_view name)
{
    // A sidecar's name ends in "-wal" or "-shm" and is refused, so a set counts once. The length
    // test comes first and makes the 15-character cut exact: eight digits, a dash, six digits.
    constexpr std::string_view prefix = "Corvane-", suffix = ".store";
    if (name.size() != prefix.size() + 15 + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
        return false;
    const std::string_view stamp = name.substr(prefix.size(), 15);
    for (std::size_t i = 0; i < stamp.size(); ++i)
        if (i == 8 ? stamp[i] != '-' : !isStampDigit(stamp[i]))
            return false;
    return true;
}

std::optional<SystemError> copyLaunchBackup(const Path& store, const Path& backups, FileSystem& fileSystem,
                                            const Clock& clock)
{
    // Without a library file there is nothing to copy, and the older sets are not pruned either.
    if (!fileSystem.exists(store))
        return std::nullopt;
    const std::string setName = "Corvane-" + timestamp(currentTime(clock)) + ".store";

    std::vector<Path> copied;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const Path source(store.string() + suffix);
        if (!fileSystem.exists(source))
            continue;
        const Path target = backups / (setName + suffix);
        // The target that failed is not in the list, so a file that already held its name is not
        // removed.
        if (auto failed = fileSystem.copy(source, target)) {
            // Half a set would restore a library without its newest changes: take it away again.
            for (const Path& p : copied)
                fileSystem.remove(p);
            return failed;
        }
        copied.push_back(target);
    }

    // A folder that cannot be listed counts as empty, so nothing is pruned.
    std::vector<std::string> names = fileSystem.list(backups).value_or(std::vector<std::string>{});
    std::erase_if(names, [](const std::string& n) { return !isBackupSetName(n); });
    // Stamps have a fixed width, so descending text order puts the highest stamp first. With nine
    // sets, those at indexes 7 and 8 go. Failed removals are ignored, as a set may lack sidecars.
    std::sort(names.begin(), names.end(), std::greater<>());
    for (std::size_t i = keptBackupSets; i < names.size(); ++i)
        for (const char* suffix : {"", "-wal", "-shm"})
            fileSystem.remove(backups / (names[i] + suffix));
    return std::nullopt;
}

void reportLaunchBackupFailure(const SystemError& failure)
{
    postAlert(AlertTier::error, StoreMessages::launchBackupFailed(failure));
    SystemLog::write("[StoreStartup] backup failed: " + failure.description);
}

// Returns nothing, so a failed backup does not keep prepare from answering the library path.
void makeLaunchBackup(const Path& store, const Path& backups, FileSystem& fileSystem, const Clock& clock)
{
    if (const auto failed = copyLaunchBackup(store, backups, fileSystem, clock))
        reportLaunchBackupFailure(*failed);
}

} // namespace corvane::StoreStartup
