#pragma once

#include "Corvane/app/Confirmation.h"
#include "Corvane/app/ReleaseInfo.h"
#include "Corvane/app/TitleBar.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <variant>

namespace corvane {

class Preferences;

// What the settings window asks of the update checker, beside the offer the title bar reads.
// The checker keeps isChecking on for the length of its own check, whoever started it.
class SettingsUpdateChecker : public UpdateOffer {
    Q_OBJECT

public:
    enum class CheckResult : std::uint8_t { failed, newer, upToDate };

    using UpdateOffer::UpdateOffer;

    virtual bool isChecking() const = 0;
    // The date of the last successful read of the feed.
    virtual std::optional<QDateTime> lastChecked() const = 0;
    virtual bool checksAutomatically() const = 0;
    // Stores the flag under "updatesCheckAutomatically".
    virtual void setChecksAutomatically(bool on) = 0;
    // The running version; none when the build has none.
    virtual std::optional<QString> runningVersion() const = 0;
    // The host the feed is read from; empty for a build without a feed.
    virtual QString feedHost() const = 0;
    // The maker's download page; none for a build without a site.
    virtual std::optional<QUrl> downloadPage() const = 0;
    // Opens a web address in the browser.
    virtual void open(const QUrl& url) = 0;
    // Reads the feed once; done gets the result on the GUI thread. A build without a feed
    // requests nothing and fails at once.
    virtual void check(std::function<void(CheckResult)> done) = 0;

signals:
    // isChecking, lastChecked or checksAutomatically changed.
    void checkStateChanged();
};

// What the Updates section shows, computed from the checker whenever it draws.
struct SettingsUpdatesState {
    struct Ready {
        QString version;
        bool operator==(const Ready&) const = default;
    };
    struct CheckNow {
        bool operator==(const CheckNow&) const = default;
    };
    struct Checking {
        bool operator==(const Checking&) const = default;
    };
    using VersionEnd = std::variant<Ready, CheckNow, Checking>;

    std::optional<QString> version;
    VersionEnd end;
    std::optional<QString> lastChecked;

    static SettingsUpdatesState of(const SettingsUpdateChecker& updates, const QDateTime& now);
    bool operator==(const SettingsUpdatesState&) const = default;
};

// "today at 2:05 PM", "yesterday at 9:30 AM", "May 1, 2024 at 9:30 AM", in local time.
QString lastCheckedDateText(const QDateTime& when, const QDateTime& now);

// The check started from the settings window, and its answer, which the window shows as an
// alert. An answer that comes after the model is gone is dropped.
class SettingsUpdates final : public QObject {
    Q_OBJECT

public:
    using Present = std::function<void(std::optional<Confirmation>)>;

    SettingsUpdates(SettingsUpdateChecker& updates, Present present, QObject* parent = nullptr);

    SettingsUpdateChecker& updates() const { return *mUpdates; }
    const std::optional<Confirmation>& answer() const { return mAnswer; }

    // Does nothing while a check runs.
    void checkNow();
    // The default button of the ready state: the offer is no longer shown, then the download
    // page opens in the browser.
    void download();

private:
    void setAnswer(std::optional<Confirmation> answer);

    QPointer<SettingsUpdateChecker> mUpdates;
    Present mPresent;
    std::optional<Confirmation> mAnswer;
};

// The checker of a build that reads no feed yet: it keeps the automatic flag and the date
// of the last check in the preferences, offers nothing and answers every check with a
// failure, at once.
class FeedlessUpdateChecker final : public SettingsUpdateChecker {
    Q_OBJECT

public:
    using UrlOpener = std::function<void(const QUrl&)>;

    // The host is the one a feed would be read from, named in the failure's message.
    FeedlessUpdateChecker(Preferences& defaults, std::optional<QString> runningVersion, QString feedHost,
                          UrlOpener openURL, QObject* parent = nullptr);

    std::optional<ReleaseInfo> newer() const override { return std::nullopt; }
    bool isNewerDeferred() const override { return false; }
    bool isOfferShown() const override { return false; }
    void setOfferShown(bool) override {}
    bool isChecking() const override { return false; }
    std::optional<QDateTime> lastChecked() const override;
    bool checksAutomatically() const override;
    void setChecksAutomatically(bool on) override;
    std::optional<QString> runningVersion() const override { return mVersion; }
    QString feedHost() const override { return mFeedHost; }
    std::optional<QUrl> downloadPage() const override { return std::nullopt; }
    void open(const QUrl& url) override;
    void check(std::function<void(CheckResult)> done) override;

private:
    Preferences& mDefaults;
    std::optional<QString> mVersion;
    QString mFeedHost;
    UrlOpener mOpenURL;
};

} // namespace corvane
