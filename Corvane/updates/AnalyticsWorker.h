#pragma once

#include "Corvane/updates/AnalyticsEntry.h"
#include "Corvane/updates/AnalyticsTransport.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvane::Analytics {

// The preferences the client reads and writes. The live one may be read from the worker's
// thread while the program changes the same keys on the GUI thread.
class Defaults {
public:
    virtual ~Defaults() = default;

    // The user's consent: no value counts as yes.
    virtual std::optional<bool> shareUsageData() const = 0;
    virtual void setShareUsageData(bool share) = 0;
    virtual std::optional<std::string> installID() const = 0;
    virtual void setInstallID(const std::string& id) = 0;
    // Set only from outside the program; no value counts as no.
    virtual bool isInternal() const = 0;
    virtual bool isFirstLaunchSheetPending() const = 0;
    virtual void setFirstLaunchSheetPending(bool pending) = 0;
};

// The usage-analytics client: a bounded queue kept in a file, sent in batches while the user
// allows it and retried later after a failure, or written line by line to a log file instead.
// Every call runs on the thread it lives on, one after another; a send leaves that thread free,
// so calls made meanwhile are answered at once.
class Worker : public QObject {
    Q_OBJECT

public:
    static constexpr std::size_t queueLimit = 500;
    // The most a queue file may hold: room for a full queue of the longest entries the
    // program records. A larger file, or anything at the path that is not a regular file, is
    // set aside unread, and so is one that cannot be read.
    static constexpr qint64 queueFileLimit = qint64(queueLimit) * 2048;

    // Starts a one-shot timer on the worker's thread; the result stops it.
    using StartTimer = std::function<std::function<void()>(std::chrono::milliseconds, std::function<void()>)>;

    struct Settings {
        QString queuePath;
        std::optional<QString> logPath;
        std::optional<std::string> token;
        std::shared_ptr<AnalyticsTransport> transport;
        std::string appVersion;
        std::string osVersion;
        std::string edition;
        std::chrono::milliseconds retryInterval{std::chrono::seconds(900)};
        std::function<std::chrono::system_clock::time_point()> now;
        StartTimer startTimer;
    };

    Worker(Settings settings, Defaults& defaults, QObject* parent = nullptr);

    // "AnalyticsQueue.json" beside the library; in log mode the log's own name followed by
    // ".pending.json".
    static QString queuePath(const QString& storePath, const std::optional<QString>& logPath);
    ~Worker() override;

    // A log file, or a token, is configured.
    bool isActive() const;
    bool shareUsage() const;

    void record(const AnalyticsEvent& event);
    // In log mode the event reaches the log at once.
    void recordAndFlushIfLogging(const AnalyticsEvent& event);
    // Records the first-launch answer, ends the wait for it, and sends what is queued.
    void finishFirstLaunch(AnalyticsEvent::HeardFrom answer);
    void setSharesUsageData(bool share);

    // Sends, or logs, the queue; done runs once the pass is over (at once when nothing is sent).
    void flush(std::chrono::milliseconds timeout, std::function<void()> done = {});

    Uuid installID();
    void wipe();
    void scheduleRetry();

    const std::vector<Entry>& queue();
    bool isSending() const { return mSending.has_value(); }
    bool isRetryWaiting() const { return bool(mCancelRetry); }

private:
    struct Send {
        std::uint64_t number = 0;
        AnalyticsTransport::Cancel cancel;
        std::vector<std::function<void()>> done;
    };

    void saveQueue();
    void writeLog();
    void sent(std::uint64_t number, const std::vector<Uuid>& ids, const SendResult& result);
    void cancelRetry();

    Settings mSettings;
    Defaults& mDefaults;
    std::optional<std::vector<Entry>> mQueue;
    std::optional<Send> mSending;
    std::uint64_t mSends = 0;
    std::function<void()> mCancelRetry;
};

} // namespace corvane::Analytics
