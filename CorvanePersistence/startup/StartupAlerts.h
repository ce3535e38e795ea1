#pragma once

#include <string>
#include <vector>

// Problems found before a window exists wait here until one can show them.
namespace corvane::StoreStartup {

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
// What the band says while the store runs in memory: why the library did not open.
std::string& inMemoryNotice();

} // namespace corvane::StoreStartup
