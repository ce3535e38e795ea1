#include "Corvane/app/FirstLaunch.h"

#include "Corvane/platform/Preferences.h"

#include <algorithm>
#include <system_error>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

const QString pendingKey = u"firstLaunchSheetPending"_s;

} // namespace

FirstLaunch::FirstLaunch(Step step, Preferences& defaults, UrlOpener openURL, QObject* parent)
    : QObject(parent), mStep(step), mDefaults(defaults), mOpenURL(std::move(openURL))
{
}

void FirstLaunch::setStep(Step step)
{
    if (step == mStep)
        return;
    mStep = step;
    emit stepChanged(step);
}

void FirstLaunch::answer(HeardFrom heardFrom)
{
    mAnswered = heardFrom;
    if (mFinishFirstLaunch)
        mFinishFirstLaunch(heardFrom);
    else
        mDefaults.setBoolean(pendingKey, false);
    setStep(Step::closed);
}

void FirstLaunch::openURL(const QUrl& url) const
{
    if (mOpenURL)
        mOpenURL(url);
}

const std::array<QString, 6>& FirstLaunch::existingUserKeys()
{
    static const std::array<QString, 6> keys{
        u"updatesLastRunVersion"_s,         u"openSpotIDs"_s,      u"migratedRangesToSwiftData_v1"_s,
        u"migratedWorkingRangeToSpot_v1"_s, u"sampleSpotSeeded"_s, u"homeSpotEverOpened"_s,
    };
    return keys;
}

bool FirstLaunch::isSheetPending(const std::filesystem::path& storeURL, Preferences& defaults)
{
    if (defaults.contains(pendingKey))
        return defaults.readsAsTrue(pendingKey);
    const auto& keys = existingUserKeys();
    const bool knownUser =
        std::any_of(keys.begin(), keys.end(), [&](const QString& key) { return defaults.contains(key); });
    std::error_code ignored;
    const bool pending = !knownUser && !std::filesystem::exists(storeURL, ignored);
    defaults.setBoolean(pendingKey, pending);
    return pending;
}

} // namespace corvane
