/*
 * Tests the launch sequence behind runStartup: which library file is chosen, in what order the
 * start-up effects run, and what the real effects leave on disk. The first tests pass a recording
 * double into runStartup and compare the list of calls it kept; the later ones run
 * LiveStartupServices on a temporary data folder. A live start-up has two stages: runStartup
 * claims the lock and prepares, and finishOpening, given its result, opens a library that was put
 * off. The alert queue and the in-memory flag belong to the whole process, so a test that fills
 * them has to empty them again.
 */
#include "Corvane/AppStartup.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/ranges/StrengthGroupsState.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/startup/StoreAdoption.h"
#include "CorvanePersistence/startup/StoreLocation.h"
#include "CorvanePersistence/startup/StoreLock.h"
#include "CorvanePersistence/startup/StoreMessages.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"
#include "tests/Corvane/support/StartupTestSupport.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

using namespace corvane;
using namespace preferencestest;
using namespace startuptest;
using namespace Qt::StringLiterals;

namespace {

using Path = std::filesystem::path;

// Holds this one variable at most, so the environment of the test process cannot leak in. No value
// leaves the variable out, while an empty string inserts it with an empty value; the StoreLocation
// table treats these as two separate cases.
QProcessEnvironment withStoreVariable(const std::optional<QString>& value)
{
    QProcessEnvironment environment;
    if (value)
        environment.insert(u"CORVANE_STORE_URL"_s, *value);
    return environment;
}

// Records every start-up effect by name, with what it was given.
class RecordingServices final : public StartupServices {
public:
    // Set by the test before runStartup. claim() moves it out, lock and all, so one
    // RecordingServices can answer one claim.
    SingleInstance::Claim claimAnswer;
    // What openLibrary reports as inMemory. The container is made the same way whatever this says,
    // so the flag alone decides how runStartup goes on.
    bool libraryInMemory = false;
    // Compared as a whole list, so a missing, extra or swapped step fails the test.
    std::vector<std::string> calls;

    // Answers true so that a test can see the answer arrive in
    // StartupResult::firstLaunchSheetPending.
    bool isFirstLaunchSheetPending(const Path& storeURL) override
    {
        calls.push_back("firstLaunch " + storeURL.string());
        return true;
    }
    SingleInstance::Claim claim(const Path& storeURL) override
    {
        calls.push_back("claim " + storeURL.string());
        return std::move(claimAnswer);
    }
    void presentRefusal(const Path& storeURL) override { calls.push_back("refusal " + storeURL.string()); }
    void migrateLegacyKeys() override { calls.push_back("migrateLegacyKeys"); }
    void activateStrengthPreset() override { calls.push_back("strengthPreset"); }
    void removeObsoleteKeys() override { calls.push_back("removeObsoleteKeys"); }
    // Both arguments go into the entry: "open /tmp/Try.store exclusive" for an override under the
    // lock, "open prepared unlocked" for no override and no lock.
    OpenedLibrary openLibrary(const std::optional<Path>& override, StoreStartup::LibraryAccess access) override
    {
        calls.push_back(std::string("open ") + (override ? override->string() : "prepared") +
                        (access == StoreStartup::LibraryAccess::exclusive ? " exclusive" : " unlocked"));
        return OpenedLibrary{PersistenceController::container(true), libraryInMemory};
    }
    void adoptSharedStore(ModelContainer&) override { calls.push_back("adopt"); }
    void postAlert(const StoreStartup::Alert& alert) override { calls.push_back("alert " + alert.message); }
};

} // namespace

TEST(StoreLocation, ComesFromTheStoreVariableOrIsTheProgramsOwn)
{
    const Path cwd = std::filesystem::current_path();
    struct Case {
        std::optional<QString> value;
        std::optional<Path> override;
    };
    // An unset and an empty variable both mean the program's own library. A relative value is
    // taken from the current folder and its dots are resolved, so libraries/../Try.store becomes
    // cwd / Try.store.
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        // Empty would name the current folder, not a library file.
        {u""_s, std::nullopt},
        {u"/tmp/try/Throwaway.store"_s, Path("/tmp/try/Throwaway.store")},
        {u"libraries/../Try.store"_s, cwd / "Try.store"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.value_or(u"(unset)"_s).toStdString());
        const StoreLocation location = storeURL(withStoreVariable(c.value));
        EXPECT_EQ(location.override, c.override);
        // The url is filled in either way; the override alone tells whether the variable named the
        // library.
        EXPECT_EQ(location.url, c.override.value_or(StoreStartup::ownStoreURL()));
    }
}

