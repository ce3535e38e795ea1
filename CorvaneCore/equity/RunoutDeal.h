#pragma once

#include "CorvaneCore/base/RandomSource.h"
#include "CorvaneCore/cards/CardMask.h"

#include <cassert>
#include <cstdint>

namespace corvane {

// A sampled runout's cards: K different positions of the available list, n <= 64 long, as a mask.
// One uniform index over the n (n - 1) ... (n - K + 1) ordered deals (RandomSource::uniformIndex,
// the same values taken) read as digits, the first of base n: each digit picks among the positions
// not taken before it, so every set of K positions is equally likely and no draw is repeated.
//
// The digits come from one generator value x with no division: the high word of x * n is the
// first digit and its low word goes on to the next base, so after K steps the digits spell the
// high word of x times the number of deals and the low word is that product's, for the index's
// rejection test. That low word is x times the number of deals, modulo 2^64, so a deal is drawn
// in two stages: drawDeal takes the generator's values until one passes the test, with one
// multiplication each, and dealCards reads its digits later, where the cards are wanted.
//
// With a lead, the index runs over `lead` times as many deals and its first digit, of base lead,
// is the leading pick: one draw picks one of lead items and the deal after it, each uniform.

// The product of the lead and the number of ordered deals of K of n.
template<int K>
constexpr std::uint64_t dealCount(std::uint64_t n, std::uint64_t lead)
{
    static_assert(K >= 0 && K <= 5, "the number of ordered deals must fit in 64 bits");
    assert(n <= 64 && std::uint64_t(K) <= n && lead >= 1);
    std::uint64_t deals = lead;
    for (int i = 0; i < K; ++i) {
        [[maybe_unused]] const bool overflows = __builtin_mul_overflow(deals, n - std::uint64_t(i), &deals);
        assert(!overflows && "the leading base times the deals must fit in 64 bits");
    }
    return deals;
}

// The generator value of a deal over `deals` (dealCount) index values.
__attribute__((always_inline)) inline std::uint64_t drawDeal(RandomSource& random, std::uint64_t deals)
{
    for (;;) {
        const std::uint64_t x = random.next();
        const std::uint64_t low = x * deals;
        if (low >= deals || low >= (0 - deals) % deals) [[likely]]
            return x;
    }
}

// The leading pick of a drawn value x, among lead items; x goes on to the value its deal is read
// from.
inline std::uint64_t leadingPick(std::uint64_t& x, std::uint64_t lead)
{
    const detail::UInt128 product = detail::UInt128(x) * lead;
    x = std::uint64_t(product);
    return std::uint64_t(product >> 64);
}

// The cards of the set, n of them, at the positions that the value x deals, each passed to
// visit(card mask) as it is dealt; gives them all as one mask, what the set lost.
template<int K, DepositMethod Method, typename Visit>
__attribute__((always_inline)) inline CardMask dealCards(std::uint64_t x, std::uint64_t n, CardMask set, Visit&& visit)
{
    assert(popCount(set) == int(n));
    const CardMask all = set;
    for (int i = 0; i < K; ++i) {
        const detail::UInt128 product = detail::UInt128(x) * (n - std::uint64_t(i));
        const CardMask card = cardsAtPositionsBy<Method>(set, CardMask{1} << std::uint64_t(product >> 64));
        visit(card);
        set &= ~card;
        x = std::uint64_t(product);
    }
    return all & ~set;
}

// The positions of a runout's deal in the available list, drawn at once.
template<int K, DepositMethod Method>
__attribute__((always_inline)) inline CardMask dealRunout(RandomSource& random, std::uint64_t n)
{
    if constexpr (K == 0)
        return 0;
    return dealCards<K, Method>(drawDeal(random, dealCount<K>(n, 1)), n,
                                n == 64 ? ~CardMask{0} : (CardMask{1} << n) - 1, [](CardMask) {});
}

// The same for a number of cards known only at run time.
template<DepositMethod Method>
inline CardMask dealRunout(RandomSource& random, int k, std::uint64_t n)
{
    switch (k) {
    case 5: return dealRunout<5, Method>(random, n);
    case 4: return dealRunout<4, Method>(random, n);
    case 3: return dealRunout<3, Method>(random, n);
    case 2: return dealRunout<2, Method>(random, n);
    case 1: return dealRunout<1, Method>(random, n);
    default: return 0;
    }
}

// The same with the deposit method the processor has.
inline CardMask dealRunout(RandomSource& random, int k, std::uint64_t n)
{
    return depositMethod() == DepositMethod::instruction ? dealRunout<DepositMethod::instruction>(random, k, n)
                                                         : dealRunout<DepositMethod::search>(random, k, n);
}

} // namespace corvane
