/*
 * Keeps the list of alerts behind the storage band and emits alertsChanged only when that list
 * really changes. Alerts with a source are found again by it, so post() can replace or remove
 * them; those without one pile up until dismissed by id. showLibraryErrors() feeds one source from
 * the Range Library's error.
 */
#include "Corvane/spots/StoreBandModel.h"

#include "Corvane/ranges/RangeLibrary.h"
#include "CorvanePersistence/startup/StoreMessages.h"

#include <algorithm>

namespace corvane {

namespace {

bool hasSource(const std::vector<StoreAlert>& alerts, StoreAlert::Source source)
{
    return std::ranges::any_of(alerts, [source](const StoreAlert& alert) { return alert.source == source; });
}

} // namespace

void StoreBandModel::postStartupAlerts(const std::vector<StoreStartup::Alert>& startupAlerts, bool inMemory,
                                       const std::string& inMemoryNotice)
{
    // Alerts are only appended here, so comparing sizes is enough to tell a change, and one signal
    // covers the whole batch.
    const std::size_t before = mAlerts.size();
    for (const StoreStartup::Alert& queued : startupAlerts)
        mAlerts.push_back({Uuid::random(), queued.tier, queued.message, std::nullopt});
    if (inMemory && !hasSource(mAlerts, StoreAlert::Source::memory))
        mAlerts.push_back({Uuid::random(), StoreStartup::AlertTier::error,
                           inMemoryNotice.empty() ? std::string(StoreMessages::runningInMemory) : inMemoryNotice,
                           StoreAlert::Source::memory});
    if (mAlerts.size() != before)
        emit alertsChanged();
}

void StoreBandModel::post(StoreAlert::Source source, StoreStartup::AlertTier tier,
                          const std::optional<std::string>& message)
{
    if (!message) {
        if (std::erase_if(mAlerts, [source](const StoreAlert& alert) { return alert.source == source; }) > 0)
            emit alertsChanged();
        return;
    }
    // An alert without a source never equals a source, so start-up alerts and played-hand failures
    // are not touched here.
    const auto found =
        std::ranges::find_if(mAlerts, [source](const StoreAlert& alert) { return alert.source == source; });
    if (found == mAlerts.end()) {
        mAlerts.push_back({Uuid::random(), tier, *message, source});
    } else {
        // The new alert takes over the old id, so a view can still dismiss the line by the id it
        // knows. An identical message in the same tier compares equal and emits nothing.
        const StoreAlert replaced{found->id, tier, *message, source};
        if (*found == replaced)
            return;
        *found = replaced;
    }
    emit alertsChanged();
}

void StoreBandModel::dismiss(const Uuid& id)
{
    const auto closes = [&id](const StoreAlert& alert) {
        return alert.id == id && alert.source != StoreAlert::Source::memory;
    };
    if (std::erase_if(mAlerts, closes) > 0)
        emit alertsChanged();
}

void StoreBandModel::storeFailed(const std::string& sentence)
{
    // Only alerts without a source count as a repeat. The same sentence from a start-up alert
    // therefore suppresses this one, while one posted under a source does not.
    const bool shown = std::ranges::any_of(
        mAlerts, [&sentence](const StoreAlert& alert) { return !alert.source && alert.message == sentence; });
    if (shown)
        return;
    mAlerts.push_back({Uuid::random(), StoreStartup::AlertTier::error, sentence, std::nullopt});
    emit alertsChanged();
}

void showLibraryErrors(const RangeLibrary& library, StoreBandModel& band)
{
    const auto mirror = [&library, &band] {
        const std::optional<QString>& error = library.storeError();
        band.post(StoreAlert::Source::rangeLibrary, StoreStartup::AlertTier::error,
                  error ? std::optional(error->toStdString()) : std::nullopt);
    };
    // The band is the connection's context object, so the connection ends when either the band or
    // the library is destroyed and the captured references are not used afterwards. The direct
    // call below picks up an error that was set before connecting.
    QObject::connect(&library, &RangeLibrary::storeErrorChanged, &band, mirror);
    mirror();
}

} // namespace corvane
