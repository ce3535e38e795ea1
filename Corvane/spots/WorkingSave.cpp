#include "Corvane/spots/WorkingSave.h"

#include "Corvane/spots/RigsHoldWrites.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"

#include <QCoreApplication>
#include <QTimer>

#include <utility>

namespace corvane {

std::function<void()> WorkingSave::timerWait(std::chrono::milliseconds interval, Qt::TimerType type,
                                             std::function<void()> resume)
{
    // The application owns it, so a wait the quit leaves running, or cancels too late for its
    // deleteLater, goes with the application.
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setSingleShot(true);
    timer->setTimerType(type);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, resume = std::move(resume)] {
        timer->deleteLater();
        resume();
    });
    timer->start(interval);
    return [timer = QPointer<QTimer>(timer)] {
        if (!timer)
            return;
        timer->stop();
        timer->deleteLater();
    };
}

WorkingSave::WorkingSave(SpotSession& session, Wait wait) : mSession(&session), mWait(std::move(wait))
{
    if (!mWait)
        mWait = [](std::function<void()> resume) { return timerWait(delay, Qt::CoarseTimer, std::move(resume)); };
}

WorkingSave::~WorkingSave() = default;

bool WorkingSave::noteEdit(bool active, SpotStore* store, std::function<void()> afterWrite)
{
    SpotSession* session = mSession;
    if (!active || rigsHoldWrites() || !session)
        return false;
    session->setHasUnwrittenEdit(true);
    // Restoring writes nothing now, but the edit stays unwritten, so closing or quitting writes it.
    if (session->isRestoring())
        return false;
    if (mCancel)
        std::exchange(mCancel, {})();
    mCancel = mWait([session = QPointer<SpotSession>(session), store = QPointer<SpotStore>(store),
                     afterWrite = std::move(afterWrite)] {
        // Writes held since the wait began stay held.
        if (!session || !store || rigsHoldWrites())
            return;
        // A failed write is shown by the store and leaves the spot unwritten.
        store->write(*session);
        if (afterWrite)
            afterWrite();
    });
    return true;
}

void WorkingSave::cancel()
{
    if (mCancel)
        std::exchange(mCancel, {})();
}

} // namespace corvane
