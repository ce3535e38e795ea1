/*
 * Answers what a range-file import or export asks of a spot by passing each call straight to the
 * session, so nothing is cached here and each answer is the spot's current state.
 */
#include "Corvane/spots/SpotSessionRangeFile.h"

#include "Corvane/spots/SpotSession.h"
#include "Corvane/updates/AnalyticsEvent.h"

namespace corvane {

SpotSessionRangeFile::SpotSessionRangeFile(SpotSession& session) : QObject(&session), mSession(session) {}

bool SpotSessionRangeFile::isClosed() const
{
    return mSession.isClosed();
}

int SpotSessionRangeFile::activeCast() const
{
    return mSession.activeCast();
}

MatrixModel& SpotSessionRangeFile::activeModel()
{
    return mSession.activeModel();
}

std::vector<std::optional<Card>> SpotSessionRangeFile::analyzerBoard() const
{
    return mSession.boardSlots().analyzerBoard();
}

CardMask SpotSessionRangeFile::boardAndExactCards() const
{
    // A bitwise union, so a card in both masks counts once. Dead cards are not part of it;
    // deadCards() gives those separately.
    return mSession.boardSlots().knownCards() | mSession.equityExactCards();
}

std::vector<std::string> SpotSessionRangeFile::deadCards() const
{
    return mSession.deadCards();
}

void SpotSessionRangeFile::setDeadCards(std::vector<std::string> cards)
{
    // The session normalises the list, so reading it back can give fewer cards than were passed
    // in.
    mSession.setDeadCards(std::move(cards));
}

UndoManager* SpotSessionRangeFile::undoManager()
{
    return &mSession.undoManager();
}

void SpotSessionRangeFile::recordRangeImported()
{
    // The recorder may be empty, and then the import goes uncounted.
    if (const AnalyticsRecorder& analytics = mSession.analytics(); analytics.record)
        analytics.record(AnalyticsEvent{AnalyticsEvent::Case::rangeImported, {}, {}, {}, {}});
}

} // namespace corvane
