/*
 * Runs LiveAnalytics in a temporary directory and judges it by what it leaves there: the log, the
 * queue file and the stored preferences. Events go in through the client's recorder and are
 * handled by a worker on its own thread, so a test has to flush, or wait for a file or a
 * preference, before it looks. The quit tests hand the client to an AppDelegate with a transport
 * that never answers and time how long the quit and the client's end take. The fixture owns the
 * clock and the UTC offset, which the day tests move by hand.
 */
#include "Corvane/AppDelegate.h"
#include "Corvane/app/UnsavedEdits.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/settings/SettingsUsageData.h"
#include "Corvane/updates/LiveAnalytics.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <thread>

using namespace corvane;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

using Instant = std::chrono::system_clock::time_point;

// sys_days counts in UTC, so the instant is the same whatever the time zone of the machine running
// the test.
Instant liveTestUtc(int year, unsigned month, unsigned day, int hour, int minute)
{
    return std::chrono::sys_days(std::chrono::year(year) / month / day) + std::chrono::hours(hour) +
           std::chrono::minutes(minute);
}

class LiveAnalyticsTest : public GuiTest {
protected:
    // What is passed decides the kind of client: a log path gives one whose events can be read
    // back, a token with a transport gives one that queues and sends, and neither gives an
    // inactive one. The clock and offset callbacks read the fixture's fields through this, so a
    // test may change them after the client is made, but the client must not outlive the fixture.
    std::shared_ptr<LiveAnalytics> makeClient(std::optional<QString> logPath, std::optional<std::string> token = {},
                                              std::shared_ptr<AnalyticsTransport> transport = nullptr)
    {
        Analytics::Worker::Settings settings;
        settings.queuePath = Analytics::Worker::queuePath(mDir.filePath(u"Corvane.store"_s), logPath);
        settings.logPath = logPath;
        settings.token = std::move(token);
        settings.transport = std::move(transport);
        settings.appVersion = "0.1";
        settings.osVersion = "12.0";
        settings.edition = "E";
        // The worker runs on real time; the settable clock goes to the client alone.
        settings.now = [] { return std::chrono::system_clock::now(); };
        return std::make_shared<LiveAnalytics>(std::move(settings), *mDefaults, mNow,
                                               [this](Instant) { return mOffset; });
    }

    QString logPath() const { return mDir.filePath(u"a.log"_s); }
    // Reads the log as one JSON object to a line and keeps the event names in file order. A log
    // that can't be opened counts as no events. The newline that ends the last line leaves an
    // empty piece after the split, which is skipped because parse would throw on it.
    std::vector<std::string> loggedEvents() const
    {
        std::vector<std::string> events;
        QFile file(logPath());
        if (!file.open(QIODevice::ReadOnly))
            return events;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.isEmpty())
                events.push_back(nlohmann::json::parse(line.toStdString()).at("event").get<std::string>());
        return events;
    }

    QTemporaryDir mDir;
    // Built from mDir's path, so mDir has to stay declared above it; members are initialised in
    // order of declaration.
    std::unique_ptr<Preferences> mDefaults = std::make_unique<Preferences>(mDir.filePath(u"domain.conf"_s));
    Instant mInstant = liveTestUtc(2024, 5, 1, 12, 0);
    std::chrono::seconds mOffset{0};
    LiveAnalytics::Clock mNow = [this] { return mInstant; };
};

TEST_F(LiveAnalyticsTest, EventsOfOneTurnReachTheLogInTheirOrder)
{
    auto client = makeClient(logPath());
    const AnalyticsRecorder recorder = client->recorder();

    recorder.record(AnalyticsEvent::spotCreated());
    recorder.record(AnalyticsEvent{AnalyticsEvent::Case::equityRun, {}, {}, {}, {}});
    recorder.record(AnalyticsEvent::folderOrTagCreated(AnalyticsEvent::Kind::tag));
    // Returns once the recorded events are handled or the limit has passed; reading the log
    // without it would race the worker.
    client->flushAfterLastRecording(10s);

    EXPECT_EQ(loggedEvents(), (std::vector<std::string>{"spot_created", "equity_run", "folder_or_tag_created"}));
}

TEST_F(LiveAnalyticsTest, SwitchingOffRightAfterAnEventHandlesTheEventFirst)
{
    auto client = makeClient(logPath());
    const AnalyticsRecorder recorder = client->recorder();

    recorder.record(AnalyticsEvent::spotCreated());
    client->setSharesUsageData(false);
    // Recorded after the switch, so it must be missing from the log, while the event before the
    // switch must still be there.
    recorder.record(AnalyticsEvent{AnalyticsEvent::Case::equityRun, {}, {}, {}, {}});
    client->flushAfterLastRecording(10s);

    EXPECT_EQ(loggedEvents(), (std::vector<std::string>{"spot_created"}));
    // The setting is stored some time after the call. Waiting for has_value tells a stored false
    // from nothing stored yet.
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return mDefaults->boolean(u"analyticsShareUsageData"_s).has_value(); }, 10000));
    EXPECT_EQ(mDefaults->boolean(u"analyticsShareUsageData"_s), false);
}

