#include "Corvane/spots/LiveEquityFeed.h"

#include "Corvane/spots/SpotSession.h"

#include <QMetaObject>

namespace corvane {

LiveEquityFeed::LiveEquityFeed(SpotSession& session, QObject* parent) : QObject(parent), mSession(&session) {}

void LiveEquityFeed::start()
{
    if (mPending)
        return;
    mPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            mPending = false;
            // The inputs of this moment: every edit since the request was made.
            if (SpotSession* session = mSession)
                session->liveEquity().request(session->equityInputs());
        },
        Qt::QueuedConnection);
}

} // namespace corvane
