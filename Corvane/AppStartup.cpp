/*
 * Picks the library's path, then runs start-up as a fixed order of calls on the StartupServices it
 * is given. runStartup settles the first-launch answer, the claim and the preference steps before
 * it asks for the library. If that library is still to be opened, the adoption and the claim's
 * alert are held over to finishOpening; otherwise they follow at once, and both routes go through
 * adoptAndAlert. The live services forward to the preference and persistence code, and their
 * openLibrary decides whether the store in memory is final or only stands in.
 */
#include "Corvane/AppStartup.h"

#include "Corvane/app/AppDefaults.h"
#include "Corvane/app/AppSettings.h"
#include "Corvane/app/FirstLaunch.h"
#include "Corvane/ranges/StrengthGroupsState.h"
#include "CorvanePersistence/LaunchOpening.h"
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/startup/HomePath.h"
#include "CorvanePersistence/startup/StoreAdoption.h"
#include "CorvanePersistence/startup/StoreLocation.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <system_error>
#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

StoreLocation storeURL(const QProcessEnvironment& environment)
{
    const QString value = environment.value(u"CORVANE_STORE_URL"_s);
    if (value.isEmpty())
        return StoreLocation{StoreStartup::ownStoreURL(), std::nullopt};
    std::filesystem::path path(value.toStdString());
    std::error_code ignored;
    // With /home/u as the current folder, "x/../lib.store" becomes /home/u/lib.store. The
    // normalising is lexical, so the file need not exist yet. When absolute() fails it gives an
    // empty path, and the value is kept as it was written.
    if (const std::filesystem::path absolute = std::filesystem::absolute(path, ignored); !absolute.empty())
        path = absolute.lexically_normal();
    // The presence of override, not its value, later tells a named library from the own one: it
    // skips the preparation, the launch backup and the adoption.
    return StoreLocation{path, path};
}

namespace {

// The steps after the library is open: the adoption of the older shared store into the own
// library, then the claim's alert, last of the start-up alerts.
void adoptAndAlert(StartupResult& result, StartupServices& services)
{
    // A library named by the environment must not take in the shared store, and one in memory
    // would not keep what it adopted.
    if (!result.location.override && !result.library.inMemory)
        services.adoptSharedStore(*result.library.container);
    // The exchange empties claimAlert, so a second pass over the same result cannot post it twice.
    if (const std::optional<StoreStartup::Alert> alert = std::exchange(result.claimAlert, std::nullopt))
        services.postAlert(*alert);
}

} // namespace

std::optional<StartupResult> runStartup(const StoreLocation& location, StartupServices& services)
{
    StartupResult result;
    result.location = location;
    result.firstLaunchSheetPending = services.isFirstLaunchSheetPending(location.url);

    SingleInstance::Claim claim = services.claim(location.url);
    if (claim.refused) {
        services.presentRefusal(location.url);
        return std::nullopt;
    }
    // The lock lasts as long as the result that holds it, so the caller must keep the result for
    // the whole run.
    result.lock = std::move(claim.lock);

    services.migrateLegacyKeys();
    services.activateStrengthPreset();
    services.removeObsoleteKeys();

    // A claim may pass without a lock. The run still goes on then, but with unlocked access.
    const auto access = result.lock ? StoreStartup::LibraryAccess::exclusive : StoreStartup::LibraryAccess::unlocked;
    result.library = services.openLibrary(location.override, access);
    result.claimAlert = std::move(claim.alert);
    if (!result.library.opening)
        adoptAndAlert(result, services);
    return result;
}

void finishOpening(StartupResult& result, StartupServices& services)
{
    // Taking the opening out makes a second call return here with nothing done.
    const std::shared_ptr<LaunchOpening> opening = std::exchange(result.library.opening, nullptr);
    if (!opening)
        return;
    opening->open(*result.library.container);
    // openLibrary set inMemory to false before the outcome was known, so both values are read
    // afresh after open(). adoptAndAlert depends on the new one.
    result.library.inMemory = StoreStartup::isRunningInMemory();
    result.library.inMemoryNotice = StoreStartup::inMemoryNotice();
    adoptAndAlert(result, services);
}

// Keeps references to both stores, which must outlive this object.
LiveStartupServices::LiveStartupServices(Preferences& defaults, KeyValueStore& standardKeyValues,
                                         RefusalPresenter presentRefusal)
    : mDefaults(defaults), mStandardKeyValues(standardKeyValues), mPresentRefusal(std::move(presentRefusal))
{
}

bool LiveStartupServices::isFirstLaunchSheetPending(const std::filesystem::path& storeURL)
{
    return FirstLaunch::isSheetPending(storeURL, mDefaults);
}

SingleInstance::Claim LiveStartupServices::claim(const std::filesystem::path& storeURL)
{
    return SingleInstance::claim(storeURL);
}

void LiveStartupServices::presentRefusal(const std::filesystem::path& storeURL)
{
    // Without a presenter the refusal is silent, yet runStartup still ends the launch.
    if (mPresentRefusal)
        mPresentRefusal(SingleInstance::RefusalAlert::forStore(storeURL, HomePath::current()));
}

void LiveStartupServices::migrateLegacyKeys()
{
    AppSettings::migrateLegacyKeys(mDefaults);
}

void LiveStartupServices::activateStrengthPreset()
{
    // Only its side effect matters here: a stored state without an active preset gets one.
    StrengthGroupsState::prepareAtLaunch(mDefaults);
}

void LiveStartupServices::removeObsoleteKeys()
{
    AppDefaults::removeObsoleteKeys(mDefaults);
}

OpenedLibrary LiveStartupServices::openLibrary(const std::optional<std::filesystem::path>& override,
                                               StoreStartup::LibraryAccess access)
{
    std::shared_ptr<ModelContainer> container = PersistenceController::beginLaunch();
    std::optional<std::filesystem::path> location = override;
    std::optional<std::filesystem::path> backups;
    if (!override) {
        const StoreStartup::Preparation preparation = StoreStartup::prepareDeferringBackup(
            StoreStartup::ownStoreURL(), StoreStartup::backupsDirectory(), FileSystem::standard(), {}, access);
        location = preparation.location;
        if (preparation.backupDue)
            backups = StoreStartup::backupsDirectory();
    }
    // With nowhere on disk to open, the store in memory is final: no opening is returned, so
    // runStartup finishes its last steps at once.
    if (!location) {
        PersistenceController::openAtLaunch(*container, std::nullopt, std::nullopt);
        return OpenedLibrary{std::move(container), true, StoreStartup::inMemoryNotice()};
    }
    // The window shows first, over the store in memory; the library opens in its place after,
    // once its launch backup, if one is due, is made.
    auto opening = std::make_shared<LaunchOpening>(*location, std::move(backups), override, [](LaunchOpening::Job job) {
        // Queued on the application object, so the job runs on the main thread in a later turn of
        // the event loop, whichever thread hands it over.
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(job), Qt::QueuedConnection);
    });
    return OpenedLibrary{std::move(container), false, {}, std::move(opening)};
}

void LiveStartupServices::adoptSharedStore(ModelContainer& container)
{
    StoreStartup::adoptFromSharedDefaultIfNeeded(container, StoreStartup::sharedDefaultStoreURL(), mStandardKeyValues,
                                                 StoreStartup::adoptionFlagKey);
}

void LiveStartupServices::postAlert(const StoreStartup::Alert& alert)
{
    StoreStartup::postAlert(alert.tier, alert.message);
}

} // namespace corvane
