/*
 * Adds start-up alerts to the list and emits one signal per call, after the list is complete.
 */
#include "Corvane/app/StoreBandModel.h"

#include "CorvanePersistence/startup/StoreMessages.h"

#include <string>

namespace corvane {

void StoreBandModel::postStartupAlerts(const std::vector<StoreStartup::Alert>& startupAlerts, bool inMemory)
{
    mAlerts.insert(mAlerts.end(), startupAlerts.begin(), startupAlerts.end());
    // The flag keeps a second in-memory call from adding the warning again.
    if (inMemory && !mInMemoryShown) {
        mAlerts.push_back({StoreStartup::AlertTier::error, std::string(StoreMessages::runningInMemory)});
        mInMemoryShown = true;
    }
    if (!startupAlerts.empty() || inMemory)
        emit alertsChanged();
}

} // namespace corvane
