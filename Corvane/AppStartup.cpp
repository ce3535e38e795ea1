#include "Corvane/AppStartup.h"

#include "Corvane/app/AppDefaults.h"
#include "Corvane/app/AppSettings.h"
#include "Corvane/app/FirstLaunch.h"
#include "Corvane/ranges/StrengthGroupsState.h"
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/startup/HomePath.h"
#include "CorvanePersistence/startup/StoreAdoption.h"
#include "CorvanePersistence/startup/StoreLocation.h"

#include <QProcessEnvironment>

#include <system_error>

using namespace Qt::StringLiterals;

namespace corvane {

StoreLocation storeURL(const QProcessEnvironment& environment)
{
    const QString value = environment.value(u"CORVANE_STORE_URL"_s);
    if (value.isEmpty())
        return StoreLocation{StoreStartup::ownStoreURL(), std::nullopt};
    std::filesystem::path path(value.toStdString());
    std::error_code ignored;
    if (const std::filesystem::path absolute = std::filesystem::absolute(path, ignored); !absolute.empty())
        path = absolute.lexically_normal();
    return StoreLocation{path, path};
}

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
    result.lock = std::move(claim.lock);

    services.migrateLegacyKeys();
    services.activateStrengthPreset();
    services.removeObsoleteKeys();

    const auto access = result.lock ? StoreStartup::LibraryAccess::exclusive : StoreStartup::LibraryAccess::unlocked;
    result.library = services.openLibrary(location.override, access);
    if (!location.override && !result.library.inMemory)
        services.adoptSharedStore(*result.library.container);

    if (claim.alert)
        services.postAlert(*claim.alert);
    return result;
}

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
    std::shared_ptr<ModelContainer> container = PersistenceController::launchContainer(override, [access] {
        return StoreStartup::prepare(StoreStartup::ownStoreURL(), StoreStartup::backupsDirectory(),
                                     FileSystem::standard(), {}, access);
    });
    return OpenedLibrary{std::move(container), StoreStartup::isRunningInMemory(), StoreStartup::inMemoryNotice()};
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
