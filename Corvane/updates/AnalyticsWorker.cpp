/*
 * Keeps recorded events in a bounded queue mirrored to a file and drains it either into a log or
 * through the transport. record appends, saves and arms a retry; flush sends a snapshot of the
 * queue, and sent removes that snapshot once the service has settled it. There is at most one send
 * and one retry timer at a time. Consent is read again in record, flush and sent, and its absence
 * wipes the queue, the file, the timer and the send. Nothing is locked, so the calls must share
 * one thread.
 */
#include "Corvane/updates/AnalyticsWorker.h"

#include "Corvane/platform/LocalFile.h"
#include "CorvanePersistence/startup/FileSystem.h"
#include "CorvanePersistence/startup/SystemLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace corvane::Analytics {

namespace {

constexpr auto flushTimeout = 10s;

// Appends one line, creating the file owner-only; a symbolic link is never followed.
void appendLine(const QString& path, const std::string& line)
{
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0)
        return;
    std::size_t written = 0;
    // write may take fewer bytes than asked: if 60 of 100 go out, the next round offers the
    // remaining 40.
    while (written < line.size()) {
        const ssize_t count = ::write(descriptor, line.data() + written, line.size() - written);
        if (count <= 0)
            break;
        written += std::size_t(count);
    }
    ::close(descriptor);
}

std::string_view refusalText(LocalFile::Refusal refusal)
{
    switch (refusal) {
    case LocalFile::Refusal::notRegular: return "is not a regular file";
    case LocalFile::Refusal::tooLarge: return "is larger than a full queue";
    case LocalFile::Refusal::missing:
    case LocalFile::Refusal::unreadable: break;
    }
    return "could not be read";
}

// Moves what stands at the queue's path aside, under a name of its own beside it, so the
// queue starts afresh and nothing at the path is read or written again.
void setAside(const QString& path, LocalFile::Refusal refusal, std::chrono::system_clock::time_point now)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    const QString stamp = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const std::string what =
        "[Analytics] The queue file " + path.toStdString() + " " + std::string(refusalText(refusal));
    // Only a name already taken leads to another try: the plain stamp first, then the stamp with
    // -2 up to -9. Any other error ends the loop.
    for (int attempt = 1; attempt <= 9; ++attempt) {
        QString aside = path + QStringLiteral(".unreadable-") + stamp;
        if (attempt > 1)
            aside += u'-' + QString::number(attempt);
        const std::optional<SystemError> failed =
            FileSystem::standard().move(QFile::encodeName(path).toStdString(), QFile::encodeName(aside).toStdString());
        if (!failed) {
            SystemLog::write(what + "; it was set aside as " + aside.toStdString() + " and the queue starts empty.");
            return;
        }
        if (failed->code != EEXIST)
            break;
    }
    SystemLog::write(what + ", and it could not be moved aside; the queue starts empty and replaces it at the next "
                            "event.");
}

} // namespace

Worker::Worker(Settings settings, Defaults& defaults, QObject* parent)
    : QObject(parent), mSettings(std::move(settings)), mDefaults(defaults)
{
}

QString Worker::queuePath(const QString& storePath, const std::optional<QString>& logPath)
{
    if (logPath)
        return *logPath + QStringLiteral(".pending.json");
    return QFileInfo(storePath).absoluteDir().filePath(QStringLiteral("AnalyticsQueue.json"));
}

Worker::~Worker()
{
    cancelRetry();
    // The send's callback holds this, so it must not run once the worker is gone. Unlike wipe,
    // this does not run the waiting done callbacks.
    if (mSending && mSending->cancel)
        mSending->cancel();
}

bool Worker::isActive() const
{
    return mSettings.logPath || mSettings.token;
}

bool Worker::shareUsage() const
{
    return mDefaults.shareUsageData().value_or(true);
}

// Reads the file on first use. An mQueue without a value means "not read yet", while an empty
// vector means "read, nothing waiting", so the file is not loaded twice.
const std::vector<Entry>& Worker::queue()
{
    if (!mQueue) {
        std::vector<Entry> loaded;
        const LocalFile::Read read =
            LocalFile::readRegular(mSettings.queuePath, queueFileLimit, LocalFile::Links::refuse);
        if (read.bytes)
            loaded = readQueueFile(std::string_view(read.bytes->constData(), std::size_t(read.bytes->size())))
                         .value_or(std::vector<Entry>{});
        else if (read.refusal != LocalFile::Refusal::missing)
            setAside(mSettings.queuePath, read.refusal, mSettings.now());
        // Entries are oldest first, so the front goes: of 503 loaded, the first 3 are dropped.
        if (loaded.size() > queueLimit)
            loaded.erase(loaded.begin(), loaded.end() - std::ptrdiff_t(queueLimit));
        mQueue = std::move(loaded);
    }
    return *mQueue;
}

// A missing or unparsable id is replaced by a random one, stored at once so that the next call
// returns the same.
Uuid Worker::installID()
{
    if (const std::optional<std::string> stored = mDefaults.installID())
        if (const std::optional<Uuid> id = Uuid::parse(*stored))
            return *id;
    const Uuid id = Uuid::random();
    mDefaults.setInstallID(id.uuidString());
    return id;
}

void Worker::record(const AnalyticsEvent& event)
{
    if (!isActive())
        return;
    if (!shareUsage()) {
        wipe();
        return;
    }
    // Called for its loading: mQueue is dereferenced on the next line.
    queue();
    mQueue->push_back(Entry{Uuid::random(), event, installID(), timestamp(mSettings.now()), mSettings.appVersion,
                            mSettings.osVersion, mSettings.edition, mDefaults.isInternal()});
    if (mQueue->size() > queueLimit)
        mQueue->erase(mQueue->begin(), mQueue->end() - std::ptrdiff_t(queueLimit));
    saveQueue();
    scheduleRetry();
}

