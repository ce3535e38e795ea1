#pragma once

#include "Corvane/app/AppLaunch.h"
#include "Corvane/app/UnsavedEdits.h"
#include "Corvane/spots/SampleSpot.h"

namespace corvane {

class SpotStore;

// The spot store's launch steps: the two one-time migrations, the final-pot backfill, the
// sample spot and the first refresh.
class SpotStoreLaunch final : public LaunchSpotStore {
public:
    SpotStoreLaunch(SpotStore& store, SampleSpot::Maker makeSample);

    void migrateWorkingRange(LaunchRangeLibrary& library, Preferences& defaults) override;
    void migrateUntitledToDrafts() override;
    void backfillFinalPots() override;
    void seedSampleSpotIfNeeded(Preferences& defaults, bool blocked) override;
    void refresh() override;

private:
    SpotStore& mStore;
    SampleSpot::Maker mMakeSample;
};

// The store's part of the quit: what an open write batch owes goes to disk, and later saves
// are no longer deferred. A failed save is shown in the band like any other.
class SpotStoreSettle final : public UnsavedEdits::Source {
public:
    explicit SpotStoreSettle(SpotStore& store) : mStore(store) {}
    void writeUnsavedEdits() override;

private:
    SpotStore& mStore;
};

} // namespace corvane
