#pragma once

#include "CorvaneCore/CardMask.h"
#include "CorvaneCore/HandEvaluator.h"

namespace corvane {

// Cards gathered for one showdown, valued as a packed HandValue.
struct EquityHand {
    CardMask cards = 0;

    EquityHand operator+(Card c) const { return {cards | c.mask()}; }
    EquityHand operator+(EquityHand h) const { return {cards | h.cards}; }

    HandValue value() const
    {
        std::uint64_t countWord = 0, suitWord = 0;
        for (CardMask m = cards; m;)
            HandEvaluator::addCard(countWord, suitWord, popLowest(m));
        return pack(HandEvaluator::evaluateMasks(countWord, suitWord));
    }
};

} // namespace corvane
