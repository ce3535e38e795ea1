#pragma once

#include "CorvanePersistence/startup/StartupAlerts.h"

#include <QObject>

#include <vector>

namespace corvane {

// The storage alert band under the main window's header: the alerts the user is shown, in
// the order they came.
class StoreBandModel final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const std::vector<StoreStartup::Alert>& alerts() const { return mAlerts; }

    // Appends the library's start-up alerts and, when it runs in memory, the warning that
    // nothing will be saved (once).
    void postStartupAlerts(const std::vector<StoreStartup::Alert>& startupAlerts, bool inMemory);

signals:
    void alertsChanged();

private:
    std::vector<StoreStartup::Alert> mAlerts;
    bool mInMemoryShown = false;
};

} // namespace corvane
