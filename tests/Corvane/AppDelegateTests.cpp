/*
 * Checks how the delegate quits and launches, with counting fakes in place of its services. The
 * fixture hands it an analytics client, an update service, a set of unsaved edits, a timer and a
 * terminate callback, and the tests read back what reached each. The timer never runs by itself:
 * its callback is kept until a test calls it, so either the flush or the timer can be made to end
 * a pending quit first. Flushes run off the test's thread, which is why the fake client guards its
 * flush records with a mutex and tests wait on them.
 */
#include "Corvane/AppDelegate.h"
#include "Corvane/app/DelegateServices.h"
#include "Corvane/app/UnsavedEdits.h"
#include "tests/Corvane/support/CountingSource.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIcon>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

using namespace corvane;
using namespace std::chrono_literals;

namespace {

// An analytics client whose flush can be held until the test lets it go.
class FakeAnalytics final : public AnalyticsClient {
public:
    explicit FakeAnalytics(bool active, bool hangs) : mActive(active), mHangs(hangs) {}

    bool isActive() const override { return mActive; }
    void recordAppOpenIfNewDay() override { ++appOpens; }
    void setSharesUsageData(bool) override {}
    // Only records the timeout and does not obey it, so a held flush outlasts its limit until
    // release() is called.
    void flushAfterLastRecording(std::chrono::milliseconds timeout) override
    {
        std::unique_lock lock(mMutex);
        limits.push_back(timeout);
        mChanged.notify_all();
        // Waiting gives up the mutex, so the test can still read the limits or call release()
        // while the flush is held. A client made with hangs false passes straight through.
        mChanged.wait(lock, [this] { return !mHangs; });
        ++finished;
        mChanged.notify_all();
    }

    void release()
    {
        std::lock_guard lock(mMutex);
        mHangs = false;
        mChanged.notify_all();
    }
    // Waits until count flushes have begun (or finished), for at most a second.
    bool waitUntil(std::size_t count, bool toFinish)
    {
        std::unique_lock lock(mMutex);
        // The number of limits doubles as the number of flushes begun. With one flush held,
        // limits.size() is 1 and finished is 0, so waitUntil(1, false) succeeds and waitUntil(1,
        // true) times out.
        return mChanged.wait_for(lock, 1s, [&] { return (toFinish ? finished : limits.size()) >= count; });
    }
    std::vector<std::chrono::milliseconds> flushLimits()
    {
        std::lock_guard lock(mMutex);
        return limits;
    }

    int appOpens = 0;

private:
    const bool mActive;
    bool mHangs;
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<std::chrono::milliseconds> limits;
    std::size_t finished = 0;
};

using corvane::test::CountingSource;

class FakeUpdates final : public UpdateService {
public:
    std::vector<const char*> calls;
    void noteRunningVersion() override { calls.push_back("noteRunningVersion"); }
    void startSchedule() override { calls.push_back("startSchedule"); }
    void presentPendingAfterUpdate() override { calls.push_back("presentPendingAfterUpdate"); }
};

class AppDelegateTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        mEdits.add(mSource);
    }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT may leave a flush held, so it is let go before the
        // delegate is destroyed.
        if (mAnalytics)
            mAnalytics->release();
        mDelegate.reset();
        GuiTest::TearDown();
    }

    AppDelegate& delegate(std::shared_ptr<FakeAnalytics> analytics = nullptr)
    {
        // Kept before the pointer is moved into the services, so that TearDown can still release
        // the client.
        mAnalytics = analytics;
        // A second call destroys the delegate made before it, so references from earlier calls
        // must not be used again.
        mDelegate = std::make_unique<AppDelegate>(AppDelegate::Services{
            .analytics = std::move(analytics),
            .updates = &mUpdates,
            .unsavedEdits = &mEdits,
            .startTimer =
                [this](std::chrono::milliseconds delay, std::function<void()> fire) {
                    // Delays add up over a test, but only the latest callback is kept.
                    mTimerDelays.push_back(delay);
                    mTimerFire = std::move(fire);
                },
            .terminate = [this] { ++mTerminations; },
        });
        return *mDelegate;
    }

    // Runs the event loop until the delegate lets the quit through, for at most a second.
    void processUntilTerminated()
    {
        // The end of a flush reaches the delegate through the event loop, so blocking here would
        // never see it. Running out of time is not reported; callers check mTerminations.
        QElapsedTimer timer;
        timer.start();
        while (mTerminations == 0 && timer.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }

    std::shared_ptr<CountingSource> mSource = std::make_shared<CountingSource>();
    // The delegate holds plain pointers to these edits and to mUpdates, so both are declared
    // before mDelegate and outlive it.
    UnsavedEdits mEdits;
    FakeUpdates mUpdates;
    std::shared_ptr<FakeAnalytics> mAnalytics;
    std::unique_ptr<AppDelegate> mDelegate;
    std::vector<std::chrono::milliseconds> mTimerDelays;
    std::function<void()> mTimerFire;
    int mTerminations = 0;
};

} // namespace

