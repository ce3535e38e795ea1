#pragma once

#include "Corvane/components/design/Palette.h"
#include "Corvane/settings/SettingsUpdates.h"

#include <QDateTime>
#include <QPointer>
#include <QTimeZone>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace corvane {

class MacToggle;
class PushButton;
class SettingsPaneContext;
class SettingsPaneFrame;
class SettingsRow;
class SettingsRowChrome;
class SettingsSection;
class SettingsText;
class Theme;
class UpdateChecker;

// The "Updates" section of the Privacy & Updates pane: the running version with "Check Now",
// "Checking…" while a check runs, or the newer version with "Download"; the switch of the
// daily check; and when the feed was last read, under the section. The rows the search admits
// show, each with its wash. It follows the checker.
class SettingsUpdatesCard final : public QWidget {
    Q_OBJECT

public:
    struct Options {
        bool showsVersion = true;
        bool showsAutomatic = true;
        std::optional<NamedColor> versionWash;
        std::optional<NamedColor> automaticWash;
        // The switch row's caption, which names the host the check asks.
        QString automaticCaption;
        // The footer's clock and zone.
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
        QTimeZone zone = QTimeZone::systemTimeZone();
    };

    static constexpr int versionSpacing = 16;
    static constexpr int endSpacing = 8;
    static constexpr int versionMinimumHeight = 22;

    SettingsUpdatesCard(UpdateChecker& updates, SettingsUpdates& pane, Options options, const Theme& theme,
                        QWidget* parent = nullptr);

    // The automatic row's caption in a build without a release feed; its switch stays off,
    // disabled for UpdateChecker::noFeedText().
    static QString noFeedCaption();

    const SettingsUpdatesState& state() const { return mState; }
    SettingsSection* section() const { return mSection; }
    // The parts shown now; none where they are not.
    SettingsRowChrome* versionRow() const { return mVersionRow; }
    SettingsText* versionLine() const { return mVersionLine; }
    SettingsText* versionText() const { return mVersionText; }
    SettingsText* endText() const { return mEndText; }
    PushButton* checkNowButton() const { return mCheckNow; }
    PushButton* downloadButton() const { return mDownload; }
    SettingsRow* automaticRow() const { return mAutomaticRow; }
    MacToggle* automaticSwitch() const { return mSwitch; }

private:
    void sync();
    void rebuild();
    QWidget* makeVersionRow();

    QPointer<UpdateChecker> mUpdates;
    QPointer<SettingsUpdates> mPane;
    Options mOptions;
    const Theme& mTheme;
    SettingsUpdatesState mState;
    QVBoxLayout* mLayout;
    SettingsSection* mSection = nullptr;
    SettingsRowChrome* mVersionRow = nullptr;
    SettingsText* mVersionLine = nullptr;
    SettingsText* mVersionText = nullptr;
    SettingsText* mEndText = nullptr;
    PushButton* mCheckNow = nullptr;
    PushButton* mDownload = nullptr;
    SettingsRow* mAutomaticRow = nullptr;
    MacToggle* mSwitch = nullptr;
};

// Adds the Updates card to a pane of the settings window when its search admits either row.
// The window keeps one SettingsUpdates for as long as it lives; its answers show in the
// window's alert.
void addSettingsUpdatesCard(SettingsPaneFrame& frame, SettingsPaneContext& context, UpdateChecker& updates);

} // namespace corvane
