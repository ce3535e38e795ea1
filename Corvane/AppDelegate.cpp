#include "Corvane/AppDelegate.h"

#include "Corvane/app/AppIcon.h"
#include "Corvane/app/DelegateServices.h"
#include "Corvane/app/UnsavedEdits.h"
#include "Corvane/platform/QtExecutor.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <thread>

namespace corvane {

namespace {

void runOnOwnThread(std::shared_ptr<AnalyticsClient> analytics, std::chrono::milliseconds limit,
                    std::function<void()> done)
{
    // Detached: a flush that hangs must never hold up the end of the process. The thread keeps
    // its share of the client, and done reaches the delegate only while it lives.
    std::thread([analytics = std::move(analytics), limit, done = std::move(done)] {
        analytics->flushAfterLastRecording(limit);
        if (done)
            done();
    }).detach();
}

} // namespace

AppDelegate::AppDelegate(Services services, QObject* parent)
    : QObject(parent), mServices(std::move(services)), mPostToMain(mainThreadPoster(this))
{
    if (!mServices.startTimer) {
        // A timer fires inside modal loops too, so a quit waits no longer while an alert is up.
        mServices.startTimer = [this](std::chrono::milliseconds delay, std::function<void()> fire) {
            QTimer::singleShot(delay, this, std::move(fire));
        };
    }
    if (!mServices.terminate)
        mServices.terminate = [] { QCoreApplication::exit(0); };
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &AppDelegate::willTerminate);
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::willFinishLaunching()
{
    // The desktop has no automatic window tabs to switch off, and every Linux program is a
    // regular one with a place in the task bar.
}

void AppDelegate::didFinishLaunching()
{
    // The windows' icon is drawn here; the desktop entry names the installed copy of the same
    // drawing.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QIcon icon = AppIcon::icon(); !icon.isNull())
            QGuiApplication::setWindowIcon(icon);
    }
    if (mServices.updates)
        mServices.updates->noteRunningVersion();
    if (mServices.analytics) {
        mServices.analytics->recordAppOpenIfNewDay();
        runOnOwnThread(mServices.analytics, launchFlushLimit, {});
    }
    QTimer::singleShot(0, this, [this] {
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
            for (QWidget* window : app->topLevelWidgets()) {
                if (window->isVisible() && window->isWindow()) {
                    window->raise();
                    window->activateWindow();
                    break;
                }
            }
        }
        if (mServices.updates) {
            mServices.updates->startSchedule();
            mServices.updates->presentPendingAfterUpdate();
        }
    });
}

void AppDelegate::didBecomeActive()
{
    if (mServices.analytics)
        mServices.analytics->recordAppOpenIfNewDay();
}

AppDelegate::TerminateReply AppDelegate::shouldTerminate()
{
    if (mAnalyticsQuitPending)
        return TerminateReply::later;
    if (!mServices.analytics || !mServices.analytics->isActive())
        return TerminateReply::now;

    mAnalyticsQuitPending = true;
    runOnOwnThread(mServices.analytics, quitFlushLimit,
                   [post = mPostToMain, this] { post([this] { analyticsQuitWaitEnded(); }); });
    mServices.startTimer(quitFlushLimit, [this] { analyticsQuitWaitEnded(); });
    return TerminateReply::later;
}

void AppDelegate::analyticsQuitWaitEnded()
{
    // The flush and the timer both end the wait; whichever comes second finds nothing to do.
    if (!mAnalyticsQuitPending)
        return;
    mAnalyticsQuitPending = false;
    proceedWithTermination();
}

void AppDelegate::requestQuit()
{
    if (mTerminating)
        return;
    if (shouldTerminate() == TerminateReply::now)
        proceedWithTermination();
}

void AppDelegate::proceedWithTermination()
{
    mTerminating = true;
    willTerminate();
    mServices.terminate();
}

void AppDelegate::willTerminate()
{
    if (mFlushed)
        return;
    mFlushed = true;
    if (mServices.unsavedEdits)
        mServices.unsavedEdits->flush();
}

} // namespace corvane
