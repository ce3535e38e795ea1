#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

namespace corvane {

class AppSettings;
class MacToggle;
class Theme;
template<typename T>
struct Binding;
class CorvaneSettingsView;
class UpdateChecker;
class SettingsUsageData;
class SpotStore;
class UndoCenter;
class SettingsPaneFrame;
class SettingsWords;

// The panes of the settings window that fill themselves from the app-wide settings and the
// stored preferences. Each is built whenever its pane shows or the query changes; its controls
// follow every later change of what they show.
void fillAppearancePane(SettingsPaneFrame& frame, CorvaneSettingsView& view, AppSettings& settings);
void fillSpotPane(SettingsPaneFrame& frame, CorvaneSettingsView& view);
void fillAnalysisPane(SettingsPaneFrame& frame, CorvaneSettingsView& view);
void fillPreflopPane(SettingsPaneFrame& frame, CorvaneSettingsView& view, AppSettings& settings);

// What the panes beyond the preferences work on; each may be absent.
struct SettingsPaneServices {
    // The library whose tags the Home pane manages.
    SpotStore* spots = nullptr;
    // The undo of the strength-groups editor the Strength Groups pane opens.
    UndoCenter* undo = nullptr;
    // The update checker and the usage-data switch of the Privacy & Updates pane.
    UpdateChecker* updates = nullptr;
    SettingsUsageData* usageData = nullptr;
};

// Gives the view the panes above, the Home, Strength Groups and Privacy & Updates panes.
void installSettingsPanes(CorvaneSettingsView& view, AppSettings& settings, SettingsPaneServices services = {});

// The switch of a settings row: regular size, always enabled; the row shows the title and
// caption, the switch carries them for a screen reader.
MacToggle* settingsRowSwitch(const QString& title, const std::optional<QString>& caption, Binding<bool> binding,
                             const Theme& theme);

// The keyword text of the entry that files the row with this name; empty for a name no entry
// files.
QString settingsRowKeywords(const SettingsWords& words, QStringView rowName);

} // namespace corvane
