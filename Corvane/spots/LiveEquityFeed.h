#pragma once

#include <QObject>
#include <QPointer>

namespace corvane {

class SpotSession;

// Gives the spot's live equity fresh inputs after edits: however many edits one event-loop
// turn holds, the next turn sends one request with their combined effect. A feed that is gone
// before its turn sends nothing. GUI thread only.
class LiveEquityFeed final : public QObject {
public:
    explicit LiveEquityFeed(SpotSession& session, QObject* parent = nullptr);

    // Schedules the request unless one is pending.
    void start();
    bool isPending() const { return mPending; }

private:
    QPointer<SpotSession> mSession;
    bool mPending = false;
};

} // namespace corvane