// A service that never answers: what is recorded stays queued.
class SilentAnalyticsTransport final : public AnalyticsTransport {
public:
    // Drops Done without calling it, so the send stays open for good; the returned cancel does
    // nothing.
    Cancel send(const QByteArray&, std::chrono::milliseconds, Done) override
    {
        return [] {};
    }
};

TEST_F(LiveAnalyticsTest, TheSettingsSwitchOffThenOnDropsWhatWasQueuedAndEndsSharing)
{
    auto client = makeClient(std::nullopt, "token", std::make_shared<SilentAnalyticsTransport>());
    const QString queue = Analytics::Worker::queuePath(mDir.filePath(u"Corvane.store"_s), std::nullopt);
    client->recorder().record(AnalyticsEvent::spotCreated());
    // Shows that the event did reach the queue file, without which its absence at the end would
    // prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&queue] { return QFile::exists(queue); }, 10000));

    SettingsUsageData usage(*mDefaults, client, {}, std::nullopt);
    usage.setSharingEnabled(false);
    usage.setSharingEnabled(true);
    EXPECT_TRUE(usage.isSharingEnabled());
    // The stored true comes from the second switch, so the queue is checked after both have been
    // carried out.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return mDefaults->boolean(u"analyticsShareUsageData"_s) == std::optional(true); }, 10000));
    EXPECT_FALSE(QFile::exists(queue));
}

TEST_F(LiveAnalyticsTest, WithoutATokenOrALogNothingIsRecordedOrAwaited)
{
    auto client = makeClient(std::nullopt);

    EXPECT_FALSE(client->isActive());
    // record is a callable member, and the check is that it is empty, not that a call returns
    // false.
    EXPECT_FALSE(client->recorder().record);
    EXPECT_FALSE(client->recorder().finishFirstLaunch);
    const auto before = std::chrono::steady_clock::now();
    client->flushAfterLastRecording(10s);
    // An inactive client has nothing to wait for, so the flush must return well before its ten
    // second limit.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
    EXPECT_TRUE(QDir(mDir.path()).entryList(QDir::Files).filter(u"Analytics"_s).isEmpty());
}

TEST_F(LiveAnalyticsTest, TheLastShareMayGoOnAnotherThread)
{
    auto client = makeClient(logPath());
    client->recorder().record(AnalyticsEvent::spotCreated());
    // The thread takes over the test's only share, so reset() ends the client there. The join
    // keeps the log from being read before that.
    std::thread([share = std::move(client)]() mutable {
        share->flushAfterLastRecording(500ms);
        share.reset();
    }).join();

    EXPECT_EQ(loggedEvents(), (std::vector<std::string>{"spot_created"}));
}

// Takes every batch and never answers; used only on the worker's thread.
struct LiveTestHangingTransport final : AnalyticsTransport {
    int sends = 0;
    Cancel send(const QByteArray&, std::chrono::milliseconds, Done) override
    {
        ++sends;
        return [] {};
    }
};

// An event on a client whose every send hangs, then a quit through the delegate: how long the
// quit waited for the flush, and how long until the client had ended.
struct LiveTestQuit {
    // In both fields -1 means the wait ran out after ten seconds, so callers check for 0 or more
    // before they compare times.
    qint64 terminated = -1;
    qint64 ended = -1;
};

// The caller must keep no share of its own: the weak pointer expires only when the last one goes,
// and ended is read from that.
LiveTestQuit quitWithAHangingSend(std::shared_ptr<LiveAnalytics> client)
{
    LiveTestQuit quit;
    const std::weak_ptr<LiveAnalytics> watched = client;
    int terminations = 0;
    QElapsedTimer quitting;
    {
        // The edits are declared before the delegate that points to them, so they outlive it.
        // Leaving the block destroys the delegate and its share, after which only a flush still
        // under way can keep the client alive.
        UnsavedEdits edits;
        client->recorder().record(AnalyticsEvent::spotCreated());
        AppDelegate delegate(AppDelegate::Services{
            .analytics = std::move(client),
            .updates = nullptr,
            .unsavedEdits = &edits,
            .startTimer = [](std::chrono::milliseconds delay,
                             std::function<void()> fire) { QTimer::singleShot(delay, fire); },
            .terminate = [&terminations] { ++terminations; },
        });
        quitting.start();
        delegate.requestQuit();
        if (QTest::qWaitFor([&terminations] { return terminations == 1; }, 10000))
            quit.terminated = quitting.elapsed();
    }
    // The timer has run since the quit was requested, so ended includes the time counted in
    // terminated.
    if (QTest::qWaitFor([&watched] { return watched.expired(); }, 10000))
        quit.ended = quitting.elapsed();
    return quit;
}

