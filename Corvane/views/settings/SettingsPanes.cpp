#include "Corvane/views/settings/SettingsPanes.h"

#include "Corvane/settings/SettingsWords.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/views/settings/CorvaneSettingsView.h"
#include "Corvane/views/settings/HomePane.h"

#include <QPointer>

namespace corvane {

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
    view.setPaneContent(SettingsPane::appearance,
                        [&settings](SettingsPaneFrame& frame, CorvaneSettingsView& shown) {
                            fillAppearancePane(frame, shown, settings);
                        });
    view.setPaneContent(SettingsPane::spot, fillSpotPane);
    view.setPaneContent(SettingsPane::analysis, fillAnalysisPane);
    view.setPaneContent(SettingsPane::preflop, [&settings](SettingsPaneFrame& frame, CorvaneSettingsView& shown) {
        fillPreflopPane(frame, shown, settings);
    });
}

} // namespace corvane
