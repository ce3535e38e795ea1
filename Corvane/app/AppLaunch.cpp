/*
 * Runs the launch passes in the table's order, so that one that throws does not stop those after
 * it. run() hands each step to perform(), which calls the range library or the spot store; the
 * launch alerts matter only to the sample spot.
 */
#include "Corvane/app/AppLaunch.h"

#include "CorvanePersistence/startup/SystemLog.h"

#include <algorithm>
#include <exception>
#include <string>

namespace corvane {

void AppLaunch::run() const
{
    if (storeInMemory)
        return;
    for (const Step step : steps.cases()) {
        try {
            perform(step);
        } catch (const std::exception& failure) {
            SystemLog::write("[AppLaunch] " + std::string(rawValue(step)) + " failed: " + failure.what());
        }
    }
}

bool AppLaunch::blocksSampleSpot() const
{
    return std::any_of(launchAlerts.begin(), launchAlerts.end(),
                       [](const StoreStartup::Alert& alert) { return alert.tier == StoreStartup::AlertTier::error; });
}

void AppLaunch::perform(Step step) const
{
    switch (step) {
    // The import goes first, so the two loads that follow see the imported ranges. A false from
    // loadWorkingRange is ignored.
    case Step::rangeLibrary:
        library.migrateFromDefaults();
        library.loadWorkingRange(workingRange);
        library.reloadSavedRanges();
        break;
    case Step::workingRangeSpot: store.migrateWorkingRange(library, defaults); break;
    case Step::drafts: store.migrateUntitledToDrafts(); break;
    case Step::finalPots: store.backfillFinalPots(); break;
    case Step::sampleSpot: store.seedSampleSpotIfNeeded(defaults, blocksSampleSpot()); break;
    case Step::refresh: store.refresh(); break;
    }
}

} // namespace corvane
