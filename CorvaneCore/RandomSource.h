#pragma once

#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

namespace corvane {

__extension__ using UInt128 = unsigned __int128;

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
        UInt128 product = UInt128(next()) * n;
        if (std::uint64_t(product) < n) {
            const std::uint64_t threshold = (0 - n) % n;
            while (std::uint64_t(product) < threshold)
                product = UInt128(next()) * n;
        }
        return std::uint64_t(product >> 64);
    }

    // An index picked in proportion to its weight, given the weights' total; nothing when
    // the total is not a finite positive number. Weights that are negative or not finite
    // count as 0, so a bad weight can neither loop the draw nor be preferred.
    template<typename WeightOf>
    std::optional<std::size_t> weightedPick(std::size_t count, double total, WeightOf weightOf)
    {
        if (count == 0 || !(total > 0) || !std::isfinite(total))
            return std::nullopt;
        double r = uniformReal(total);
        for (std::size_t i = 0; i < count; ++i) {
            const double w = weightOf(i);
            // Written as one comparison pair, so it stays off the subtraction chain.
            r -= (w > 0 && w <= std::numeric_limits<double>::max()) ? w : 0.0;
            if (r <= 0)
                return i;
        }
        return count - 1;
    }

    std::optional<std::size_t> weightedPick(std::span<const double> weights, double total)
    {
        return weightedPick(weights.size(), total, [&](std::size_t i) { return weights[i]; });
    }

private:
    void* mGenerator;
    std::uint64_t (*mNext)(void*);
};

} // namespace corvane
