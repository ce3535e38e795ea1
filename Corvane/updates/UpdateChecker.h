#pragma once

#include "Corvane/app/Confirmation.h"
#include "Corvane/app/DelegateServices.h"
#include "Corvane/app/ReleaseInfo.h"
#include "Corvane/app/ReleaseVersion.h"
#include "Corvane/app/ToastSpec.h"
#include "Corvane/app/window/TitleBar.h"
#include "Corvane/updates/AnalyticsRecorder.h"
#include "Corvane/updates/Endpoint.h"
#include "Corvane/updates/ReleaseFeed.h"
#include "Corvane/updates/UpdateNote.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class Preferences;

// The one model behind everything the program says about versions. It reads the release
// feed soon after launch and then at most once a day while automatic checks are on, and
// whenever the user asks; it keeps the newer release it found, the version the user put off,
// when the feed was last read, whether a user's check runs, whether the offer is open and the
// answer to a Help-menu check. At launch it notes an update since the last run, records it
// and prepares the note or toast that tells of it. GUI thread; it lives as long as the app.
class UpdateChecker final : public UpdateOffer, public UpdateService {
    Q_OBJECT

public:
    // What one read of the feed found.
    struct Outcome {
        enum class Kind : std::uint8_t { failed, upToDate, newer };

        Kind kind = Kind::failed;
        // The newer release, for newer only.
        std::optional<ReleaseInfo> release;

        bool operator==(const Outcome&) const = default;
    };

    // One read of the feed; done runs once from the event loop, never after context is gone.
    using Fetch = std::function<void(QObject& context, ReleaseFeed::Done done)>;
    // Calls wake every interval until the handle goes.
    using Scheduler =
        std::function<std::unique_ptr<QObject>(std::chrono::seconds interval, std::function<void()> wake)>;

    static constexpr std::chrono::seconds wakeInterval{3600};
    static constexpr std::chrono::seconds checkInterval{86400};

    struct Services {
        ReleaseFeed feed;
        // The running version as the label gives it; none when the build has none.
        std::optional<QString> runningVersion;
        Preferences& defaults;
        std::function<QDateTime()> now;
        AnalyticsRecorder analytics;
        // Opens a web page in the user's browser.
        std::function<void(const QUrl&)> open;
        // The maker's site: the download page, and the domain the texts name.
        std::optional<Endpoint> site;
        // None: an hourly timer.
        Scheduler scheduler = {};
        // None: the feed's own read.
        Fetch fetch = {};
    };

    // Reads what earlier runs stored: the daily-check choice, the version put off, the last
    // read and, from the stored release, a newer release found on an earlier day.
    explicit UpdateChecker(Services services, QObject* parent = nullptr);
    ~UpdateChecker() override;

    // The program's own: its feed, the build's site and version, the system clock, the browser.
    static std::unique_ptr<UpdateChecker> live(Preferences& defaults, AnalyticsRecorder analytics);

    // UpdateOffer
    std::optional<ReleaseInfo> newer() const override { return mNewer; }
    // A newer release whose version is not above the one put off.
    bool isNewerDeferred() const override;
    bool isOfferShown() const override { return mOfferShown; }
    void setOfferShown(bool shown) override;

    // UpdateService
    // Stores the running version, records an update since the last run and decides the
    // after-update note or toast.
    void noteRunningVersion() override;
    // Reads the feed at once when automatic checks are on, then wakes every hour and reads it
    // again once the last attempt is a day old. A second call does nothing.
    void startSchedule() override;
    // Publishes the note or toast noteRunningVersion prepared, once.
    void presentPendingAfterUpdate() override;

    // One read of the feed and its effects: a release read is stored with the time, and sets
    // or clears the newer release; a failure changes nothing.
    void check(std::function<void(const Outcome&)> done = {});
    // The Help menu's check: nothing while a user's check runs. A newer release forgets the
    // version put off and opens the offer; otherwise the answer says why not.
    void checkNow();
    // The answer to a user's check: couldn't check, or up to date; none for a newer release.
    std::optional<Confirmation> checkAnswer(const std::optional<QString>& running, const Outcome& outcome) const;

    // The offer's content; none while the newer release is put off or there is none.
    std::optional<UpdateNote> offerNote() const;
    // The offer's "Later": closes it and puts its version off.
    void later();
    void setChecksAutomatically(bool on);
    // A user's check runs: the Help menu's or the settings card's.
    void setChecking(bool checking);

    // "Download" of the offer and the settings card: closes the offer, then opens the maker's
    // download page. Nothing is put off; without a site no page opens.
    void download();

    const std::optional<QString>& runningVersion() const { return mRunningVersion; }
    const std::optional<ReleaseVersion>& running() const { return mRunning; }
    const std::optional<QString>& laterVersion() const { return mLaterVersion; }
    const std::optional<QDateTime>& lastChecked() const { return mLastChecked; }
    bool isChecking() const { return mChecking; }
    bool checksAutomatically() const { return mChecksAutomatically; }
    const std::optional<QString>& previousRunVersion() const { return mPreviousRunVersion; }
    const std::optional<Confirmation>& helpAnswer() const { return mHelpAnswer; }
    void clearHelpAnswer();
    const std::optional<UpdateNote>& afterUpdateNote() const { return mAfterUpdateNote; }
    void clearAfterUpdateNote();
    const std::optional<ToastSpec>& afterUpdateToast() const { return mAfterUpdateToast; }
    void clearAfterUpdateToast();
    const std::optional<AfterUpdate>& pendingAfterUpdate() const { return mPendingAfterUpdate; }
    const std::optional<QDateTime>& lastAttempt() const { return mLastAttempt; }

    // The domain the answers and captions name: the site's host, or a file feed's name
    // without a site; none for a build without a feed.
    const std::optional<QString>& siteDomain() const { return mSiteDomain; }
    std::optional<QUrl> downloadURL() const;
    // The release the last read stored.
    std::optional<ReleaseInfo> storedRelease() const;

    static QString offerCaption(const std::optional<QString>& downloadHost);
    // What a build without a release feed answers when asked to check.
    static QString noFeedText();

signals:
    // Any published state changed: the release, the times, the flags, the answer, the note
    // or the toast.
    void changed();

private:
    void wake();
    void setNewer(std::optional<ReleaseInfo> newer);

    Services mServices;
    Fetch mFetch;
    std::optional<QString> mRunningVersion;
    std::optional<ReleaseVersion> mRunning;
    std::optional<QString> mSiteDomain;
    std::optional<ReleaseInfo> mNewer;
    std::optional<QString> mLaterVersion;
    std::optional<QDateTime> mLastChecked;
    bool mChecking = false;
    bool mOfferShown = false;
    std::optional<Confirmation> mHelpAnswer;
    bool mChecksAutomatically = true;
    std::optional<QString> mPreviousRunVersion;
    std::optional<UpdateNote> mAfterUpdateNote;
    std::optional<ToastSpec> mAfterUpdateToast;
    std::optional<AfterUpdate> mPendingAfterUpdate;
    std::optional<QDateTime> mLastAttempt;
    std::unique_ptr<QObject> mSchedule;
};

} // namespace corvane
