/*
 * Fills the frame with the updates card first and then the usage-data card, leaving out either one
 * whose source object is absent.
 */
#include "Corvane/views/settings/PrivacyUpdatesPane.h"

#include "Corvane/settings/SettingsUsageData.h"
#include "Corvane/updates/UpdateChecker.h"
#include "Corvane/views/settings/SettingsPaneContext.h"
#include "Corvane/views/settings/SettingsPaneFrame.h"
#include "Corvane/views/settings/SettingsUpdatesCard.h"
#include "Corvane/views/settings/SettingsUsageDataCard.h"

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

const QString analyticsKeywords = u"analytics"_s;

} // namespace

PrivacyUpdatesPane::PrivacyUpdatesPane(UpdateChecker* updates, SettingsUsageData* usageData)
    : mUpdates(updates), mUsageData(usageData)
{
}

void PrivacyUpdatesPane::fill(SettingsPaneFrame& frame, SettingsPaneContext& context)
{
    // The pointers are QPointers, so they turn null once their object is destroyed; they are
    // tested at each fill.
    if (mUpdates)
        addSettingsUpdatesCard(frame, context, *mUpdates);
    // An empty query admits this card too, and the same keywords decide both its presence and its
    // wash.
    if (mUsageData && context.rowMatches(analyticsKeywords))
        frame.addContent(new SettingsUsageDataCard(*mUsageData, context.rowWash(analyticsKeywords), context.theme()));
}

} // namespace corvane