// The first launch is asked about before anything can create the library file, because afterwards
// a new library would look like one that had been there already. The preference steps come before
// the opening, and the adoption after it.
TEST(AppStartup, RunsItsStepsInTheirFixedOrder)
{
    const Path own = "/data/Corvane/Corvane.store";
    const std::string unlockable(SingleInstance::unlockableMessage);
    struct Case {
        const char* name;
        std::optional<Path> override;
        // Stands for a claim that neither refuses nor hands over a lock. The launch still goes on,
        // but opens the library as unlocked and ends with an alert.
        bool lockUnavailable;
        bool inMemory;
        std::vector<std::string> calls;
    };
    // Each later row changes one input of the first. The adoption needs both no override and a
    // library that is not in memory, so "adopt" appears in the first and last rows alone.
    const Case cases[] = {
        {"own library",
         std::nullopt,
         false,
         false,
         {"firstLaunch " + own.string(), "claim " + own.string(), "migrateLegacyKeys", "strengthPreset",
          "removeObsoleteKeys", "open prepared exclusive", "adopt"}},
        {"override: no adoption",
         Path("/tmp/Try.store"),
         false,
         false,
         {"firstLaunch /tmp/Try.store", "claim /tmp/Try.store", "migrateLegacyKeys", "strengthPreset",
          "removeObsoleteKeys", "open /tmp/Try.store exclusive"}},
        {"in memory: no adoption",
         std::nullopt,
         false,
         true,
         {"firstLaunch " + own.string(), "claim " + own.string(), "migrateLegacyKeys", "strengthPreset",
          "removeObsoleteKeys", "open prepared exclusive"}},
        // The preparation empties the queue, so the lock's alert comes last.
        {"no lock",
         std::nullopt,
         true,
         false,
         {"firstLaunch " + own.string(), "claim " + own.string(), "migrateLegacyKeys", "strengthPreset",
          "removeObsoleteKeys", "open prepared unlocked", "adopt", "alert " + unlockable}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingServices services;
        services.libraryInMemory = c.inMemory;
        // Declared before result, so the folder outlives the result and the lock it holds.
        QTemporaryDir lockFolder;
        // With a lock available, a real one is claimed in the temporary folder. std::get throws if
        // the claim gave anything else, so a failed set-up cannot pass for an unlocked run.
        if (c.lockUnavailable)
            services.claimAnswer.alert = StoreStartup::Alert{StoreStartup::AlertTier::error, unlockable};
        else
            services.claimAnswer.lock = std::get<std::unique_ptr<StoreLock>>(
                StoreLock::claim(Path(lockFolder.path().toStdString()) / "Corvane.store"));
        const std::optional<StartupResult> result =
            runStartup(StoreLocation{c.override.value_or(own), c.override}, services);
        ASSERT_TRUE(result);
        EXPECT_EQ(services.calls, c.calls);
        EXPECT_TRUE(result->firstLaunchSheetPending);
        EXPECT_EQ(result->library.inMemory, c.inMemory);
    }
}

// A refusal gives an empty result. The first-launch question is still recorded because it comes
// ahead of the claim, but no preference key is touched and no library is opened.
TEST(AppStartup, ARefusedClaimPresentsTheRefusalAndStopsThere)
{
    RecordingServices services;
    services.claimAnswer.refused = true;
    const Path library = "/tmp/Held.store";
    EXPECT_FALSE(runStartup(StoreLocation{library, library}, services));
    EXPECT_EQ(services.calls, (std::vector<std::string>{"firstLaunch /tmp/Held.store", "claim /tmp/Held.store",
                                                        "refusal /tmp/Held.store"}));
}

// The live services on a fresh data folder, with preferences of the test's own.
class LiveStartup : public ::testing::Test {
protected:
    // The order of these members matters: the variable takes the folder's path, mDefaults is
    // opened from the preferences file, and mServices is built from both stores. Moving one above
    // what it depends on would use a member that is not constructed yet.
    QTemporaryDir mData;
    ScopedVariable mDataHome{"XDG_DATA_HOME", mData.path().toStdString()};
    PreferencesFile mPreferencesFile;
    std::unique_ptr<Preferences> mDefaults = mPreferencesFile.open();
    // Receives the adoption flag, apart from mDefaults, so the tests can tell whether the adoption
    // ran.
    MemoryKeyValueStore mStandard;
    std::vector<SingleInstance::RefusalAlert> mRefusals;
    LiveStartupServices mServices{*mDefaults, mStandard,
                                  [this](const SingleInstance::RefusalAlert& alert) { mRefusals.push_back(alert); }};
};

// Follows one launch through both stages: after runStartup the opening is still to come and no
// file exists, and finishOpening then creates the file and clears the opening. The first-launch
// answer is also kept in the preferences.
TEST_F(LiveStartup, DecidesTheFirstLaunchBeforeTheLibraryFileExists)
{
    const Path library = Path(mData.path().toStdString()) / "Try.store";
    std::optional<StartupResult> result = runStartup(StoreLocation{library, library}, mServices);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->firstLaunchSheetPending);
    ASSERT_TRUE(result->library.opening) << "the library opens once the window shows";
    EXPECT_FALSE(std::filesystem::exists(library));
    finishOpening(*result, mServices);
    EXPECT_FALSE(result->library.opening);
    EXPECT_FALSE(result->library.inMemory);
    EXPECT_TRUE(std::filesystem::exists(library));
    // The lock stays with the result after the opening, so the result has to live as long as the
    // library is in use.
    ASSERT_TRUE(result->lock);
    EXPECT_TRUE(result->lock->isHeld());
    EXPECT_EQ(mDefaults->boolean(u"firstLaunchSheetPending"_s), true);
    // With an override there is no preparation and no adoption.
    EXPECT_FALSE(std::filesystem::exists(StoreStartup::backupsDirectory()));
    EXPECT_FALSE(mStandard.data(StoreStartup::adoptionFlagKey));
}

