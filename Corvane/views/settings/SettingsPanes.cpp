/*
 * Builds the widget of each settings pane and moves it into the view, one call for each pane. Each
 * pane receives only what it works on: the settings, one or two of the services, or nothing.
 */
#include "Corvane/views/settings/SettingsPanes.h"

#include "Corvane/views/settings/AnalysisPane.h"
#include "Corvane/views/settings/AppearancePane.h"
#include "Corvane/views/settings/CorvaneSettingsView.h"
#include "Corvane/views/settings/HomePane.h"
#include "Corvane/views/settings/PreflopPane.h"
#include "Corvane/views/settings/PrivacyUpdatesPane.h"
#include "Corvane/views/settings/SpotPane.h"
#include "Corvane/views/settings/StrengthGroupsPane.h"

#include <memory>

namespace corvane {

void installSettingsPanes(CorvaneSettingsView& view, AppSettings& settings, SettingsPaneServices services)
{
    view.setPaneContent(SettingsPane::appearance, std::make_unique<AppearancePane>(settings));
    // The services are plain pointers that stay the property of the caller. A null one is handed
    // on as it is, here and for the panes below.
    view.setPaneContent(SettingsPane::home, std::make_unique<HomePane>(services.spots));
    view.setPaneContent(SettingsPane::spot, std::make_unique<SpotPane>());
    view.setPaneContent(SettingsPane::analysis, std::make_unique<AnalysisPane>());
    view.setPaneContent(SettingsPane::preflop, std::make_unique<PreflopPane>(settings));
    view.setPaneContent(SettingsPane::strengthGroups, std::make_unique<StrengthGroupsPane>(services.undo));
    view.setPaneContent(SettingsPane::privacyUpdates,
                        std::make_unique<PrivacyUpdatesPane>(services.updates, services.usageData));
}

} // namespace corvane
