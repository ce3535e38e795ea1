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
// rejection test.
//
// With Leading, the index runs over `lead` times as many deals and its first digit, of base lead,
// goes to `leading`: one draw picks one of lead items and the deal after it, each uniform.
template<int K, DepositMethod Method, bool Leading>
__attribute__((always_inline)) inline CardMask dealRunout(RandomSource& random, std::uint64_t n, std::uint64_t lead,
                                                          std::uint64_t& leading)
{
    static_assert(K >= 0 && K <= 5, "the number of ordered deals must fit in 64 bits");
    assert(n <= 64 && std::uint64_t(K) <= n);
    assert(Leading ? lead >= 1 : lead == 1);
    if constexpr (K == 0) {
        if constexpr (Leading)
            leading = random.uniformIndex(lead);
        return 0;
    } else {
        std::uint64_t deals = Leading ? lead : 1;
        for (int i = 0; i < K; ++i) {
            [[maybe_unused]] const bool overflows = __builtin_mul_overflow(deals, n - std::uint64_t(i), &deals);
            assert(!overflows && "the leading base times the deals must fit in 64 bits");
        }
        std::uint64_t digits[K];
        for (;;) {
            std::uint64_t low = random.next();
            if constexpr (Leading) {
                const detail::UInt128 product = detail::UInt128(low) * lead;
                leading = std::uint64_t(product >> 64);
                low = std::uint64_t(product);
            }
            for (int i = 0; i < K; ++i) {
                const detail::UInt128 product = detail::UInt128(low) * (n - std::uint64_t(i));
                digits[i] = std::uint64_t(product >> 64);
                low = std::uint64_t(product);
            }
            if (low >= deals || low >= (0 - deals) % deals) [[likely]]
                break;
        }
        CardMask open = n == 64 ? ~CardMask{0} : (CardMask{1} << n) - 1;
        CardMask taken = 0;
        for (int i = 0; i < K; ++i) {
            const CardMask position = cardsAtPositionsBy<Method>(open, CardMask{1} << digits[i]);
            taken |= position;
            open &= ~position;
        }
        return taken;
    }
}

template<int K, DepositMethod Method>
__attribute__((always_inline)) inline CardMask dealRunout(RandomSource& random, std::uint64_t n)
{
    std::uint64_t none = 0;
    return dealRunout<K, Method, false>(random, n, 1, none);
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
