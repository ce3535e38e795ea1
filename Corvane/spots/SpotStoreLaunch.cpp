/*
 * Carries out the store's work at program start and at quit. SpotStoreLaunch and SpotStoreSettle
 * hold only a reference to the store, which must outlive them, and pass each call on. The two
 * migrations change stored spots and guard against running twice in different ways: one by a
 * preference flag, the other by the schema version each spot carries.
 */
#include "Corvane/spots/SpotStoreLaunch.h"

#include "Corvane/hands/SpotReplayStore.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/platform/QStringText.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/UntitledNumber.h"
#include "CorvaneCore/ranges/HandRange.h"
#include "CorvaneCore/ranges/WeightedRange.h"
#include "CorvanePersistence/library/RangeConversions.h"
#include "CorvanePersistence/library/RecordCreation.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/startup/SystemLog.h"

#include <chrono>

using namespace Qt::StringLiterals;

namespace corvane {

// The flag is set only once there is nothing left to move: the range was empty, or the spot made
// from it was saved. Every other way out leaves it unset, so the next launch tries again.
void SpotStore::migrateWorkingRange(LaunchRangeLibrary& library, Preferences& defaults)
{
    const QString flag = toQString(workingRangeMigratedKey);
    if (defaults.readsAsTrue(flag))
        return;
    HandRange range;
    // An unreadable Range Library is tried again at the next launch.
    if (!library.loadWorkingRange(range))
        return;
    RecordCreation::ComboWeights weights = RangeConversions::comboWeights(WeightedRange(range));
    if (weights.empty()) {
        defaults.setBoolean(flag, true);
        return;
    }
    std::shared_ptr<SpotModel> spot =
        RecordCreation::workingRangeSpot(std::move(weights), std::chrono::system_clock::now());
    mainContext().insert(spot);
    // After a failed save the inserted spot is taken out again. Left in the context, it would be
    // joined by a second copy when the next launch repeats the migration.
    if (persist("migrate working range"))
        defaults.setBoolean(flag, true);
    else
        deleteTree(*spot);
    refresh();
}

int SpotStore::migrateUntitledToDrafts()
{
    refreshListed();
    int count = 0;
    bool changed = false;
    for (const std::shared_ptr<SpotModel>& spot : mRecents) {
        if (spot->schemaVersion() >= 2)
            continue;
        // Titled spots need the save too, because their version also rises to 2; count covers only
        // those that became drafts. With three old spots of which one is untitled, all three are
        // changed and count is 1.
        changed = true;
        if (untitledNumber(QString::fromStdString(spot->name()))) {
            spot->setIsDraft(true);
            ++count;
        }
        spot->setSchemaVersion(2);
    }
    // A failed save keeps the changes for the next one and shows the failure; the line says
    // only what reached the disk.
    if (changed && persist("P12 draft migration") && count > 0)
        SystemLog::write("[SpotStore] P12 migration: " + std::to_string(count) + " untitled document(s) became drafts");
    refreshListed();
    return count;
}

SpotStoreLaunch::SpotStoreLaunch(SpotStore& store, SampleSpot::Maker makeSample)
    : mStore(store), mMakeSample(std::move(makeSample))
{
}

void SpotStoreLaunch::migrateWorkingRange(LaunchRangeLibrary& library, Preferences& defaults)
{
    mStore.migrateWorkingRange(library, defaults);
}

void SpotStoreLaunch::migrateUntitledToDrafts()
{
    mStore.migrateUntitledToDrafts();
}

void SpotStoreLaunch::backfillFinalPots()
{
    SpotReplayStore::backfillFinalPots(mStore);
}

void SpotStoreLaunch::seedSampleSpotIfNeeded(Preferences& defaults, bool blocked)
{
    SampleSpot::seedIfNeeded(mStore, defaults, blocked, mMakeSample);
}

void SpotStoreSettle::writeUnsavedEdits()
{
    mStore.settle();
}

void SpotStoreLaunch::refresh()
{
    mStore.refreshListed();
}

} // namespace corvane
