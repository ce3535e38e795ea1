#pragma once

#include "Corvane/components/design/Palette.h"

#include <QDateTime>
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
class SettingsUpdateChecker;
class SettingsUpdates;
class SettingsUsageData;
class Theme;
class UndoCenter;

// The Updates section: the running version with the check, its progress or the newer release
// at its end, the automatic-check switch and the date of the last check under the card. Each
// row shows only when asked; it redraws whenever the checker's state or offer changes.
class SettingsUpdatesCard final : public QWidget {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    struct Spec {
        bool showsVersion = true;
        bool showsAutomatic = true;
        std::optional<NamedColor> versionWash;
        std::optional<NamedColor> automaticWash;
    };

    SettingsUpdatesCard(SettingsUpdates& pane, const QString& automaticCaption, Spec spec, Clock now,
                        const Theme& theme, QWidget* parent = nullptr);

    SettingsSection* section() const { return mSection; }
    // "Version 1.4", or "Version" without one.
    QString versionText() const;
    SettingsText* checkingText() const { return mChecking; }
    PushButton* checkNowButton() const { return mCheckNow; }
    SettingsText* readyText() const { return mReady; }
    PushButton* downloadButton() const { return mDownload; }
    MacToggle* automaticSwitch() const { return mAutomatic; }
    // The last-checked line, while it shows.
    SettingsText* lastCheckedText() const;

    void refresh();

private:
    SettingsUpdates& mPane;
    SettingsUpdateChecker& mUpdates;
    Clock mNow;
    SettingsSection* mSection = nullptr;
    SettingsText* mVersionWord = nullptr;
    SettingsText* mVersion = nullptr;
    SettingsText* mChecking = nullptr;
    PushButton* mCheckNow = nullptr;
    SettingsText* mReady = nullptr;
    PushButton* mDownload = nullptr;
    MacToggle* mAutomatic = nullptr;
    SettingsText* mLastChecked = nullptr;
};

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
void fillPrivacyUpdatesPane(SettingsPaneFrame& frame, CorvaneSettingsView& view, SettingsUpdates* updates,
                            SettingsUsageData* usageData, const SettingsUpdatesCard::Clock& now);

} // namespace corvane
