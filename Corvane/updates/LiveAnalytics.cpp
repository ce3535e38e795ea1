/*
 * Runs the analytics worker on a thread of its own and gives the program a front to it. make
 * gathers the settings, the constructor starts the thread, and later requests are posted to the
 * worker's event loop, where those from one thread run in order. flushAfterLastRecording and the
 * destructor wait for the worker, each for a limited time. The daily app-open check runs on the
 * caller's thread and reaches the worker through the recorder.
 */
#include "Corvane/updates/LiveAnalytics.h"

#include "Corvane/app/AppVersionLabel.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/updates/AnalyticsHTTPTransport.h"
#include "Corvane/updates/AnalyticsPreferences.h"
#include "CorvanePersistence/startup/SystemLog.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QPointer>
#include <QProcessEnvironment>
#include <QSysInfo>
#include <QThread>
#include <QTimeZone>
#include <QTimer>
#include <QVersionNumber>

#include <condition_variable>
#include <mutex>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

const QString lastOpenDayKey = u"analyticsLastOpenDay"_s;

// How long the end of the client waits for its thread.
constexpr std::chrono::milliseconds endLimit{250};

// A one-shot timer on the worker's thread, stopped by the function it gives back.
Analytics::Worker::StartTimer workerTimers(Analytics::Worker*& worker)
{
    // The pointer is captured by reference because the constructor calls this before the worker
    // exists; it is read when a timer is started.
    return [&worker](std::chrono::milliseconds interval, std::function<void()> fire) -> std::function<void()> {
        auto* timer = new QTimer(worker);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, fire = std::move(fire)] {
            // Deletion is deferred because this runs inside the timer's own signal, and fire
            // belongs to the connection that would go with it.
            timer->deleteLater();
            fire();
        });
        timer->start(interval);
        // Becomes null once the timer is deleted, so a stop that comes after firing is harmless.
        return [alive = QPointer<QTimer>(timer)] {
            if (alive) {
                alive->stop();
                alive->deleteLater();
            }
        };
    };
}

// A setting that is blank or only white space counts as not set.
std::optional<std::string> present(const char* setting)
{
    const QString trimmed = QString::fromUtf8(setting).trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed.toStdString());
}

} // namespace

// Keeps two numbers: "14.5.1" gives "14.5", and "14" gives "14.0".
std::string LiveAnalytics::osVersion(const QString& productVersion)
{
    const QVersionNumber version = QVersionNumber::fromString(productVersion);
    return std::to_string(version.majorVersion()) + '.' + std::to_string(version.minorVersion());
}

std::shared_ptr<LiveAnalytics> LiveAnalytics::make(Preferences& defaults, const QString& storePath,
                                                   const QProcessEnvironment& environment)
{
    Analytics::Worker::Settings settings;
    // Presence of the variable is what selects log mode. This must precede queuePath, which names
    // a different queue file for that mode.
    if (environment.contains(u"CORVANE_ANALYTICS_LOG"_s))
        settings.logPath = environment.value(u"CORVANE_ANALYTICS_LOG"_s);
    settings.queuePath = Analytics::Worker::queuePath(storePath, settings.logPath);
    // Token and transport are set together or not at all.
    if (std::optional<AnalyticsHTTPTransport> transport = AnalyticsHTTPTransport::live())
        if (std::optional<std::string> token = present(CORVANE_ANALYTICS_TOKEN)) {
            settings.token = std::move(token);
            settings.transport = std::make_shared<AnalyticsHTTPTransport>(std::move(*transport));
        }
    settings.appVersion = AppVersionLabel::current().version.value_or(u"unknown"_s).toStdString();
    settings.osVersion = osVersion(QSysInfo::productVersion());
    settings.edition = QString::fromUtf8(CORVANE_EDITION).toStdString();
    settings.now = [] { return std::chrono::system_clock::now(); };
    return std::make_shared<LiveAnalytics>(
        std::move(settings), defaults, [] { return std::chrono::system_clock::now(); },
        [](std::chrono::system_clock::time_point at) {
            // The offset is looked up for the given instant, so daylight saving time is that of
            // the moment asked about.
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(at.time_since_epoch()).count();
            return std::chrono::seconds(
                QTimeZone::systemTimeZone().offsetFromUtc(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC)));
        });
}

LiveAnalytics::LiveAnalytics(Analytics::Worker::Settings settings, Preferences& defaults, Clock now,
                             UtcOffset utcOffset)
    : mPreferences(defaults), mNow(std::move(now)), mUtcOffset(std::move(utcOffset)),
      mActive(settings.logPath || settings.token), mDefaults(std::make_unique<Analytics::PreferencesDefaults>(defaults))
{
    settings.startTimer = workerTimers(mWorker);
    mThread = new QThread;
    mThread->setObjectName(u"Analytics"_s);
    // Created without a parent, because Qt does not move an object that has one to another thread.
    mWorker = new Analytics::Worker(std::move(settings), *mDefaults);
    mWorker->moveToThread(mThread);
    mThread->start();
}

