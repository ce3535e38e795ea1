#pragma once

#include "Corvane/app/DelegateServices.h"
#include "Corvane/updates/AnalyticsRecorder.h"
#include "Corvane/updates/AnalyticsWorker.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class QProcessEnvironment;
class QString;
class QThread;

namespace corvane {

class Preferences;

namespace Analytics {
class PreferencesDefaults;
}

// The running program's analytics: the worker on a thread of its own, reached from the GUI
// thread through queued calls that keep their order.
class LiveAnalytics final : public AnalyticsClient, public std::enable_shared_from_this<LiveAnalytics> {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    // The local time zone's offset from UTC at an instant.
    using UtcOffset = std::function<std::chrono::seconds(std::chrono::system_clock::time_point)>;

    // settings.startTimer is filled in here, on the worker's thread. Made on the GUI thread,
    // which owns defaults.
    LiveAnalytics(Analytics::Worker::Settings settings, Preferences& defaults, Clock now, UtcOffset utcOffset);
    // May run on any thread. Waits at most a quarter of a second for the worker to end, so a
    // worker held up in the system never holds up the end of the program.
    ~LiveAnalytics() override;

    // The program's client: the build's token, edition and analytics service, the log file of
    // CORVANE_ANALYTICS_LOG, the queue beside the library at storePath. Active with a log file,
    // or with a token and a service to send to.
    static std::shared_ptr<LiveAnalytics> make(Preferences& defaults, const QString& storePath,
                                               const QProcessEnvironment& environment);

    // The system's major and minor version as reported: "12" reads "12.0", "14.5.1" "14.5".
    static std::string osVersion(const QString& productVersion);

    bool isActive() const override { return mActive; }
    void recordAppOpenIfNewDay() override;
    void flushAfterLastRecording(std::chrono::milliseconds timeout) override;

    // Does nothing when analytics is not active; a copy that outlives the client records nothing.
    AnalyticsRecorder recorder();
    void setSharesUsageData(bool share) override;

private:
    void post(std::function<void(Analytics::Worker&)> work);

    Preferences& mPreferences;
    Clock mNow;
    UtcOffset mUtcOffset;
    bool mActive = false;
    std::unique_ptr<Analytics::PreferencesDefaults> mDefaults;
    QThread* mThread = nullptr;
    Analytics::Worker* mWorker = nullptr;
};

// Records the app-opened event on the first launch or activation of each local calendar day.
// The day is kept as its midnight in UTC, also while analytics is off, so a day never counts twice.
struct AppOpenAnalytics {
    Preferences& defaults;
    std::chrono::system_clock::time_point now;
    // The local time zone's offset from UTC at now.
    std::chrono::seconds utcOffset;
    AnalyticsRecorder analytics;

    void recordIfNewDay() const;
};

} // namespace corvane