void Worker::recordAndFlushIfLogging(const AnalyticsEvent& event)
{
    record(event);
    if (mSettings.logPath)
        flush(flushTimeout);
}

void Worker::finishFirstLaunch(AnalyticsEvent::HeardFrom answer)
{
    record(AnalyticsEvent{AnalyticsEvent::Case::firstRun, answer, {}, {}, {}});
    // Must come before the flush, which sends nothing while the sheet is still pending.
    mDefaults.setFirstLaunchSheetPending(false);
    flush(flushTimeout);
}

void Worker::setSharesUsageData(bool share)
{
    mDefaults.setShareUsageData(share);
    if (share)
        scheduleRetry();
    else
        wipe();
}

void Worker::saveQueue()
{
    // An empty queue is represented by no file at all.
    if (queue().empty()) {
        QFile::remove(mSettings.queuePath);
        return;
    }
    QDir().mkpath(QFileInfo(mSettings.queuePath).absolutePath());
    LocalFile::replacePrivately(mSettings.queuePath, queueFile(*mQueue));
}

void Worker::cancelRetry()
{
    // The member is emptied before the function runs, so the retry no longer counts as waiting
    // during the call.
    if (mCancelRetry)
        std::exchange(mCancelRetry, {})();
}

void Worker::wipe()
{
    cancelRetry();
    if (mSending) {
        // A cancelled send never answers: its pass ends here, and nothing of it is kept.
        Send send = std::move(*mSending);
        // Cleared before the callbacks run, so one that calls back into the worker finds no send
        // under way.
        mSending.reset();
        if (send.cancel)
            send.cancel();
        for (const std::function<void()>& done : send.done)
            if (done)
                done();
    }
    // An empty vector rather than no value, so the next use does not go back to the file.
    mQueue = std::vector<Entry>{};
    QFile::remove(mSettings.queuePath);
}

void Worker::scheduleRetry()
{
    // No timer is needed in log mode, while one is waiting, or during a send, since sent arms it
    // again afterwards. The queue is tested last, so its file is not loaded when an earlier
    // condition already decides.
    if (mSettings.logPath || mCancelRetry || mSending || !mSettings.token || !mSettings.transport || queue().empty())
        return;
    mCancelRetry = mSettings.startTimer(mSettings.retryInterval, [this] {
        // The timer has fired, so its stop function is spent; left in place, it would make
        // scheduleRetry believe a retry is still waiting.
        mCancelRetry = {};
        flush(flushTimeout);
    });
}

void Worker::writeLog()
{
    if (queue().empty())
        return;
    for (const Entry& entry : *mQueue)
        appendLine(*mSettings.logPath, logLine(entry));
    mQueue->clear();
    saveQueue();
}

void Worker::flush(std::chrono::milliseconds timeout, std::function<void()> done)
{
    const auto finish = [&done] {
        if (done)
            done();
    };
    if (!shareUsage()) {
        wipe();
        return finish();
    }
    // Events stay queued until the first-launch answer is in; the caller is told at once that the
    // pass is over.
    if (mDefaults.isFirstLaunchSheetPending())
        return finish();
    if (mSettings.logPath) {
        writeLog();
        return finish();
    }
    if (mSending) {
        // A pass is already under way; this one ends with it.
        mSending->done.push_back(std::move(done));
        return;
    }
    if (!mSettings.token || !mSettings.transport || queue().empty())
        return finish();
    cancelRetry();
    std::vector<Uuid> ids;
    // Entries may be added, or dropped at the limit, while the send is in flight, so the reply
    // removes by id and not by position. With 3 sent and 1 recorded meanwhile, that 1 remains.
    for (const Entry& entry : *mQueue)
        ids.push_back(entry.id);
    const std::string body = batch(*mSettings.token, *mQueue);
    const std::uint64_t number = ++mSends;
    // In place before send is called, so the reply can be matched by number; cancel is filled in
    // when send returns.
    mSending = Send{number, {}, {std::move(done)}};
    mSending->cancel =
        mSettings.transport->send(QByteArray::fromStdString(body), timeout,
                                  [this, number, ids](const SendResult& result) { sent(number, ids, result); });
}

void Worker::sent(std::uint64_t number, const std::vector<Uuid>& ids, const SendResult& result)
{
    // A reply whose pass was wiped or replaced by a later one must not touch the present queue.
    if (!mSending || mSending->number != number)
        return;
    std::vector<std::function<void()>> done = std::move(mSending->done);
    // Reset before scheduleRetry, which arms nothing while a send is recorded.
    mSending.reset();
    if (!shareUsage())
        wipe();
    else {
        // A 4xx counts as settled, because the same batch would be refused again: 200 and 400 both
        // remove the entries. 408, 429, 3xx, 5xx and a failed transfer keep them for the retry.
        const bool taken =
            result.isAnswered() &&
            ((result.status >= 200 && result.status <= 299) ||
             (result.status >= 400 && result.status <= 499 && result.status != 408 && result.status != 429));
        if (taken) {
            queue();
            std::erase_if(*mQueue, [&ids](const Entry& entry) {
                return std::find(ids.begin(), ids.end(), entry.id) != ids.end();
            });
            saveQueue();
        }
        scheduleRetry();
    }
    for (const std::function<void()>& callback : done)
        if (callback)
            callback();
}

} // namespace corvane::Analytics
