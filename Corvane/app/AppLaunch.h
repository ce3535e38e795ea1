#pragma once

#include "CorvaneCore/base/RawValueTable.h"
#include "CorvanePersistence/startup/StartupAlerts.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace corvane {

class HandRange;
class Preferences;

// What the launch steps ask of the Range Library.
class LaunchRangeLibrary {
public:
    virtual ~LaunchRangeLibrary() = default;

    // The one-time import of the older saved ranges and working range from the preferences.
    virtual void migrateFromDefaults() = 0;
    // Hands the hidden working range's weights to the grid model, when there is one; false
    // when the library could not be read (the grid is then left alone).
    virtual bool loadWorkingRange(HandRange& range) = 0;
    virtual void reloadSavedRanges() = 0;
};

// What the launch steps ask of the spot store.
class LaunchSpotStore {
public:
    virtual ~LaunchSpotStore() = default;

    // The one-time move of the legacy working range into a draft spot.
    virtual void migrateWorkingRange(LaunchRangeLibrary& library, Preferences& defaults) = 0;
    virtual void migrateUntitledToDrafts() = 0;
    virtual void backfillFinalPots() = 0;
    // Stores the sample spot once for a new user; a blocked call stores nothing.
    virtual void seedSampleSpotIfNeeded(Preferences& defaults, bool blocked) = 0;
    // Brings the spot list Home shows up to date, reading the spots only when no step before did.
    virtual void refresh() = 0;
};

// The data passes the library needs once the main window is first shown, in one fixed order.
// Built, run and dropped by the window's start-up hook.
struct AppLaunch {
    enum class Step : std::uint8_t { rangeLibrary, workingRangeSpot, drafts, finalPots, sampleSpot, refresh };
    static constexpr auto steps =
        rawValueTable<Step>("rangeLibrary", "workingRangeSpot", "drafts", "finalPots", "sampleSpot", "refresh");

    LaunchRangeLibrary& library;
    HandRange& workingRange;
    LaunchSpotStore& store;
    Preferences& defaults;
    std::vector<StoreStartup::Alert> launchAlerts;
    bool storeInMemory = false;

    // Every step in order, none on a library in memory. A step that fails anyway is logged and
    // the next one still runs.
    void run() const;

    // Any error-tier alert keeps the sample spot out for this launch.
    bool blocksSampleSpot() const;

private:
    void perform(Step step) const;
};

inline std::string_view rawValue(AppLaunch::Step step)
{
    return AppLaunch::steps.text(step);
}

} // namespace corvane
