#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>

namespace corvane {

class SpotSession;
class SpotStore;

// Writes an open spot to the library once editing pauses: every edit marks the spot unwritten
// and restarts a 500 ms wait, after which the spot is written through the store. Nothing
// happens for an inactive tab or while the developer rigs hold saves; an edit while the
// session is restored is marked unwritten but not saved. A wait already running finishes even when this object goes
// first. GUI thread only.
class WorkingSave {
public:
    // Starts a wait and calls resume on the GUI thread when it is over; the function it
    // returns cancels the wait, so resume never runs.
    using Wait = std::function<std::function<void()>(std::function<void()> resume)>;

    static constexpr std::chrono::milliseconds delay{500};

    // A single-shot timer of the interval and type.
    static std::function<void()> timerWait(std::chrono::milliseconds interval, Qt::TimerType type,
                                           std::function<void()> resume);

    // Without a wait the 500 ms timer is used.
    explicit WorkingSave(SpotSession& session, Wait wait = {});
    ~WorkingSave();

    WorkingSave(const WorkingSave&) = delete;
    WorkingSave& operator=(const WorkingSave&) = delete;

    // After an edit of the spot: marks it unwritten and (re)starts the wait that writes it
    // through the store and then runs afterWrite. False when no wait started: nothing changes
    // for an inactive tab or held saves; a restoring session is only marked unwritten.
    bool noteEdit(bool active, SpotStore* store, std::function<void()> afterWrite);
    // Drops the waiting write, if any; the spot stays marked unwritten.
    void cancel();

private:
    QPointer<SpotSession> mSession;
    Wait mWait;
    // Cancels the running wait; kept after it ran, when cancelling does nothing.
    std::function<void()> mCancel;
};

} // namespace corvane
