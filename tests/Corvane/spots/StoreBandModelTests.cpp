/*
 * Checks the model behind the alert band: which lines it holds, in what order, and when it signals
 * a change. Lines posted with a source are replaced or cleared through that source, while start-up
 * alerts and plain store failures carry none and stay until dismissed. The fixture counts change
 * signals, so a test can tell a post that altered the band from one that did not. The last test
 * ties a real range library to the band and follows one of its errors from a failed save to the
 * next good one.
 */
#include "Corvane/platform/Preferences.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/spots/StoreBandModel.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvaneCore/ranges/WeightedRange.h"
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/startup/StoreMessages.h"
#include "CorvanePersistence/store/ModelContainer.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "CorvanePersistence/store/StoreError.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

using namespace corvane;
using Alert = StoreStartup::Alert;
using AlertSource = StoreAlert::Source;
using StoreStartup::AlertTier;

namespace {

class StoreBandModelTest : public ::testing::Test {
protected:
    // Connected before a test posts anything, so the count includes the very first change.
    StoreBandModelTest()
    {
        QObject::connect(&band, &StoreBandModel::alertsChanged, [this] { ++changes; });
    }

    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const StoreAlert& alert : band.alerts())
            texts.push_back(alert.message);
        return texts;
    }

    StoreBandModel band;
    int changes = 0;
};

TEST_F(StoreBandModelTest, ShowsTheStartupAlertsInOrderAndTheInMemoryWarningOnce)
{
    band.postStartupAlerts({}, false);
    EXPECT_TRUE(band.alerts().empty());
    // A post that brings no alert must not raise the signal either.
    EXPECT_EQ(changes, 0);

    const std::vector<Alert> startup{{AlertTier::info, "A library was set aside."},
                                     {AlertTier::error, "Corvane could not lock this library."}};
    band.postStartupAlerts(startup, true);
    // The in-memory warning is already shown, so asking for it again adds no line and no signal.
    band.postStartupAlerts({}, true);
    EXPECT_EQ(messages(), (std::vector<std::string>{startup[0].message, startup[1].message,
                                                    std::string(StoreMessages::runningInMemory)}));
    ASSERT_EQ(band.alerts().size(), 3u);
    EXPECT_EQ(band.alerts()[0].tier, AlertTier::info);
    // A start-up alert has no source, so no later post for a source can replace or clear it.
    EXPECT_FALSE(band.alerts()[0].source);
    EXPECT_EQ(band.alerts()[2].source, AlertSource::memory);
    EXPECT_EQ(band.alerts()[2].tier, AlertTier::error);
    EXPECT_NE(band.alerts()[0].id, band.alerts()[1].id);
    // The two alerts and the warning arrive as one change, not as three.
    EXPECT_EQ(changes, 1);
}

TEST_F(StoreBandModelTest, ARepeatedPostReplacesTheAlertInPlaceAndKeepsItsId)
{
    band.post(AlertSource::spotStore, AlertTier::error, "Save failed.");
    band.post(AlertSource::rangeFile, AlertTier::info, "File unreadable.");
    const Uuid first = band.alerts()[0].id;
    band.post(AlertSource::spotStore, AlertTier::error, "Read failed.");
    EXPECT_EQ(messages(), (std::vector<std::string>{"Read failed.", "File unreadable."}));
    // The line keeps its identity when its text changes, so an id taken earlier still refers to
    // it.
    EXPECT_EQ(band.alerts()[0].id, first);
    // Two new lines and one replacement make 3; the identical post below leaves the count there.
    EXPECT_EQ(changes, 3);
    band.post(AlertSource::spotStore, AlertTier::error, "Read failed.");
    EXPECT_EQ(changes, 3);
}

