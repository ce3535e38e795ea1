#pragma once

#include "Corvane/components/design/Palette.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace corvane {

class CorvaneSettingsView;
class MacToggle;
class PushButton;
class SettingsPaneFrame;
class SettingsSection;
class SettingsText;
class SettingsUsageData;
class Theme;
class UndoCenter;
class UpdateChecker;

// The usage-data section: the switch of anonymous usage data and the privacy policy's link.
class SettingsUsageDataCard final : public QWidget {
    Q_OBJECT

public:
    SettingsUsageDataCard(SettingsUsageData& model, std::optional<NamedColor> wash, const Theme& theme,
                          QWidget* parent = nullptr);

    SettingsSection* section() const { return mSection; }
    MacToggle* sharingSwitch() const { return mSwitch; }
    QLabel* privacyLink() const { return mLink; }

private:
    SettingsSection* mSection = nullptr;
    MacToggle* mSwitch = nullptr;
    QLabel* mLink = nullptr;
};

// The Strength Groups pane: the strength-groups view, whose editor opens over the window.
void fillStrengthGroupsPane(SettingsPaneFrame& frame, CorvaneSettingsView& view, UndoCenter* undo);

// The Privacy & Updates pane: the Updates section, then the usage-data section.
void fillPrivacyUpdatesPane(SettingsPaneFrame& frame, CorvaneSettingsView& view, UpdateChecker* updates,
                            SettingsUsageData* usageData);

} // namespace corvane