TEST_F(LiveStartup, AdoptsTheOlderStoreOnlyForTheProgramsOwnLibrary)
{
    std::optional<StartupResult> own = runStartup(StoreLocation{StoreStartup::ownStoreURL(), std::nullopt}, mServices);
    ASSERT_TRUE(own);
    EXPECT_FALSE(mStandard.data(StoreStartup::adoptionFlagKey)) << "the adoption waits for the library";
    finishOpening(*own, mServices);
    EXPECT_FALSE(own->library.inMemory);
    EXPECT_TRUE(std::filesystem::exists(StoreStartup::ownStoreURL()));
    EXPECT_EQ(mStandard.data(StoreStartup::adoptionFlagKey), std::optional<std::string>("true"));
}

TEST_F(LiveStartup, ARefusedLaunchShowsWhoHoldsTheLibraryAndOpensNothing)
{
    const Path library = Path(mData.path().toStdString()) / "Held.store";
    // Plays the other running program. A second claim is refused even within one process, for as
    // long as this lock is alive.
    auto held = std::get<std::unique_ptr<StoreLock>>(StoreLock::claim(library));
    // Starts after the claim above, so it holds what runStartup logs and nothing from the set-up.
    LogCapture log;
    EXPECT_FALSE(runStartup(StoreLocation{library, library}, mServices));
    ASSERT_EQ(mRefusals.size(), 1u);
    EXPECT_EQ(mRefusals[0].message, u"Corvane is already open on this library"_s);
    EXPECT_TRUE(mRefusals[0].informativeText.startsWith(QString::fromStdString(library.string()) + u"\n\n"_s));
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"[SingleInstance] refused \u2014 another Corvane holds " + library.string()}));
    EXPECT_FALSE(std::filesystem::exists(library));
}

TEST_F(LiveStartup, QueuesTheLockAlertAfterTheStoreAlerts)
{
    // A damaged library and a lock file that cannot be opened: unlocked, the library is left
    // where it is, the run goes on in memory, and both alerts wait in this order.
    std::filesystem::create_directories(StoreStartup::ownStoreDirectory());
    std::ofstream(StoreStartup::ownStoreURL()) << "not a library";
    // A folder in the lock file's place keeps it from being opened as a file. That leads to a
    // launch without a lock, not to a refusal.
    std::filesystem::create_directories(StoreLock::lockURL(StoreStartup::ownStoreURL()));
    // The queue is shared by the whole process, and an alert left in it would upset the exact
    // comparison below.
    StoreStartup::pendingAlerts().clear();
    LogCapture log;

    const std::optional<StartupResult> result =
        runStartup(StoreLocation{StoreStartup::ownStoreURL(), std::nullopt}, mServices);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->lock);
    EXPECT_TRUE(result->library.inMemory);
    EXPECT_EQ(StoreStartup::pendingAlerts(),
              (std::vector<StoreStartup::Alert>{
                  {StoreStartup::AlertTier::error, StoreMessages::libraryFileLeftUnopened(StoreStartup::ownStoreURL())},
                  {StoreStartup::AlertTier::error, std::string(SingleInstance::unlockableMessage)}}));
    EXPECT_TRUE(std::filesystem::exists(StoreStartup::ownStoreURL()));
    // In memory, the adoption flag is neither read nor written.
    EXPECT_FALSE(mStandard.data(StoreStartup::adoptionFlagKey));
    // Both outlive this test and would otherwise carry over into the next one.
    StoreStartup::pendingAlerts().clear();
    StoreStartup::isRunningInMemory() = false;
}

// The stored state has one group, "Top", and names no active preset. Start-up saves those groups
// as a preset and makes it active; the name "Custom" is taken by a user preset, so the new one
// becomes "Custom 2".
TEST_F(LiveStartup, GivesStrengthGroupsWithoutAnActivePresetOneOfTheirOwn)
{
    mDefaults->setString(
        StrengthGroupsState::storageKey,
        uR"({"schemaVersion":1,"buckets":[{"name":"Top","range":"AA,KK"}],"remainderName":"Rest",)"
        uR"("userPresets":[{"name":"Custom","buckets":[],"remainderName":"Rest"}],"typeVisibility":{}})"_s);
    const Path library = Path(mData.path().toStdString()) / "Try.store";
    // No finishOpening is needed here, since the presets are dealt with before the library opens.
    ASSERT_TRUE(runStartup(StoreLocation{library, library}, mServices));

    const StrengthGroupsState state = StrengthGroupsState::load(*mDefaults);
    EXPECT_EQ(state.activePreset, u"Custom 2"_s);
    const auto preset = state.preset(u"Custom 2"_s);
    ASSERT_TRUE(preset);
    EXPECT_EQ(preset->buckets, (std::vector<StrengthGroupsState::Bucket>{{u"Top"_s, u"AA,KK"_s}}));
}
