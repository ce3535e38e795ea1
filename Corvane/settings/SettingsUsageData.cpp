/*
 * Holds the state of the usage-data switch and passes changes to the analytics client. The
 * preference is read only in the constructor, so a later change made elsewhere does not show here.
 */
#include "Corvane/settings/SettingsUsageData.h"

#include "Corvane/app/DelegateServices.h"
#include "Corvane/platform/Preferences.h"

using namespace Qt::StringLiterals;

namespace corvane {

SettingsUsageData::SettingsUsageData(const Preferences& defaults, std::shared_ptr<AnalyticsClient> analytics,
                                     UrlOpener openURL, std::optional<QUrl> privacyPage, QObject* parent)
    : QObject(parent), mSharing(defaults.boolean(u"analyticsShareUsageData"_s).value_or(true)),
      mAnalytics(std::move(analytics)), mOpenURL(std::move(openURL)), mPrivacyPage(std::move(privacyPage))
{
}

void SettingsUsageData::setSharingEnabled(bool share)
{
    if (!mAnalytics) {
        emit sharingChanged(mSharing);
        return;
    }
    if (share == mSharing)
        return;
    mAnalytics->setSharesUsageData(share);
    // The member changes before the signal, so a slot that calls isSharingEnabled() gets the new
    // value.
    mSharing = share;
    emit sharingChanged(share);
}

bool SettingsUsageData::sendsUsageData() const
{
    return mAnalytics && mAnalytics->isActive();
}

void SettingsUsageData::openPrivacyPage() const
{
    if (mPrivacyPage && mOpenURL)
        mOpenURL(*mPrivacyPage);
}

} // namespace corvane
