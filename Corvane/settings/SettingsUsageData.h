#pragma once

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class AnalyticsClient;
class Preferences;

// The state of the usage-data switch of the settings window: read once from the preferences
// (absent: on), handed on to the analytics client, which stores the consent after the work it
// has queued. One for the whole run, shared by every settings window.
class SettingsUsageData final : public QObject {
    Q_OBJECT

public:
    using UrlOpener = std::function<void(const QUrl&)>;

    // Without a client the switch cannot be changed. The privacy page may be absent.
    SettingsUsageData(const Preferences& defaults, std::shared_ptr<AnalyticsClient> analytics, UrlOpener openURL,
                      std::optional<QUrl> privacyPage, QObject* parent = nullptr);

    bool isSharingEnabled() const { return mSharing; }
    // The switch's setter: a value other than the shown one goes to the client, then shows.
    // Without a client nothing changes, and the switch is told to show its state again.
    void setSharingEnabled(bool share);

    const std::optional<QUrl>& privacyPage() const { return mPrivacyPage; }
    // Whether this build sends usage data at all: its analytics client is configured.
    bool sendsUsageData() const;
    // Opens the privacy page, whatever link asked for it; nothing without one.
    void openPrivacyPage() const;

signals:
    void sharingChanged(bool share);

private:
    bool mSharing = true;
    std::shared_ptr<AnalyticsClient> mAnalytics;
    UrlOpener mOpenURL;
    std::optional<QUrl> mPrivacyPage;
};

} // namespace corvane