TEST_F(AppDelegateTest, QuitsAtOnceWithoutAnalyticsToWaitFor)
{
    struct Case {
        const char* name;
        std::shared_ptr<FakeAnalytics> analytics;
    };
    const Case cases[] = {
        {"no client", nullptr},
        {"no token and no log", std::make_shared<FakeAnalytics>(false, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the counts start again for each.
        mTerminations = 0;
        mSource->writes = 0;
        AppDelegate& quitting = delegate(c.analytics);
        EXPECT_EQ(quitting.shouldTerminate(), AppDelegate::TerminateReply::now);
        quitting.requestQuit();
        EXPECT_EQ(mTerminations, 1);
        // Both shouldTerminate() and requestQuit() have run by now, yet the edits are written
        // once.
        EXPECT_EQ(mSource->writes, 1);
        EXPECT_TRUE(quitting.isTerminating());
        EXPECT_TRUE(mTimerDelays.empty());
        if (c.analytics) {
            EXPECT_TRUE(c.analytics->flushLimits().empty());
        }
    }
}

TEST_F(AppDelegateTest, AHungFlushHoldsTheQuitForHalfASecondAtMost)
{
    auto analytics = std::make_shared<FakeAnalytics>(true, true);
    AppDelegate& quitting = delegate(analytics);
    quitting.requestQuit();
    // The flush starts on another thread, so its limit can be read only once it has begun.
    ASSERT_TRUE(analytics->waitUntil(1, false));
    EXPECT_EQ(analytics->flushLimits(), (std::vector<std::chrono::milliseconds>{500ms}));
    EXPECT_EQ(mTimerDelays, (std::vector<std::chrono::milliseconds>{500ms}));
    EXPECT_TRUE(quitting.isAnalyticsQuitPending());
    EXPECT_EQ(mTerminations, 0);
    // Edits stay unwritten while the quit is pending; they are written when it is let through.
    EXPECT_EQ(mSource->writes, 0);

    // A second quit while the first waits starts nothing new.
    quitting.requestQuit();
    EXPECT_EQ(quitting.shouldTerminate(), AppDelegate::TerminateReply::later);
    EXPECT_EQ(mTimerDelays.size(), 1u);

    // Stands for the half second running out, without the test having to wait for it.
    mTimerFire();
    EXPECT_EQ(mTerminations, 1);
    EXPECT_EQ(mSource->writes, 1);
    EXPECT_FALSE(quitting.isAnalyticsQuitPending());

    // The flush that ends after all finds the quit already let through.
    analytics->release();
    ASSERT_TRUE(analytics->waitUntil(1, true));
    QCoreApplication::processEvents();
    EXPECT_EQ(mTerminations, 1);
    EXPECT_EQ(analytics->flushLimits().size(), 1u);
}

TEST_F(AppDelegateTest, AFlushThatEndsFirstLetsTheQuitThroughBeforeTheTimer)
{
    auto analytics = std::make_shared<FakeAnalytics>(true, false);
    AppDelegate& quitting = delegate(analytics);
    // Even a flush that is not held gives "later", because its end is handled only when the event
    // loop turns.
    EXPECT_EQ(quitting.shouldTerminate(), AppDelegate::TerminateReply::later);
    processUntilTerminated();
    EXPECT_EQ(mTerminations, 1);
    EXPECT_EQ(mSource->writes, 1);
    // The timer is not cancelled in this fake, so firing it late must neither terminate nor write
    // again.
    mTimerFire();
    EXPECT_EQ(mTerminations, 1);
    EXPECT_EQ(mSource->writes, 1);
}

TEST_F(AppDelegateTest, WritesTheUnwrittenEditsOnceHoweverTheLoopEnds)
{
    AppDelegate& quitting = delegate();
    quitting.willTerminate();
    quitting.requestQuit();
    // The signal is private to Qt and cannot be emitted from here, so it is invoked by name. The
    // direct connection runs it before the checks below.
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
    EXPECT_EQ(mSource->writes, 1);
    EXPECT_EQ(mTerminations, 1);
}

TEST_F(AppDelegateTest, LaunchNotesTheVersionRecordsTheDayAndStartsTheUpdateSchedule)
{
    auto analytics = std::make_shared<FakeAnalytics>(true, false);
    AppDelegate& launching = delegate(analytics);
    launching.willFinishLaunching();
    launching.didFinishLaunching();
    EXPECT_EQ(mUpdates.calls, (std::vector<const char*>{"noteRunningVersion"}));
    EXPECT_EQ(analytics->appOpens, 1);
    ASSERT_TRUE(analytics->waitUntil(1, true));
    // The flush at launch is given ten seconds, against half a second at quit, as nothing waits
    // for it here.
    EXPECT_EQ(analytics->flushLimits(), (std::vector<std::chrono::milliseconds>{10s}));
    EXPECT_FALSE(QGuiApplication::windowIcon().isNull());

    // The rest waits for the next turn of the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(mUpdates.calls,
              (std::vector<const char*>{"noteRunningVersion", "startSchedule", "presentPendingAfterUpdate"}));
    launching.didBecomeActive();
    // The fake counts every call and leaves out the new-day check, so launch and activation make
    // two.
    EXPECT_EQ(analytics->appOpens, 2);
}