LiveAnalytics::~LiveAnalytics()
{
    if (QThread::currentThread() == mThread) {
        // The last share went on the worker's own thread: it cannot wait for itself.
        mWorker->deleteLater();
        QObject::connect(mThread, &QThread::finished, mThread, &QObject::deleteLater);
        mThread->quit();
        // Released so that the unique_ptr does not delete it on this thread; deleteLater leaves
        // that to the thread it lives on.
        mDefaults.release()->deleteLater();
        return;
    }
    // Queued behind the work already posted, so that runs first. The worker is deleted on its own
    // thread, where its timers live.
    QMetaObject::invokeMethod(
        mWorker,
        [worker = mWorker, thread = mThread] {
            delete worker;
            thread->quit();
        },
        Qt::QueuedConnection);
    // A QThread may be deleted only after it has ended. By then the worker is gone too, so
    // mDefaults can go with this object.
    if (mThread->wait(QDeadlineTimer(endLimit))) {
        delete mThread;
        return;
    }
    // The worker is held up in a call to the system: the end of the process must not wait for
    // it, so the thread, the worker and what the worker reads are left to the process's end.
    SystemLog::write("[Analytics] The analytics thread did not end in time; Corvane ends without waiting for it.");
    static_cast<void>(mDefaults.release());
}

void LiveAnalytics::post(std::function<void(Analytics::Worker&)> work)
{
    QMetaObject::invokeMethod(
        mWorker, [worker = mWorker, work = std::move(work)] { work(*worker); }, Qt::QueuedConnection);
}

AnalyticsRecorder LiveAnalytics::recorder()
{
    if (!mActive)
        return {};
    return AnalyticsRecorder{
        [client = weak_from_this()](const AnalyticsEvent& event) {
            if (const std::shared_ptr<LiveAnalytics> live = client.lock())
                live->post([event](Analytics::Worker& worker) { worker.recordAndFlushIfLogging(event); });
        },
        [client = weak_from_this()](HeardFrom answer) {
            if (const std::shared_ptr<LiveAnalytics> live = client.lock())
                live->post([answer](Analytics::Worker& worker) { worker.finishFirstLaunch(answer); });
        },
    };
}

void LiveAnalytics::setSharesUsageData(bool share)
{
    post([share](Analytics::Worker& worker) { worker.setSharesUsageData(share); });
}

void LiveAnalytics::recordAppOpenIfNewDay()
{
    const auto now = mNow();
    AppOpenAnalytics{mPreferences, now, mUtcOffset(now), recorder()}.recordIfNewDay();
}

void LiveAnalytics::flushAfterLastRecording(std::chrono::milliseconds timeout)
{
    if (!mActive)
        return;
    // Shared between the caller and the worker, because the wait can time out while the pass is
    // still running and later sets done.
    struct Done {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
    };
    auto done = std::make_shared<Done>();
    post([done, timeout](Analytics::Worker& worker) {
        worker.flush(timeout, [done] {
            const std::lock_guard lock(done->mutex);
            done->done = true;
            done->finished.notify_all();
        });
    });
    std::unique_lock lock(done->mutex);
    // The predicate covers a pass that finished before the wait began, as well as spurious
    // wake-ups.
    done->finished.wait_for(lock, timeout, [&done] { return done->done; });
}

void AppOpenAnalytics::recordIfNewDay() const
{
    // The local date, written as midnight UTC: 23:30 UTC on 1 May with an offset of +2 h is 01:30
    // on 2 May, so the day is 2 May.
    const auto localDay = std::chrono::floor<std::chrono::days>(now + utcOffset);
    const QDateTime day = QDateTime::fromSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::seconds>(localDay.time_since_epoch()).count(), Qt::UTC);
    const QDateTime last = QDateTime::fromString(defaults.string(lastOpenDayKey).value_or(QString()), Qt::ISODate);
    // An earlier day does not count as new either, as after the clock is set back. A missing or
    // unreadable stored day does.
    if (last.isValid() && day <= last)
        return;
    // Stored even when the recorder is empty, so the day counts as seen while analytics is off.
    defaults.setString(lastOpenDayKey, day.toString(Qt::ISODate));
    if (analytics.record)
        analytics.record(AnalyticsEvent{AnalyticsEvent::Case::appOpened, {}, {}, {}, {}});
}

} // namespace corvane
