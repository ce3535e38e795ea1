/*
 * Derives the store paths from one data folder and formats the stamp that names copies; it only
 * composes values and creates no folder.
 */
#include "CorvanePersistence/startup/StoreLocation.h"

#include "CorvanePersistence/startup/HomePath.h"

#include <cstdlib>
#include <ctime>

namespace corvane::StoreStartup {

Path applicationSupport()
{
    // An unset, empty or relative value falls through to the home folder.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data && Path(data).is_absolute())
        return Path(data);
    return Path(HomePath::current()) / ".local" / "share";
}

Path ownStoreDirectory()
{
    return applicationSupport() / "Corvane";
}
Path ownStoreURL()
{
    return ownStoreDirectory() / "Corvane.store";
}
Path backupsDirectory()
{
    return ownStoreDirectory() / "Backups";
}
Path sharedDefaultStoreURL()
{
    return applicationSupport() / "default.store";
}

std::pair<Path, Path> sidecarURLs(const Path& store)
{
    // The suffix follows the whole file name, as SQLite expects: Corvane.store gives
    // Corvane.store-wal, where replacing the extension would lose .store.
    return {Path(store.string() + "-wal"), Path(store.string() + "-shm")};
}

std::string timestamp(std::chrono::system_clock::time_point when)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return std::string(text, n);
}

std::chrono::system_clock::time_point currentTime(const Clock& clock)
{
    return clock ? clock() : std::chrono::system_clock::now();
}

} // namespace corvane::StoreStartup
