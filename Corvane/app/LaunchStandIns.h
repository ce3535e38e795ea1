#pragma once

#include "Corvane/app/AppLaunch.h"

#include <memory>
#include <vector>

namespace corvane {

class ModelContext;
class SpotModel;

// The spot store's part of the launch so far: the spot list, read from the library. There
// is nothing older to migrate and no sample to seed yet.
class LibrarySpotList final : public LaunchSpotStore {
public:
    explicit LibrarySpotList(ModelContext& context);
    ~LibrarySpotList() override;

    void migrateWorkingRange(LaunchRangeLibrary&, Preferences&) override {}
    void migrateUntitledToDrafts() override {}
    void backfillFinalPots() override {}
    void seedSampleSpotIfNeeded(Preferences&, bool) override {}
    void refresh() override;

    const std::vector<std::shared_ptr<SpotModel>>& spots() const { return mSpots; }
    // The last reading of the list failed; the list is then empty.
    bool isUnreadable() const { return mUnreadable; }

private:
    ModelContext& mContext;
    std::vector<std::shared_ptr<SpotModel>> mSpots;
    bool mUnreadable = false;
};

} // namespace corvane
