#pragma once

#include "Corvane/views/settings/SettingsPaneContent.h"

#include <QPointer>

namespace corvane {

class SettingsUsageData;
class UpdateChecker;

// The Privacy & Updates pane: the Updates section, then the usage-data section. Either may be
// absent, and so is its section.
class PrivacyUpdatesPane final : public SettingsPaneContent {
public:
    PrivacyUpdatesPane(UpdateChecker* updates, SettingsUsageData* usageData);

    void fill(SettingsPaneFrame& frame, SettingsPaneContext& context) override;

private:
    QPointer<UpdateChecker> mUpdates;
    QPointer<SettingsUsageData> mUsageData;
};

} // namespace corvane