TEST_F(LiveAnalyticsTest, AHangingSendHoldsTheQuitForHalfASecondAndTheClientEndsOnTheFlushThread)
{
    const LiveTestQuit quit =
        quitWithAHangingSend(makeClient(std::nullopt, "token", std::make_shared<LiveTestHangingTransport>()));
    ASSERT_GE(quit.terminated, 0);
    // Fifty milliseconds below the half second, as slack for timers.
    EXPECT_GE(quit.terminated, 450);
    // The flush thread held the last share and ended the client there.
    EXPECT_GE(quit.ended, 0);
}

TEST_F(LiveAnalyticsTest, APipeAtTheQueuePathHoldsTheQuitNoLongerThanASecond)
{
    const QString queue = mDir.filePath(u"AnalyticsQueue.json"_s);
    // Has to be the path makeClient derives when there is no log. Opening a pipe normally blocks
    // until the other end is opened too, and nobody opens it here, so a plain open would hang the
    // worker.
    ASSERT_EQ(::mkfifo(QFile::encodeName(queue).constData(), 0600), 0);
    const LiveTestQuit quit =
        quitWithAHangingSend(makeClient(std::nullopt, "token", std::make_shared<LiveTestHangingTransport>()));
    ASSERT_GE(quit.terminated, 0);
    ASSERT_GE(quit.ended, 0);
    EXPECT_LT(quit.ended, 1000) << "from the quit to the client's end";
    EXPECT_FALSE(QFileInfo(queue).isSymLink());
    // A pipe is not a regular file, so this holds only if the pipe was replaced.
    EXPECT_TRUE(QFileInfo(queue).isFile()) << "the event went to a fresh file";
}

TEST_F(LiveAnalyticsTest, AppOpenedOncePerLocalDay)
{
    mOffset = 2h; // local time two hours ahead of UTC
    auto client = makeClient(logPath());
    // Gives the total of app_opened in the whole log, not the number added by this call.
    const auto opened = [&] {
        client->recordAppOpenIfNewDay();
        client->flushAfterLastRecording(10s);
        const std::vector<std::string> events = loggedEvents();
        return std::count(events.begin(), events.end(), "app_opened");
    };

    mInstant = liveTestUtc(2024, 5, 1, 21, 59); // 23:59 local
    EXPECT_EQ(opened(), 1);
    // The local date is stored as midnight with a Z: 21:59 UTC plus two hours is 23:59 on May 1,
    // hence May 1.
    EXPECT_EQ(mDefaults->string(u"analyticsLastOpenDay"_s), u"2024-05-01T00:00:00Z"_s);
    mInstant = liveTestUtc(2024, 5, 1, 22, 1); // 00:01 local, the next day
    EXPECT_EQ(opened(), 2);
    // The longest step, 1300 minutes, is 21 hours 40 minutes and ends at 21:41 local on May 2,
    // still the day already counted.
    for (const int minutes : {5, 60, 600, 1300}) {
        mInstant = liveTestUtc(2024, 5, 1, 22, 1) + std::chrono::minutes(minutes);
        EXPECT_EQ(opened(), 2) << minutes;
    }
    // An earlier day must neither count nor replace the stored May 2, or the next step would count
    // May 2 again.
    mInstant = liveTestUtc(2024, 4, 30, 12, 0); // the clock set back a day
    EXPECT_EQ(opened(), 2);
    mInstant = liveTestUtc(2024, 5, 2, 12, 0); // still the stored day
    EXPECT_EQ(opened(), 2);
    mInstant = liveTestUtc(2024, 5, 3, 12, 0);
    EXPECT_EQ(opened(), 3);
}

TEST_F(LiveAnalyticsTest, TheDayIsStoredAlsoWhileAnalyticsIsOff)
{
    auto client = makeClient(std::nullopt);
    // A stored day that can't be read must not block the update; it is simply overwritten.
    mDefaults->setString(u"analyticsLastOpenDay"_s, u"not a date"_s);

    client->recordAppOpenIfNewDay();

    EXPECT_EQ(mDefaults->string(u"analyticsLastOpenDay"_s), u"2024-05-01T00:00:00Z"_s);
}

} // namespace

namespace {

TEST(LiveAnalyticsOsVersion, IsTheFirstTwoNumbers)
{
    // The parts are read as numbers, so "24.04" loses its zero and gives "24.4". A missing second
    // number becomes 0, and text without numbers gives "0.0".
    const std::pair<QString, std::string> cases[] = {
        {u"12"_s, "12.0"}, {u"14.5.1"_s, "14.5"}, {u"24.04"_s, "24.4"}, {u"unknown"_s, "0.0"}, {u""_s, "0.0"}};
    for (const auto& [reported, expected] : cases)
        EXPECT_EQ(LiveAnalytics::osVersion(reported), expected) << reported.toStdString();
}

} // namespace
