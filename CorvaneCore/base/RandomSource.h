#pragma once

#include "CorvaneCore/base/Xoshiro256.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

namespace corvane {

namespace detail {
__extension__ using UInt128 = unsigned __int128;
} // namespace detail

// Anything that yields uniformly distributed 64-bit values one at a time.
template<typename G>
concept RandomGenerator = requires(G& g) {
    { g.next() } -> std::same_as<std::uint64_t>;
};

static_assert(RandomGenerator<Xoshiro256>);

class RunningSums;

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
        return weightedPickBySubtraction(drawWeights, uniformReal(total));
    }

    // The same pick as weightedPick over the same draw weights, in log time: a binary search
    // over their running sums (runningSums, as weightedPick's subtractions add them up) settles
    // every draw that lies clear of a boundary by more than both sums' rounding can move; the
    // few others, and every draw near the end, replay the subtractions. Equal weights need no
    // sums: pass an empty span and the common weight.
    std::optional<std::size_t> weightedPick(std::span<const double> drawWeights, std::span<const double> sums,
                                            double total, double equalWeight = 0)
    {
        const std::size_t n = drawWeights.size();
        if (n == 0 || !(total > 0) || !std::isfinite(total))
            return std::nullopt;
        assert(sums.empty() ? equalWeight > 0 : sums.size() == n);
        const double r = uniformReal(total);
        std::size_t j = 0;
        if (sums.empty())
            j = r > 0 ? std::min(n, std::size_t(std::ceil(r / equalWeight)) - 1) : 0;
        else
            j = firstNotBelow(sums, r);
        const auto sumTo = [&](std::size_t i) { return sums.empty() ? double(i + 1) * equalWeight : sums[i]; };
        return settle(drawWeights, total, r, j, sumTo);
    }

    // The same pick again, the search started from the sums' guide.
    std::optional<std::size_t> guidedWeightedPick(std::span<const double> drawWeights, const RunningSums& sums,
                                                  double total);

    // The running sums of draw weights that the log-time weightedPick searches.
    static void runningSums(std::span<const double> drawWeights, std::span<double> sums)
    {
        assert(sums.size() == drawWeights.size());
        double sum = 0;
        for (std::size_t i = 0; i < drawWeights.size(); ++i)
            sums[i] = sum += drawWeights[i];
    }

private:
    // The position of the first sum not below r (sums.size() when none is), without branches
    // to mispredict: each step keeps the half that holds it by a conditional move.
    static std::size_t firstNotBelow(std::span<const double> sums, double r)
    {
        const double* base = sums.data();
        for (std::size_t n = sums.size(); n > 1;) {
            const std::size_t half = n / 2;
            base = base[half] < r ? base + half : base;
            n -= half;
        }
        return std::size_t(base - sums.data()) + (*base < r);
    }

    // j if the running sums place r clear of both of its boundaries, else the subtractions' pick.
    template<typename SumTo>
    static std::size_t settle(std::span<const double> drawWeights, double total, double r, std::size_t j,
                              const SumTo& sumTo)
    {
        const std::size_t n = drawWeights.size();
        // Each running sum and each running difference is off by less than one rounding of the
        // largest magnitude per step.
        const double scale = std::max(total, sumTo(n - 1));
        const double margin = 4 * double(n + 2) * 0x1p-53 * scale;
        if (j < n && r < sumTo(j) - margin && (j == 0 || r > sumTo(j - 1) + margin))
            return j;
        return weightedPickBySubtraction(drawWeights, r);
    }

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

// Running sums of draw weights (RandomSource::runningSums) with a guide table for searching them
// (Chen and Asau's guide table method): [0, last sum) is cut into one bucket per sum, and the
// guide of a bucket counts the sums that fall in the buckets below it, so no sum before it can
// be the first not below a value in that bucket. A search starts there and takes a step or two.
class RunningSums {
public:
    // Recomputes the sums and the guide, keeping the storage.
    void assign(std::span<const double> drawWeights)
    {
        mSums.resize(drawWeights.size());
        RandomSource::runningSums(drawWeights, mSums);
        const std::size_t n = mSums.size();
        const double last = n ? mSums[n - 1] : 0;
        mScale = last > 0 && std::isfinite(last) ? double(n) / last : 0;
        mGuide.assign(n + 1, 0);
        for (double sum : mSums)
            if (const std::size_t b = bucketOf(sum); b < n)
                ++mGuide[b + 1];
        for (std::size_t b = 1; b <= n; ++b)
            mGuide[b] += mGuide[b - 1];
    }

    std::span<const double> sums() const { return mSums; }

    // The position of the first sum not below r >= 0 (the number of sums when none is).
    std::size_t firstNotBelow(double r) const
    {
        std::size_t i = mGuide[bucketOf(r)];
        while (i < mSums.size() && mSums[i] < r)
            ++i;
        return i;
    }

private:
    // Never falls as x rises, so sums and searched values agree on their buckets' order.
    std::size_t bucketOf(double x) const
    {
        const double b = x * mScale;
        return b < double(mSums.size()) ? std::size_t(b) : mSums.size();
    }

    std::vector<double> mSums;
    std::vector<std::uint32_t> mGuide = {0};
    double mScale = 0;
};

inline std::optional<std::size_t> RandomSource::guidedWeightedPick(std::span<const double> drawWeights,
                                                                   const RunningSums& sums, double total)
{
    const std::size_t n = drawWeights.size();
    if (n == 0 || !(total > 0) || !std::isfinite(total))
        return std::nullopt;
    assert(sums.sums().size() == n);
    const double r = uniformReal(total);
    const std::span<const double> s = sums.sums();
    return settle(drawWeights, total, r, sums.firstNotBelow(r), [&](std::size_t i) { return s[i]; });
}

} // namespace corvane
