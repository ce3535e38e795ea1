#pragma once

namespace corvane {

class AppSettings;
class CorvaneSettingsView;
class SettingsUsageData;
class SpotStore;
class UndoCenter;
class UpdateChecker;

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

// Gives the window its seven panes.
void installSettingsPanes(CorvaneSettingsView& view, AppSettings& settings, SettingsPaneServices services = {});

} // namespace corvane
