/*
 * Joins three card masks into one, so a card in several counts once.
 */
#include "Corvane/analysis/SpotCards.h"

#include "Corvane/analysis/BoardSlots.h"

namespace corvane {

CardMask usedCards(const BoardSlots& board, const SpotCards& spot)
{
    return board.knownCards() | spot.exactEquityCardMask() | spot.deadCardMask();
}

} // namespace corvane
