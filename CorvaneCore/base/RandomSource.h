#pragma once

#include <cassert>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

namespace corvane {

namespace detail {
__extension__ using UInt128 = unsigned __int128;
} // namespace detail

// Anything that yields uniformly distributed 64-bit values one at a time.
template<typename G>
concept RandomGenerator = requires(G& g) {
    { g.next() } -> std::same_as<std::uint64_t>;
};

// The three draws the equity engines take all their randomness through, over a
// borrowed generator of any type. The generator must outlive the source.
class RandomSource {
public:
    template<RandomGenerator G>
    explicit RandomSource(G& generator)
        : mGenerator(&generator), mNext([](void* g) { return static_cast<G*>(g)->next(); })
    {
    }

    std::uint64_t next() { return mNext(mGenerator); }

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
        detail::UInt128 product = detail::UInt128(next()) * n;
        if (std::uint64_t(product) < n) {
            const std::uint64_t threshold = (0 - n) % n;
            while (std::uint64_t(product) < threshold)
                product = detail::UInt128(next()) * n;
        }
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
        double r = uniformReal(total);
        for (std::size_t i = 0; i < drawWeights.size(); ++i) {
            assert(drawWeights[i] == drawWeight(drawWeights[i]));
            r -= drawWeights[i];
            if (r <= 0)
                return i;
        }
        return drawWeights.size() - 1;
    }

private:
    void* mGenerator;
    std::uint64_t (*mNext)(void*);
};

} // namespace corvane
