#pragma once

#include "CorvaneCore/base/RandomSource.h"

#include <cstdint>
#include <span>
#include <vector>

namespace corvane {

namespace detail {

// x when point < bound, else y. Which of the two an alias pick takes is a coin toss for the
// processor: a select, not a branch. The compiler makes a branch of a conditional here, however
// it is marked, and four instructions of a mask; one conditional move does it.
__attribute__((always_inline)) inline std::uint64_t selectBelow(std::uint64_t point, const std::uint64_t& bound,
                                                                std::uint64_t x, std::uint64_t y)
{
#if defined(__x86_64__)
    asm("cmpq %[bound], %[point]\n\tcmovbq %[x], %[y]"
        : [y] "+r"(y)
        : [point] "r"(point), [bound] "m"(bound), [x] "r"(x)
        : "cc");
    return y;
#else
    const std::uint64_t below = 0 - std::uint64_t(point < bound);
    return y ^ ((x ^ y) & below);
#endif
}

} // namespace detail

// The weighted pick (RandomSource::weightedPick) over a fixed list, drawn in constant time by
// Walker's alias method: a uniform index picks one of n columns and the low word of its product
// a point in it; a column's first units pick its own entry and the rest its alias. Each entry's
// units over all columns are its share of the pick, worked out once from the weights in whole
// units of at most 2^-62 of the whole, so the table picks in the chances of the pick by
// subtraction to within a few parts in 2^60. A pick takes one draw and one load, where a search
// of the running sums takes a chain of them.
class AliasTable {
public:
    // Rebuilds the table for a weighted pick over draw weights (RandomSource::drawWeight) with
    // total t, keeping the storage. Like the pick by subtraction, a t above the weights' sum
    // gives the rest to the last entry and a t below it never reaches the entries past it.
    void assign(std::span<const double> drawWeights, double total);

    // Whether a pick can be made: there are weights and their total is a finite positive number.
    bool picks() const { return mPicks; }

private:
    struct Column {
        // The points below which the column picks its own entry: its units times 2^64 over a
        // column's, and all of them for a full column.
        std::uint64_t own;
        std::uint64_t alias;
    };

public:
    // The columns by value, for a loop that picks many times: its copies stay in registers,
    // where the table's own would be loaded again after every store the loop makes.
    class Picks {
    public:
        // The entry picked by the source's next uniform index; the table must pick.
        __attribute__((always_inline)) std::size_t pick(RandomSource& random) const
        {
            std::uint64_t point;
            const std::uint64_t column = random.uniformIndex(mCount, point);
            const Column& c = mColumns[column];
            return detail::selectBelow(point, c.own, column, c.alias);
        }

    private:
        friend class AliasTable;
        Picks(const Column* columns, std::uint64_t count) : mColumns(columns), mCount(count) {}

        const Column* mColumns;
        std::uint64_t mCount;
    };

    // The table's picks by value, good until the table is assigned again.
    Picks view() const { return {mColumns.data(), mColumns.size()}; }

    // The entry picked by the source's next uniform index; the table must pick.
    __attribute__((always_inline)) std::size_t pick(RandomSource& random) const { return view().pick(random); }

    // Every entry's units over all columns; they add up to whole().
    std::vector<std::uint64_t> shares() const;
    // The units of all columns together.
    std::uint64_t whole() const { return std::uint64_t(mColumns.size()) << mUnitBits; }

private:
    static constexpr std::uint64_t FULL = ~std::uint64_t{0};

    std::vector<Column> mColumns;
    std::vector<std::uint64_t> mShares; // while building
    std::vector<std::uint32_t> mSmall, mLarge;
    int mUnitBits = 0; // a column holds 2^mUnitBits units
    bool mPicks = false;
};

} // namespace corvane
