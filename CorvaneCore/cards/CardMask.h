#pragma once

#include "CorvaneCore/cards/Card.h"

#include <bit>
#include <cassert>
#include <cstdint>
#include <span>

namespace corvane {

// A set of cards as a 52-bit mask over Card::index().
using CardMask = std::uint64_t;

constexpr CardMask FULL_DECK = (CardMask{1} << CARD_NB) - 1;

constexpr int popCount(CardMask m) { return std::popcount(m); }

// The set of the given cards.
constexpr CardMask maskOf(std::span<const Card> cards)
{
    CardMask m = 0;
    for (Card c : cards)
        m |= c.mask();
    return m;
}

// The lowest card of a non-empty set.
constexpr Card lowestCard(CardMask m)
{
    assert(m);
    return Card::fromIndex(std::countr_zero(m));
}

// Removes and returns the lowest card of a non-empty set.
constexpr Card popLowest(CardMask& m)
{
    const Card c = lowestCard(m);
    m &= m - 1;
    return c;
}

} // namespace corvane
