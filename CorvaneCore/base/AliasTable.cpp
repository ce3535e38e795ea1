#include "CorvaneCore/base/AliasTable.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

namespace corvane {

void AliasTable::assign(std::span<const double> drawWeights, double total)
{
    const std::size_t n = drawWeights.size();
    mPicks = n > 0 && total > 0 && std::isfinite(total);
    mColumns.resize(n);
    if (!mPicks)
        return;
    assert(n < (std::size_t{1} << 32));
    // The whole stays below 2^63 units, so the sums below cannot overflow.
    mUnitBits = 63 - int(std::bit_width(n));
    const std::uint64_t units = std::uint64_t{1} << mUnitBits;
    const std::uint64_t whole = this->whole();

    // The pick by subtraction takes entry i for the draws between the running sums before and
    // after it, cut at t; the draws past the last sum go to the last entry.
    mShares.resize(n);
    double before = 0;
    std::uint64_t given = 0;
    std::size_t largest = 0;
    for (std::size_t i = 0; i < n; ++i) {
        assert(drawWeights[i] == RandomSource::drawWeight(drawWeights[i]));
        const double after = before + drawWeights[i];
        double chance = std::min(after, total) - std::min(before, total);
        if (i + 1 == n)
            chance += total - std::min(after, total);
        before = after;
        mShares[i] = std::uint64_t(std::min(chance / total, 1.0) * double(whole));
        given += mShares[i];
        largest = mShares[i] > mShares[largest] ? i : largest;
    }
    // Rounding leaves a few units over or missing, far fewer than the largest share holds (at
    // least a column's); they go to it or come from it.
    if (given < whole)
        mShares[largest] += whole - given;
    else
        mShares[largest] -= given - whole;

    // Vose's pairing: a column under its units is filled from one over them, which then holds
    // fewer. The units add up to the whole exactly, so every column fills.
    mSmall.clear();
    mLarge.clear();
    for (std::size_t i = 0; i < n; ++i)
        (mShares[i] < units ? mSmall : mLarge).push_back(std::uint32_t(i));
    const int toPoints = 64 - mUnitBits;
    while (!mSmall.empty() && !mLarge.empty()) {
        const std::uint32_t small = mSmall.back();
        mSmall.pop_back();
        const std::uint32_t large = mLarge.back();
        mColumns[small] = {mShares[small] << toPoints, large};
        mShares[large] -= units - mShares[small];
        if (mShares[large] < units) {
            mLarge.pop_back();
            mSmall.push_back(large);
        }
    }
    assert(mSmall.empty());
    for (const auto* left : {&mLarge, &mSmall})
        for (const std::uint32_t full : *left)
            mColumns[full] = {FULL, full};
}

std::vector<std::uint64_t> AliasTable::shares() const
{
    const std::uint64_t units = std::uint64_t{1} << mUnitBits;
    std::vector<std::uint64_t> held(mPicks ? mColumns.size() : 0, 0);
    for (std::size_t column = 0; column < held.size(); ++column) {
        const Column& c = mColumns[column];
        const std::uint64_t own = c.own == FULL ? units : c.own >> (64 - mUnitBits);
        held[column] += own;
        held[c.alias] += units - own;
    }
    return held;
}

} // namespace corvane
