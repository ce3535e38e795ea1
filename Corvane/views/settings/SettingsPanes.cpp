#include "Corvane/views/settings/SettingsPanes.h"

#include "Corvane/components/design/MacToggle.h"
#include "Corvane/settings/SettingsUsageData.h"
#include "Corvane/settings/SettingsWords.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/updates/UpdateChecker.h"
#include "Corvane/views/settings/CorvaneSettingsView.h"
#include "Corvane/views/settings/HomePane.h"
#include "Corvane/views/settings/PrivacyUpdatesPane.h"

#include <QPointer>

namespace corvane {

MacToggle* settingsRowSwitch(const QString& title, const std::optional<QString>& caption, Binding<bool> binding,
                             const Theme& theme)
{
    return new MacToggle(std::move(binding),
                         MacToggle::Options{.label = title,
                                            .kind = MacToggle::Kind::switch_,
                                            .size = MacControlSize::regular,
                                            .caption = caption,
                                            .showsLabel = false,
                                            .isEnabled = true,
                                            .whyDisabled = std::nullopt,
                                            .help = std::nullopt},
                         theme);
}

QString settingsRowKeywords(const SettingsWords& words, QStringView rowName)
{
    for (const SettingsWords::KeywordEntry& entry : SettingsWords::paneKeywords())
        for (const SettingsWords::Row* row : words.rowsByKeywords(entry.keywords))
            if (row->name == rowName)
                return entry.keywords;
    return {};
}

void installSettingsPanes(CorvaneSettingsView& view, AppSettings& settings, SettingsPaneServices services)
{
    view.setPaneContent(SettingsPane::home, [spots = QPointer<SpotStore>(services.spots)](SettingsPaneFrame& frame,
                                                                                          CorvaneSettingsView& shown) {
        fillHomePane(frame, shown, spots);
    });
    view.setPaneContent(SettingsPane::strengthGroups,
                        [undo = services.undo](SettingsPaneFrame& frame, CorvaneSettingsView& shown) {
                            fillStrengthGroupsPane(frame, shown, undo);
                        });
    view.setPaneContent(SettingsPane::privacyUpdates, [updates = QPointer<UpdateChecker>(services.updates),
                                                       usage = QPointer<SettingsUsageData>(services.usageData)](
                                                          SettingsPaneFrame& frame, CorvaneSettingsView& shown) {
        fillPrivacyUpdatesPane(frame, shown, updates, usage);
    });
    view.setPaneContent(SettingsPane::appearance, [&settings](SettingsPaneFrame& frame, CorvaneSettingsView& shown) {
        fillAppearancePane(frame, shown, settings);
    });
    view.setPaneContent(SettingsPane::spot, fillSpotPane);
    view.setPaneContent(SettingsPane::analysis, fillAnalysisPane);
    view.setPaneContent(SettingsPane::preflop, [&settings](SettingsPaneFrame& frame, CorvaneSettingsView& shown) {
        fillPreflopPane(frame, shown, settings);
    });
}

} // namespace corvane