TEST_F(StoreBandModelTest, AnAbsentMessageClearsOnlyItsSource)
{
    band.postStartupAlerts({{AlertTier::error, "Start-up problem."}}, false);
    // Clearing a source that has no line is silent: the count remains at the 1 from the start-up
    // post.
    band.post(AlertSource::rangeLibrary, AlertTier::error, std::nullopt);
    EXPECT_EQ(changes, 1);
    band.post(AlertSource::rangeLibrary, AlertTier::error, "Ranges not read.");
    band.post(AlertSource::spotStore, AlertTier::error, "Spots not read.");
    band.post(AlertSource::rangeLibrary, AlertTier::error, std::nullopt);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Start-up problem.", "Spots not read."}));
}

TEST_F(StoreBandModelTest, TheInMemoryAlertCannotBeDismissedAndOthersCan)
{
    band.postStartupAlerts({{AlertTier::info, "Note."}}, true);
    band.post(AlertSource::spotStore, AlertTier::error, "Save failed.");
    const Uuid note = band.alerts()[0].id;
    // Start-up alerts come before the in-memory warning, which is why index 1 is the warning.
    const Uuid memory = band.alerts()[1].id;
    const int before = changes;
    band.dismiss(memory);
    // An id that matches no line is ignored, just as the warning's own id is.
    band.dismiss(Uuid::random());
    EXPECT_EQ(changes, before);
    band.dismiss(note);
    EXPECT_EQ(messages(), (std::vector<std::string>{std::string(StoreMessages::runningInMemory), "Save failed."}));
}

TEST_F(StoreBandModelTest, AStoreFailureIsShownOnceUntilClosed)
{
    band.storeFailed("Summary not recorded.");
    band.storeFailed("Summary not recorded.");
    // A failure reported this way has no source, so clearing the spot store's line leaves it in
    // place.
    band.post(AlertSource::spotStore, AlertTier::error, std::nullopt);
    ASSERT_EQ(messages(), (std::vector<std::string>{"Summary not recorded."}));
    EXPECT_FALSE(band.alerts()[0].source);
    band.dismiss(band.alerts()[0].id);
    EXPECT_TRUE(band.alerts().empty());
}

} // namespace

TEST(StoreBandLibraryLine, TheRangeLibrarysMessageShowsAsItsOwnErrorLineAndGoesWithIt)
{
    const std::unique_ptr<ModelContainer> container = PersistenceController::container(true);
    preferencestest::PreferencesFile file;
    const std::unique_ptr<Preferences> defaults = file.open();
    MemoryKeyValueStore legacy;
    // The save function below captures this by reference, so flipping it later changes what the
    // same library does.
    bool failSaves = true;
    RangeLibrary library(*container,
                         {[](ModelContext& context) { return context.fetch<RangeModel>(); },
                          [&failSaves](ModelContext& context) {
                              // Thrown before the context is saved, so a failing pass writes
                              // nothing.
                              if (failSaves)
                                  throw StoreError(SQLITE_IOERR, "disk I/O error");
                              context.save();
                          }},
                         *defaults, legacy);
    StoreBandModel band;
    // Posted first to take index 0, and to show that the library's coming and going leaves another
    // source's line alone.
    band.post(AlertSource::spotStore, AlertTier::error, std::string("The spot was not saved."));
    showLibraryErrors(library, band);
    // The library has no error yet, so linking it to the band adds no line.
    EXPECT_EQ(band.alerts().size(), 1u);

    EXPECT_FALSE(library.save(WeightedRange(), QStringLiteral("BTN")));
    ASSERT_TRUE(library.storeError());
    ASSERT_EQ(band.alerts().size(), 2u);
    EXPECT_EQ(band.alerts()[1].source, AlertSource::rangeLibrary);
    EXPECT_EQ(band.alerts()[1].tier, AlertTier::error);
    // The band must show the library's own text unchanged, converted from Qt's string type.
    EXPECT_EQ(band.alerts()[1].message, library.storeError()->toStdString());

    failSaves = false;
    // The good save clears the library's error, and its line leaves the band without a further
    // call from the test.
    EXPECT_TRUE(library.save(WeightedRange(), QStringLiteral("BTN")));
    ASSERT_EQ(band.alerts().size(), 1u);
    EXPECT_EQ(band.alerts()[0].source, AlertSource::spotStore);
}
