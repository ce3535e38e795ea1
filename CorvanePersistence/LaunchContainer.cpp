#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/startup/LaunchBackup.h"
#include "CorvanePersistence/startup/LibraryInspection.h"
#include "CorvanePersistence/startup/StartupAlerts.h"
#include "CorvanePersistence/startup/StoreAdoption.h"
#include "CorvanePersistence/startup/StoreLocation.h"
#include "CorvanePersistence/startup/StoreMessages.h"
#include "CorvanePersistence/startup/SystemLog.h"
#include "CorvanePersistence/store/StoreError.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>

namespace corvane {

std::unique_ptr<ModelContainer> PersistenceController::launchContainer(const std::optional<std::filesystem::path>& url,
                                                                       const Preparation& prepare)
{
    std::unique_ptr<ModelContainer> container = beginLaunch();
    openAtLaunch(*container, url ? url : (prepare ? prepare() : std::nullopt), url);
    return container;
}

std::unique_ptr<ModelContainer> PersistenceController::beginLaunch()
{
    StoreStartup::isRunningInMemory() = false;
    StoreStartup::inMemoryNotice() = StoreMessages::runningInMemory;
    try {
        return container(true);
    } catch (const std::exception& failure) {
        // Only a fault in the schema itself can stop a store in memory: there is nothing to run with.
        std::fprintf(stderr, "Corvane cannot start: %s\n", failure.what());
        std::abort();
    }
}

void PersistenceController::openAtLaunch(ModelContainer& container,
                                         const std::optional<std::filesystem::path>& location,
                                         const std::optional<std::filesystem::path>& named)
{
    if (location) {
        try {
            container.reopen(configuration(location, true));
            if (const auto version = container.newerFormatVersion())
                StoreStartup::postAlert(StoreStartup::AlertTier::error,
                                        StoreMessages::libraryFromNewerVersion(*version));
            // A named library is opened without the inspection, so what it lacked is told here.
            if (named)
                for (const std::string& entity : container.tablesMadeAnew())
                    SystemLog::write("[StoreStartup] the library at " + named->string() + " lacked its table of " +
                                     entity + " records; it was made anew, empty");
            return;
        } catch (const ForeignStoreError&) {
            // Not ours: it is neither changed nor opened, and the user learns where it is.
            StoreStartup::postAlert(StoreStartup::AlertTier::error, StoreMessages::libraryFileLeftUnopened(*location));
        } catch (const std::exception& failure) {
            // The file stays where it is; the next launch inspects and tries it again. A named
            // library is never inspected, so its own reason is the one to give; a place that
            // cannot be written is the reason for either.
            if (named)
                SystemLog::write("[StoreStartup] could not read " + named->string() +
                                 " as a library: " + failure.what());
            if (auto notice = StoreStartup::notWritableNotice(*location))
                StoreStartup::inMemoryNotice() = std::move(*notice);
            else if (named)
                StoreStartup::inMemoryNotice() = StoreMessages::namedLibraryNotRead(*named);
        }
    }
    StoreStartup::isRunningInMemory() = true;
    SystemLog::write("[StoreStartup] RUNNING IN-MEMORY \u2014 on-disk store failed to open");
}

} // namespace corvane
