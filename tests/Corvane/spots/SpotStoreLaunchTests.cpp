#include "Corvane/spots/SpotStoreLaunch.h"

#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/SpotStore.h"
#include "CorvaneCore/ranges/HandRange.h"
#include "CorvanePersistence/library/RangeConversions.h"
#include "CorvanePersistence/library/SpotMemberModel.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace corvane;
using namespace corvane::spotstoretest;
using namespace Qt::StringLiterals;

namespace {

class WorkingRangeLibrary final : public LaunchRangeLibrary {
public:
    std::vector<std::vector<double>> weights;
    bool readable = true;

    void migrateFromDefaults() override {}
    bool loadWorkingRange(HandRange& range) override
    {
        if (readable && !weights.empty())
            range.applyWeights(weights);
        return readable;
    }
    void reloadSavedRanges() override {}
};

class SpotStoreLaunchTest : public SpotStoreTest {
protected:
    SpotStoreLaunchTest() { library.weights.assign(13, std::vector<double>(13, 0.0)); }

    void migrate() { store->migrateWorkingRange(library, *defaults); }
    bool migrated() const { return defaults->readsAsTrue(u"migratedWorkingRangeToSpot_v1"_s); }

    std::shared_ptr<SpotModel> oldSpot(const std::string& name)
    {
        auto spot = storedSpot(name);
        spot->setSchemaVersion(1);
        container->mainContext().save();
        return spot;
    }

    WorkingRangeLibrary library;
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults = file.open();
};

TEST_F(SpotStoreLaunchTest, AnEmptyOrMissingWorkingRangeOnlySetsTheFlag)
{
    migrate();
    EXPECT_TRUE(migrated());
    library.weights.clear();
    defaults->remove(u"migratedWorkingRangeToSpot_v1"_s);
    migrate();
    EXPECT_TRUE(migrated());
    EXPECT_TRUE(store->recents().empty());
}

TEST_F(SpotStoreLaunchTest, AnUnreadableRangeLibraryIsTriedAgainNextLaunch)
{
    library.readable = false;
    migrate();
    EXPECT_FALSE(migrated());
    EXPECT_EQ(saves, 0);
}

TEST_F(SpotStoreLaunchTest, TheWorkingRangeBecomesOneDraftSpotOnce)
{
    library.weights[0][0] = 1.0; // AA
    migrate();
    EXPECT_TRUE(migrated());
    ASSERT_EQ(store->recents().size(), 1u);
    const auto& spot = *store->recents().front();
    EXPECT_EQ(spot.name(), "");
    EXPECT_TRUE(spot.isDraft());
    EXPECT_EQ(spot.schemaVersion(), 2);
    ASSERT_TRUE(spot.members());
    ASSERT_EQ(spot.members()->size(), 1u);
    const auto& member = *spot.members()->front();
    EXPECT_EQ(member.slot(), 0);
    EXPECT_EQ(RangeConversions::weightedRange(member.comboWeights()).combos().size(), 6u);
    migrate();
    EXPECT_EQ(store->recents().size(), 1u);
}

TEST_F(SpotStoreLaunchTest, AFailedSaveOfTheWorkingRangeLeavesNothingBehind)
{
    library.weights[0][0] = 1.0;
    failSaves = true;
    migrate();
    EXPECT_FALSE(migrated());
    failSaves = false;
    // The next save, of anything, does not write the spot after all.
    EXPECT_TRUE(store->persist("save"));
    reopen();
    store->refresh();
    EXPECT_TRUE(store->recents().empty());
    migrate();
    EXPECT_EQ(store->recents().size(), 1u);
}

TEST_F(SpotStoreLaunchTest, OldUntitledSpotsBecomeDrafts)
{
    for (const char* name : {"Untitled", "Untitled 4", "", "River"})
        oldSpot(name);
    log.clear();
    saves = 0;
    EXPECT_EQ(store->migrateUntitledToDrafts(), 3);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"[SpotStore] P12 migration: 3 untitled document(s) became drafts"}));
    ASSERT_EQ(store->recents().size(), 4u);
    for (const auto& spot : store->recents()) {
        EXPECT_EQ(spot->schemaVersion(), 2) << spot->name();
        EXPECT_EQ(spot->isDraft(), spot->name() != "River") << spot->name();
    }
    reopen();
    log.clear();
    saves = 0;
    EXPECT_EQ(store->migrateUntitledToDrafts(), 0);
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(SpotStoreLaunchTest, NoMigrationLineWhenTheSaveFailed)
{
    oldSpot("Untitled");
    log.clear();
    failSaves = true;
    EXPECT_EQ(store->migrateUntitledToDrafts(), 1);
    EXPECT_TRUE(std::ranges::none_of(
        log, [](const std::string& line) { return line.find("P12 migration") != std::string::npos; }));
    EXPECT_TRUE(store->saveError());
    EXPECT_FALSE(band.alerts().empty());
}

TEST_F(SpotStoreLaunchTest, QuitSettlesWhatAnOpenBatchOwes)
{
    UnsavedEdits edits;
    edits.add(std::make_shared<SpotStoreSettle>(*store));
    auto batch = store->openWriteBatch();
    auto spot = RecordCreation::firstWriteSpot(std::chrono::system_clock::now());
    spot->setName("Turn");
    container->mainContext().insert(spot);
    store->persist("save");
    EXPECT_TRUE(store->mainContext().hasChanges());
    edits.flush();
    EXPECT_FALSE(store->mainContext().hasChanges());
    reopen();
    EXPECT_TRUE(store->spotModel(spot->id()));
}

} // namespace
