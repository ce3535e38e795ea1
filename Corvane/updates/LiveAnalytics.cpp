#include "Corvane/updates/LiveAnalytics.h"

#include "Corvane/platform/Preferences.h"
#include "Corvane/updates/AnalyticsPreferences.h"

#include <QDateTime>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <condition_variable>
#include <mutex>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

const QString lastOpenDayKey = u"analyticsLastOpenDay"_s;

// A one-shot timer on the worker's thread, stopped by the function it gives back.
Analytics::Worker::StartTimer workerTimers(Analytics::Worker*& worker)
{
    return [&worker](std::chrono::milliseconds interval, std::function<void()> fire) -> std::function<void()> {
        auto* timer = new QTimer(worker);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, fire = std::move(fire)] {
            timer->deleteLater();
            fire();
        });
        timer->start(interval);
        return [alive = QPointer<QTimer>(timer)] {
            if (alive) {
                alive->stop();
                alive->deleteLater();
            }
        };
    };
}

} // namespace

LiveAnalytics::LiveAnalytics(Analytics::Worker::Settings settings, Preferences& defaults, Clock now, UtcOffset utcOffset)
    : mPreferences(defaults), mNow(std::move(now)), mUtcOffset(std::move(utcOffset)),
      mActive(settings.logPath || settings.token), mDefaults(std::make_unique<Analytics::PreferencesDefaults>(defaults))
{
    settings.startTimer = workerTimers(mWorker);
    mThread = new QThread;
    mThread->setObjectName(u"Analytics"_s);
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
        mDefaults.release()->deleteLater();
        return;
    }
    QMetaObject::invokeMethod(mWorker, [worker = mWorker] { delete worker; }, Qt::BlockingQueuedConnection);
    mThread->quit();
    mThread->wait();
    delete mThread;
}

void LiveAnalytics::post(std::function<void(Analytics::Worker&)> work)
{
    QMetaObject::invokeMethod(mWorker, [worker = mWorker, work = std::move(work)] { work(*worker); }, Qt::QueuedConnection);
}

AnalyticsRecorder LiveAnalytics::recorder()
{
    if (!mActive)
        return {};
    // The worker lives as long as this client, which outlives every model holding a recorder.
    return AnalyticsRecorder{
        [this](const AnalyticsEvent& event) { post([event](Analytics::Worker& worker) { worker.recordAndFlushIfLogging(event); }); },
        [this](HeardFrom answer) { post([answer](Analytics::Worker& worker) { worker.finishFirstLaunch(answer); }); },
    };
}

void LiveAnalytics::setSharesUsageData(bool share)
{
    post([share](Analytics::Worker& worker) { worker.setSharesUsageData(share); });
}

void LiveAnalytics::recordAppOpenIfNewDay()
{
    const auto now = mNow();
    corvane::recordAppOpenIfNewDay(mPreferences, now, mUtcOffset(now), recorder());
}

void LiveAnalytics::flushAfterLastRecording(std::chrono::milliseconds timeout)
{
    if (!mActive)
        return;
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
    done->finished.wait_for(lock, timeout, [&done] { return done->done; });
}

void recordAppOpenIfNewDay(Preferences& defaults, std::chrono::system_clock::time_point now,
                           std::chrono::seconds utcOffset, const AnalyticsRecorder& recorder)
{
    const auto localDay = std::chrono::floor<std::chrono::days>(now + utcOffset);
    const QDateTime day =
        QDateTime::fromSecsSinceEpoch(std::chrono::duration_cast<std::chrono::seconds>(localDay.time_since_epoch()).count(), Qt::UTC);
    const QDateTime last = QDateTime::fromString(defaults.string(lastOpenDayKey).value_or(QString()), Qt::ISODate);
    if (last.isValid() && day <= last)
        return;
    defaults.setString(lastOpenDayKey, day.toString(Qt::ISODate));
    if (recorder.record)
        recorder.record(AnalyticsEvent{AnalyticsEvent::Case::appOpened, {}, {}, {}, {}});
}

} // namespace corvane
