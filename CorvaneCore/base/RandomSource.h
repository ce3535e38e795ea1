#pragma once

#include "CorvaneCore/base/Xoshiro256.h"

#include <algorithm>
#include <bit>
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
concept RandomGenerator = requires(G& g)
{
    {
        g.next()
        } -> std::same_as<std::uint64_t>;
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

    // The same pick as weightedPick over the same draw weights, in about constant time: a search of
    // their running sums (RunningSums, as weightedPick's subtractions add them up) started from the
    // sums' guide settles every draw that lies clear of a boundary by more than both sums' rounding
    // can move; the few others, and every draw near the end, replay the subtractions.
    std::optional<std::size_t> guidedWeightedPick(std::span<const double> drawWeights, const RunningSums& sums,
                                                  double total);

    // The same pick for a run of draws over one list: its margin worked out once, and nothing
    // reloaded after the caller's stores, since the list is held by value.
    class GuidedPick;
    std::optional<std::size_t> weightedPick(const GuidedPick& list);

    // The running sums of draw weights, as weightedPick's subtractions add them up.
    static void runningSums(std::span<const double> drawWeights, std::span<double> sums)
    {
        assert(sums.size() == drawWeights.size());
        double sum = 0;
        for (std::size_t i = 0; i < drawWeights.size(); ++i)
            sums[i] = sum += drawWeights[i];
    }

private:
    // How far rounding can move a running sum or a running difference of n weights whose sums
    // reach at most scale: less than one rounding of the largest magnitude per step.
    static double marginOf(std::size_t n, double scale) { return 4 * double(n + 2) * 0x1p-53 * scale; }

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

// A guide table over n ascending values (Chen and Asau's guide table method): [0, last value) is
// cut into one bucket per value, and the guide of a bucket counts the values that fall in the
// buckets below it, so no value before it can be the first not below a number in that bucket. A
// search starts there and takes a step or two; an infinity after the values ends it. Where values
// fall by rounding, a search near them may end late.
struct GuideTable {
    static double scaleOf(double last, std::size_t n) { return last > 0 && std::isfinite(last) ? double(n) / last : 0; }

    // Never falls as x rises, so values and searched numbers agree on their buckets' order.
    static std::size_t bucketOf(double x, double scale, std::size_t n)
    {
        const double b = x * scale;
        return b < double(n) ? (b > 0 ? std::size_t(b) : 0) : n;
    }

    // Fills the n + 1 guides of the n values.
    static void build(const double* values, std::size_t n, double scale, std::uint32_t* guide)
    {
        std::fill(guide, guide + n + 1, 0);
        for (std::size_t i = 0; i < n; ++i)
            if (const std::size_t b = bucketOf(values[i], scale, n); b < n)
                ++guide[b + 1];
        for (std::size_t b = 1; b <= n; ++b)
            guide[b] += guide[b - 1];
    }

    // The position of the first of the n values not below r (n when none is); values[n] must be
    // an infinity.
    static std::size_t firstNotBelow(const double* values, std::size_t n, double scale, const std::uint32_t* guide,
                                     double r)
    {
        // Those first steps take no branch, so the loop's branch is seldom taken or mispredicted.
        std::size_t i = guide[bucketOf(r, scale, n)];
        i += values[i] < r;
        i += values[i] < r;
        while (values[i] < r)
            ++i;
        return i;
    }
};

// Running sums of draw weights (RandomSource::runningSums) with a guide table for searching them.
class RunningSums {
public:
    // Recomputes the sums and the guide, keeping the storage.
    void assign(std::span<const double> drawWeights)
    {
        const std::size_t n = drawWeights.size();
        mSums.resize(n + 1);
        RandomSource::runningSums(drawWeights, std::span(mSums).first(n));
        mSums[n] = std::numeric_limits<double>::infinity();
        mScale = GuideTable::scaleOf(n ? mSums[n - 1] : 0, n);
        mGuide.resize(n + 1);
        GuideTable::build(mSums.data(), n, mScale, mGuide.data());
    }

    std::span<const double> sums() const { return std::span(mSums).first(mSums.size() - 1); }

    // The position of the first sum not below r >= 0 (the number of sums when none is).
    std::size_t firstNotBelow(double r) const
    {
        return GuideTable::firstNotBelow(mSums.data(), mSums.size() - 1, mScale, mGuide.data(), r);
    }

private:
    friend class RandomSource::GuidedPick;

    std::vector<double> mSums = {std::numeric_limits<double>::infinity()}; // and the closing infinity
    std::vector<std::uint32_t> mGuide = {0};
    double mScale = 0;
};

class RandomSource::GuidedPick {
public:
    GuidedPick(std::span<const double> drawWeights, const RunningSums& sums, double total)
        : mDrawWeights(drawWeights), mSums(sums.mSums.data()), mGuide(sums.mGuide.data()), mScale(sums.mScale),
          mTotal(total), mPicks(!drawWeights.empty() && total > 0 && std::isfinite(total))
    {
        assert(sums.sums().size() == drawWeights.size());
        const std::size_t n = drawWeights.size();
        if (mPicks)
            mMargin = marginOf(n, std::max(total, mSums[n - 1]));
    }

    // Whether a pick can be made: there are weights and their total is a finite positive number.
    bool picks() const { return mPicks; }

    // The total that the pick's draw runs up to.
    double total() const { return mTotal; }

    // The pick for a draw r in [0, total()) of a list that picks: what weightedPick gives when it
    // draws r. A run of picks can draw every r first and pick after, so that the searches do not
    // wait on the generator's steps between them.
    __attribute__((always_inline)) std::size_t pickAt(double r) const
    {
        assert(mPicks && r >= 0 && r < mTotal);
        const std::size_t n = mDrawWeights.size();
        const std::size_t j = GuideTable::firstNotBelow(mSums, n, mScale, mGuide, r);
        if (j < n && r < mSums[j] - mMargin && (j == 0 || r > mSums[j - 1] + mMargin))
            return j;
        return weightedPickBySubtraction(mDrawWeights, r);
    }

private:
    friend class RandomSource;

    std::span<const double> mDrawWeights;
    const double* mSums;
    const std::uint32_t* mGuide;
    double mScale;
    double mTotal;
    bool mPicks;
    double mMargin = 0;
};

__attribute__((always_inline)) inline std::optional<std::size_t> RandomSource::weightedPick(const GuidedPick& list)
{
    if (!list.mPicks)
        return std::nullopt;
    return list.pickAt(uniformReal(list.mTotal));
}

inline std::optional<std::size_t> RandomSource::guidedWeightedPick(std::span<const double> drawWeights,
                                                                   const RunningSums& sums, double total)
{
    return weightedPick(GuidedPick(drawWeights, sums, total));
}

} // namespace corvane
