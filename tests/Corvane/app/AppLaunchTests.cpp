#include "Corvane/app/AppLaunch.h"
#include "Corvane/platform/Preferences.h"
#include "CorvaneCore/ranges/HandRange.h"
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/library/RecordCreation.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

using namespace corvane;
using namespace preferencestest;

namespace {

using Calls = std::vector<std::string>;

class RecordingLibrary final : public LaunchRangeLibrary {
public:
    // Holds the list by reference: it must outlive the recorder, and sharing it with the store is
    // what shows the order between the two.
    explicit RecordingLibrary(Calls& calls) : mCalls(calls) {}
    HandRange* loadedInto = nullptr;

    void migrateFromDefaults() override { mCalls.push_back("migrateFromDefaults"); }
    bool loadWorkingRange(HandRange& range) override
    {
        // Keeps the address, not the contents, so a test can tell that the launch loads the
        // caller's own range and not a copy.
        loadedInto = &range;
        mCalls.push_back("loadWorkingRange");
        return true;
    }
    void reloadSavedRanges() override { mCalls.push_back("reloadSavedRanges"); }

private:
    Calls& mCalls;
};

class RecordingStore final : public LaunchSpotStore {
public:
    explicit RecordingStore(Calls& calls) : mCalls(calls) {}
    LaunchRangeLibrary* migratedFrom = nullptr;
    bool failDrafts = false;

    void migrateWorkingRange(LaunchRangeLibrary& library, Preferences&) override
    {
        migratedFrom = &library;
        mCalls.push_back("migrateWorkingRange");
    }
    void migrateUntitledToDrafts() override
    {
        // Recorded before the throw, so a failing step still has its entry and the list keeps its
        // length.
        mCalls.push_back("migrateUntitledToDrafts");
        if (failDrafts)
            throw std::runtime_error("disk I/O error");
    }
    void backfillFinalPots() override { mCalls.push_back("backfillFinalPots"); }
    void seedSampleSpotIfNeeded(Preferences&, bool blocked) override
    {
        // Folds the flag into the name, so one entry shows both that the step ran and how it was
        // asked to run.
        mCalls.push_back(blocked ? "seedSampleSpot blocked" : "seedSampleSpot");
    }
    void refresh() override { mCalls.push_back("refresh"); }

private:
    Calls& mCalls;
};

// The launch's collaborators, recording into one list.
struct LaunchFixture {
    // Must stay the first member: the two recorders below bind to it as they are initialised, in
    // declaration order. For the same reason the preferences file comes before the preferences
    // opened from it.
    Calls calls;
    RecordingLibrary library{calls};
    RecordingStore store{calls};
    HandRange range;
    PreferencesFile preferencesFile;
    std::unique_ptr<Preferences> defaults = preferencesFile.open();

    AppLaunch launch(std::vector<StoreStartup::Alert> alerts = {}, bool inMemory = false)
    {
        return AppLaunch{library, range, store, *defaults, std::move(alerts), inMemory};
    }
};

const StoreStartup::Alert errorAlert{StoreStartup::AlertTier::error, "The library was left unopened."};
const StoreStartup::Alert infoAlert{StoreStartup::AlertTier::info, "A library was set aside earlier."};

} // namespace

TEST(AppLaunch, RunsTheSixStepsInTheirOrder)
{
    LaunchFixture fixture;
    fixture.launch().run();
    // The working range is loaded before it can become a draft spot, and the list is read
    // last, after the sample spot went in.
    EXPECT_EQ(fixture.calls,
              (Calls{"migrateFromDefaults", "loadWorkingRange", "reloadSavedRanges", "migrateWorkingRange",
                     "migrateUntitledToDrafts", "backfillFinalPots", "seedSampleSpot", "refresh"}));
    EXPECT_EQ(fixture.library.loadedInto, &fixture.range);
    EXPECT_EQ(fixture.store.migratedFrom, &fixture.library);
}

TEST(AppLaunch, RunsNothingOnALibraryInMemory)
{
    LaunchFixture fixture;
    // The error alert changes nothing here: with the in-memory flag set, not even the final
    // refresh is called.
    fixture.launch({errorAlert}, true).run();
    EXPECT_TRUE(fixture.calls.empty());
}

TEST(AppLaunch, AnErrorAlertKeepsTheSampleSpotOut)
{
    struct Case {
        const char* name;
        std::vector<StoreStartup::Alert> alerts;
        bool blocked;
    };
    // Only the error tier blocks, however many infos there are, and an error counts wherever it
    // stands in the list.
    const Case cases[] = {
        {"no alert", {}, false},
        {"info only", {infoAlert, infoAlert}, false},
        {"an error after an info", {infoAlert, errorAlert}, true},
        {"an error", {errorAlert}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchFixture fixture;
        const AppLaunch launch = fixture.launch(c.alerts);
        EXPECT_EQ(launch.blocksSampleSpot(), c.blocked);
        launch.run();
        // A blocked launch still makes all eight calls. The assertion also guards the index below,
        // where 6 is the seventh call, the sample spot.
        ASSERT_EQ(fixture.calls.size(), 8u);
        EXPECT_EQ(fixture.calls[6], c.blocked ? "seedSampleSpot blocked" : "seedSampleSpot");
    }
}

TEST(AppLaunch, AStepThatFailsAnywayIsLoggedAndTheNextStillRuns)
{
    LaunchFixture fixture;
    // The drafts step is the fifth of eight, so a sequence that stopped at the exception would
    // leave five entries and no refresh at the end.
    fixture.store.failDrafts = true;
    LogCapture log;
    fixture.launch().run();
    EXPECT_EQ(fixture.calls.back(), "refresh");
    EXPECT_EQ(fixture.calls.size(), 8u);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"[AppLaunch] drafts failed: disk I/O error"}));
}
