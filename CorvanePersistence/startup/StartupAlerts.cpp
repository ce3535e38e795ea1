/*
 * Each accessor hands out a reference to a function-local static built on first use, so every
 * caller reads and changes the same process-wide value.
 */
#include "CorvanePersistence/startup/StartupAlerts.h"

namespace corvane::StoreStartup {

std::vector<Alert>& pendingAlerts()
{
    static std::vector<Alert> alerts;
    return alerts;
}

void postAlert(AlertTier tier, std::string message)
{
    pendingAlerts().push_back(Alert{tier, std::move(message)});
}

bool& isRunningInMemory()
{
    static bool flag = false;
    return flag;
}

std::string& inMemoryNotice()
{
    static std::string notice;
    return notice;
}

} // namespace corvane::StoreStartup
