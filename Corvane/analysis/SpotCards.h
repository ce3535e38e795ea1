#pragma once

#include "CorvaneCore/cards/CardMask.h"

namespace corvane {

class BoardSlots;

// The cards of the open spot that the board and its card pickers must keep clear of, besides
// the board's own. The open spot provides them; tests use a fake.
class SpotCards {
public:
    virtual ~SpotCards() = default;

    // The cards the spot's dead-card texts name.
    virtual CardMask deadCardMask() const = 0;
    // The cards of the Equity hands that are given exactly, Hero's and the villains'.
    virtual CardMask exactEquityCardMask() const = 0;
};

// The cards the spot uses, which a picker offers as taken: the board's known cards (also one
// behind an empty slot), the exact Equity cards and the dead cards.
CardMask usedCards(const BoardSlots& board, const SpotCards& spot);

} // namespace corvane
