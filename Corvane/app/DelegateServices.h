#pragma once

#include <chrono>

namespace corvane {

// What the application delegate asks of the usage-analytics client. The client is absent
// unless one is configured, and then nothing is recorded or flushed.
class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;

    // A token or a log file is configured.
    virtual bool isActive() const = 0;
    // Records the app-opened event on the first opening of the local calendar day. GUI thread.
    virtual void recordAppOpenIfNewDay() = 0;
    // Waits for the most recent recording, then sends the queue, giving up after timeout.
    // Blocks; runs on a thread of its own, never the GUI thread.
    virtual void flushAfterLastRecording(std::chrono::milliseconds timeout) = 0;
    // Stores the user's consent after the work queued before it; off also drops the queued
    // events. Returns at once. GUI thread.
    virtual void setSharesUsageData(bool share) = 0;
};

// What the delegate asks of the update checker. GUI thread.
class UpdateService {
public:
    virtual ~UpdateService() = default;

    // Notes an installed update and stores the running version.
    virtual void noteRunningVersion() = 0;
    // Starts the hourly check of the release feed.
    virtual void startSchedule() = 0;
    // Shows a waiting after-update note or toast.
    virtual void presentPendingAfterUpdate() = 0;
};

} // namespace corvane
