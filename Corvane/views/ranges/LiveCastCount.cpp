/*
 * Follows one seat's range, the dead cards and the board, and after the first hand-over passes the
 * session's two texts on only when at least one has changed.
 */
#include "Corvane/views/ranges/LiveCastCount.h"

#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/spots/SpotSession.h"
#include "CorvaneCore/board/BoardAnalyzer.h"

namespace corvane {

LiveCastCount::LiveCastCount(SpotSession& session, int slot, Content content, QObject* parent)
    : QObject(parent), mSession(&session), mSlot(slot), mContent(std::move(content))
{
    if (MatrixModel* model = session.seatModel(slot))
        connect(model, &MatrixModel::composedChanged, this, [this] { update(); });
    connect(&session, &SpotSession::deadCardsChanged, this, [this] { update(); });
    mBoardWatch = session.analyzer()->boardChanged.connect([this] { update(); });
    mLive = session.liveComboCountLine(slot);
    mSummary = session.rangeSizeLine(slot);
    if (mContent)
        mContent(mLive, mSummary);
}

LiveCastCount::~LiveCastCount() = default;

void LiveCastCount::update()
{
    if (!mSession)
        return;
    QString live = mSession->liveComboCountLine(mSlot);
    QString summary = mSession->rangeSizeLine(mSlot);
    // A board change that leaves both texts as they were ends here, so the content does no
    // needless work.
    if (live == mLive && summary == mSummary)
        return;
    // Stored before the call, so liveCount and sizeSummary already agree with what the content
    // receives.
    mLive = std::move(live);
    mSummary = std::move(summary);
    if (mContent)
        mContent(mLive, mSummary);
}

} // namespace corvane
