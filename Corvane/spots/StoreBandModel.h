#pragma once

#include "Corvane/hands/PlayedHandStore.h"
#include "CorvaneCore/base/Uuid.h"
#include "CorvanePersistence/startup/StartupAlerts.h"

#include <QObject>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

class RangeLibrary;

// One line of the storage alert band.
struct StoreAlert {
    // Who speaks through an alert; start-up alerts have none.
    enum class Source : std::uint8_t { spotStore, rangeLibrary, memory, rangeFile };

    // New for each new alert; kept when an alert of the same source is replaced.
    Uuid id;
    StoreStartup::AlertTier tier;
    // The complete sentence the user reads.
    std::string message;
    std::optional<Source> source;

    bool operator==(const StoreAlert&) const = default;
};

// The storage alert band under the main window's header: the alerts the user is shown, oldest
// first, at most one per source. Start-up alerts and played-hand failures carry no source and
// leave only when the user closes them; the in-memory alert never leaves.
class StoreBandModel final : public QObject, public StoreFailureSink {
    Q_OBJECT

public:
    using QObject::QObject;

    const std::vector<StoreAlert>& alerts() const { return mAlerts; }

    // Appends the library's start-up alerts and, when it runs in memory, the warning that
    // nothing will be saved (once): inMemoryNotice, or the general warning when it is empty.
    void postStartupAlerts(const std::vector<StoreStartup::Alert>& startupAlerts, bool inMemory,
                           const std::string& inMemoryNotice = {});
    // Replaces the source's alert in place (same id), appends one, or with no message removes it.
    void post(StoreAlert::Source source, StoreStartup::AlertTier tier, const std::optional<std::string>& message);
    // Closes the alert; the in-memory alert cannot be closed.
    void dismiss(const Uuid& id);

    // A played-hand operation that could not read what it needed: an error the user closes.
    // The same sentence already shown is not shown twice.
    void storeFailed(const std::string& sentence) override;

signals:
    void alertsChanged();

private:
    std::vector<StoreAlert> mAlerts;
};

// Keeps the band's Range Library line in step with the library's storage message, from now on.
void showLibraryErrors(const RangeLibrary& library, StoreBandModel& band);

} // namespace corvane
