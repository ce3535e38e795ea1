#pragma once

// An update checker on fakes: its own preferences file, a clock the test moves, a feed the
// test answers, the hourly wake the test calls, and the pages and events it asked for.

#include "Corvane/platform/Preferences.h"
#include "Corvane/updates/AnalyticsEvent.h"
#include "Corvane/updates/UpdateChecker.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QTimeZone>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace updatestest {

class UpdateCheckerRig {
public:
    explicit UpdateCheckerRig(std::optional<QString> running = QStringLiteral("1.3"),
                              std::optional<corvane::Endpoint> site =
                                  corvane::Endpoint::fromSetting(QStringLiteral("https://corvane.example/")))
        : mRunning(std::move(running)), mSite(std::move(site)), mDefaults(mFile.open())
    {
    }

    // Makes the checker from what the preferences hold now.
    corvane::UpdateChecker& make()
    {
        mChecker.reset();
        mChecker = std::make_unique<corvane::UpdateChecker>(corvane::UpdateChecker::Services{
            .feed = corvane::ReleaseFeed(std::nullopt, std::nullopt),
            .runningVersion = mRunning,
            .defaults = *mDefaults,
            .now = [this] { return now; },
            .analytics = {[this](const corvane::AnalyticsEvent& event) { events.push_back(event); }},
            .open =
                [this](const QUrl& url) {
                    opened.push_back(url);
                    offerShownWhenOpened.push_back(mChecker && mChecker->isOfferShown());
                },
            .site = mSite,
            .scheduler =
                [this](std::chrono::seconds interval, std::function<void()> wakeUp) {
                    intervals.push_back(interval);
                    mWake = std::move(wakeUp);
                    return std::make_unique<QObject>();
                },
            .fetch =
                [this](QObject&, corvane::ReleaseFeed::Done done) {
                    ++fetches;
                    mPending.push_back(std::move(done));
                },
        });
        return *mChecker;
    }

    corvane::UpdateChecker& checker() { return *mChecker; }
    corvane::Preferences& defaults() { return *mDefaults; }

    // Answers every read of the feed that waits, with a release or with a failure.
    void answer(const std::optional<corvane::ReleaseInfo>& release)
    {
        std::vector<corvane::ReleaseFeed::Done> waiting;
        waiting.swap(mPending);
        for (const corvane::ReleaseFeed::Done& done : waiting)
            done(release);
    }
    bool isFetching() const { return !mPending.empty(); }

    // One hourly wake of the schedule.
    void wake()
    {
        if (mWake)
            mWake();
    }

    void destroy() { mChecker.reset(); }

    QDateTime now = QDateTime(QDate(2024, 5, 1), QTime(14, 5), Qt::UTC);
    int fetches = 0;
    std::vector<corvane::AnalyticsEvent> events;
    std::vector<QUrl> opened;
    // Whether the offer was still open as each page was asked for.
    std::vector<bool> offerShownWhenOpened;
    std::vector<std::chrono::seconds> intervals;

private:
    std::optional<QString> mRunning;
    std::optional<corvane::Endpoint> mSite;
    preferencestest::PreferencesFile mFile;
    std::unique_ptr<corvane::Preferences> mDefaults;
    std::vector<corvane::ReleaseFeed::Done> mPending;
    std::function<void()> mWake;
    std::unique_ptr<corvane::UpdateChecker> mChecker;
};

inline corvane::ReleaseInfo updatesRelease(const QString& version, QStringList notes = {})
{
    return {version, std::move(notes)};
}

} // namespace updatestest
