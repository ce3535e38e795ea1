#pragma once

#include "CorvaneCore/base/Xoshiro256.h"

#include <cassert>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <type_traits>

namespace corvane {

namespace detail {
__extension__ using UInt128 = unsigned __int128;
} // namespace detail

// Anything that yields uniformly distributed 64-bit values one at a time.
template<typename G>
concept RandomGenerator = requires(G& g)
{
    {
        g.next()
        } -> std::same_as<std::uint64_t>;
};

static_assert(RandomGenerator<Xoshiro256>);

// The three draws the equity engines take all their randomness through, over a
// borrowed generator of any type. The generator must outlive the source. The system's own
// generator is called directly, so its steps inline into the engines' loops.
class RandomSource {
public:
    template<RandomGenerator G>
    explicit RandomSource(G& generator)
        : mGenerator(&generator), mNext([](void* g) { return static_cast<G*>(g)->next(); })
    {
        if constexpr (std::is_same_v<G, Xoshiro256>)
            mXoshiro = &generator;
    }

    std::uint64_t next() { return mXoshiro ? mXoshiro->next() : mNext(mGenerator); }

    // Runs body(source) with a source that draws the same values as this one. Over the system's
    // own generator it steps a local copy, which the compiler keeps in registers rather than
    // storing every step, and hands the state back at the end.
    template<typename Body>
    __attribute__((always_inline)) void withLocalState(Body&& body)
    {
        if (!mXoshiro) {
            body(*this);
            return;
        }
        Xoshiro256 local = *mXoshiro;
        RandomSource source(local);
        body(source);
        *mXoshiro = local;
    }

    // Uniform in [0, t) for a finite t > 0.
    double uniformReal(double t)
    {
        for (;;) {
            const double r = double(next() & ((std::uint64_t{1} << 53) - 1)) * 0x1p-53 * t;
            if (r != t)
                return r;
        }
    }

    // Uniform in [0, n) for n >= 1, by Lemire's multiply-and-reject.
    std::uint64_t uniformIndex(std::uint64_t n)
    {
        std::uint64_t low;
        return uniformIndex(n, low);
    }

    // The same index, and the low word of the product it was accepted with. Given the index, the
    // low word is uniform over its (2^64 - 1) / n or so values, n apart: a second choice among
    // fewer than that many, made by comparing it, is exact to n / 2^64 with no second draw.
    std::uint64_t uniformIndex(std::uint64_t n, std::uint64_t& low)
    {
        detail::UInt128 product = detail::UInt128(next()) * n;
        if (std::uint64_t(product) < n) {
            const std::uint64_t threshold = (0 - n) % n;
            while (std::uint64_t(product) < threshold)
                product = detail::UInt128(next()) * n;
        }
        low = std::uint64_t(product);
        return std::uint64_t(product >> 64);
    }

    // What a weight counts for in a weighted pick: itself, or 0 when it is negative or not
    // finite, so a bad weight can neither loop the draw nor be preferred.
    static constexpr double drawWeight(double w)
    {
        return (w > 0 && w <= std::numeric_limits<double>::max()) ? w : 0.0;
    }

    // An index picked in proportion to its draw weight (see drawWeight; the caller maps the
    // weights once), given the weights' total; nothing when the total is not a finite positive
    // number or there are no weights.
    std::optional<std::size_t> weightedPick(std::span<const double> drawWeights, double total)
    {
        if (drawWeights.empty() || !(total > 0) || !std::isfinite(total))
            return std::nullopt;
        return weightedPickBySubtraction(drawWeights, uniformReal(total));
    }

private:
    // The weighted pick's own rule, for a drawn r in [0, total).
    static std::size_t weightedPickBySubtraction(std::span<const double> drawWeights, double r)
    {
        for (std::size_t i = 0; i < drawWeights.size(); ++i) {
            assert(drawWeights[i] == drawWeight(drawWeights[i]));
            r -= drawWeights[i];
            if (r <= 0)
                return i;
        }
        return drawWeights.size() - 1;
    }

    void* mGenerator;
    std::uint64_t (*mNext)(void*);
    Xoshiro256* mXoshiro = nullptr;
};

} // namespace corvane
