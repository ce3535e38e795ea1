/*
 * Builds played-hand content at once on attach and afterwards through queued reads. Both change
 * signals lead to queueRead, which lets one read wait at a time. The two connections double as
 * life signs: build follows the stored session and store pointers only while both are connected.
 */
#include "Corvane/hands/SpotPlayedHand.h"

#include "Corvane/hands/PlayedHandSession.h"
#include "Corvane/hands/PlayedHandStore.h"

#include <QMetaObject>

namespace corvane {

SpotPlayedHand::SpotPlayedHand(QObject* parent) : QObject(parent) {}

std::optional<HandBlockContent> SpotPlayedHand::attach(PlayedHandSession& session, PlayedHandStore& store)
{
    if (isBoundTo(session, store) && mSpotID == session.spotID())
        return mHeld;
    if (!isBoundTo(session, store))
        bind(session, store);
    mHeld = build();
    return mHeld;
}

bool SpotPlayedHand::isBoundTo(const PlayedHandSession& session, const PlayedHandStore& store) const
{
    // Matching addresses are not enough, since a new object may sit where a gone one was; the lost
    // connection tells them apart.
    return mSession == &session && mStore == &store && mBoardWatch.isConnected() && mStoreWatch.isConnected();
}

void SpotPlayedHand::bind(PlayedHandSession& session, PlayedHandStore& store)
{
    mSession = &session;
    mStore = &store;
    mStoreWatch = store.changed().connect([this] { queueRead(); });
    mBoardWatch = session.boardSlotsChanged().connect([this] { queueRead(); });
}

std::optional<HandBlockContent> SpotPlayedHand::build()
{
    if (!mBoardWatch.isConnected() || !mStoreWatch.isConnected())
        return std::nullopt;
    // Noted even when none, so attach builds again once the spot's first write gives it an id.
    mSpotID = mSession->spotID();
    if (!mSpotID)
        return std::nullopt;
    const auto spot = mStore->spotModel(*mSpotID);
    if (!spot)
        return std::nullopt;
    return HandBlockContent::make(*spot, *mStore);
}

void SpotPlayedHand::queueRead()
{
    if (mReadIsDue)
        return;
    mReadIsDue = true;
    // Dropped with the reader, which is the queued call's context.
    QMetaObject::invokeMethod(this, &SpotPlayedHand::read, Qt::QueuedConnection);
}

void SpotPlayedHand::read()
{
    // Cleared before the build, so a change announced from here on queues another read.
    mReadIsDue = false;
    auto content = build();
    if (content == mHeld)
        return;
    emit aboutToChange();
    mHeld = std::move(content);
}

} // namespace corvane
