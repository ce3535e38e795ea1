#pragma once

#include "CorvaneCore/cards/Card.h"

#include <bit>
#include <cassert>
#include <cstdint>
#include <span>

#if defined(__BMI2__) && !defined(__znver1__) && !defined(__znver2__)
// GCC's <immintrin.h> parses every vector extension's header in every file that includes this
// one; its <x86gprintrin.h> holds only the scalar ones, _pdep_u64 among them. Clang's does not.
#if defined(__clang__)
#include <immintrin.h>
#else
#include <x86gprintrin.h>
#endif
#define CORVANE_FAST_PDEP 1
#endif

namespace corvane {

// A set of cards as a 52-bit mask over Card::index().
using CardMask = std::uint64_t;

constexpr CardMask FULL_DECK = (CardMask{1} << CARD_NB) - 1;

constexpr int popCount(CardMask m)
{
    return std::popcount(m);
}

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

namespace detail {

// cardsAtPositions without pdep, which older processors decode into a long microcode loop:
// each marked card is found by halving the set on its low half's count.
constexpr CardMask cardsAtPositionsBySearch(CardMask set, std::uint64_t positions)
{
    CardMask cards = 0;
    for (; positions; positions &= positions - 1) {
        int n = std::countr_zero(positions);
        CardMask rest = set;
        int base = 0;
        for (int width : {32, 16, 8, 4, 2, 1}) {
            const CardMask low = rest & ((CardMask{1} << width) - 1);
            const int below = popCount(low);
            if (n >= below) {
                n -= below;
                rest >>= width;
                base += width;
            } else {
                rest = low;
            }
        }
        if (rest & 1)
            cards |= CardMask{1} << base;
    }
    return cards;
}

} // namespace detail

// How cardsAtPositions finds its cards: the processor's pdep, or the search, for processors
// without pdep or that run it as a microcode loop.
enum class DepositMethod { instruction, search };

// The method for the processor the program runs on: fixed when the build's target has a fast
// pdep, else found from the processor once.
#ifdef CORVANE_FAST_PDEP
constexpr DepositMethod depositMethod()
{
    return DepositMethod::instruction;
}
#else
[[gnu::const]] DepositMethod depositMethod() noexcept;
#endif

// The cards of a set at the positions marked in a mask: bit i marks the set's i-th card in index
// order. Bits at or beyond the set's size are ignored. The instruction method needs a processor
// that depositMethod() gives it for; a hot loop picks its method once, outside the loop.
template<DepositMethod Method>
inline CardMask cardsAtPositionsBy(CardMask set, std::uint64_t positions)
{
    if constexpr (Method == DepositMethod::search) {
        return detail::cardsAtPositionsBySearch(set, positions);
    } else {
#if defined(CORVANE_FAST_PDEP)
        return _pdep_u64(positions, set);
#elif defined(__x86_64__)
        // Assembled whatever the build's target; only run where depositMethod() found pdep.
        CardMask cards;
        asm("pdepq %[set], %[positions], %[cards]" : [cards] "=r"(cards) : [positions] "r"(positions), [set] "r"(set));
        return cards;
#else
        return detail::cardsAtPositionsBySearch(set, positions);
#endif
    }
}

inline CardMask cardsAtPositions(CardMask set, std::uint64_t positions)
{
    return depositMethod() == DepositMethod::instruction
               ? cardsAtPositionsBy<DepositMethod::instruction>(set, positions)
               : cardsAtPositionsBy<DepositMethod::search>(set, positions);
}

} // namespace corvane
