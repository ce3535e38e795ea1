#include "Corvane/app/SpotColumn.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace corvane {

namespace SpotColumn {

namespace {

double sanitisedZoom(double zoom)
{
    return std::isfinite(zoom) && zoom > 0 ? zoom : 1;
}

double sanitisedHeight(double height)
{
    return std::isfinite(height) && height >= 0 ? height : 0;
}

double heightOf(const Heights& heights, const std::string& key)
{
    const auto found = heights.find(key);
    return found == heights.end() ? 0 : sanitisedHeight(found->second);
}

// Depth-first search over the cuttings in the exhaustive search's order, which decides the
// ties, skipping every branch that cannot beat the best by more than the tolerance. Filling
// more columns only raises the tallest and lowers the shortest, and rounding is monotone, so a
// lower bound of the final tallest minus an upper bound of the final shortest bounds every
// cutting below a branch. The bound knows the columns filled so far, that each block left ends
// up in a column at least as tall as itself (when the gap is not negative), and that more
// columns than blocks left leave one empty, at 0. With more columns than blocks the best
// spread is then the tallest block and every branch scores at least that, so a wide window
// stops searching once one cutting comes within the tolerance of it.
class SplitSearch {
public:
    SplitSearch(const std::vector<double>& heights, int columns, double gap)
        : mBlocks(heights.size()), mColumns(std::size_t(columns)), mCounts(mColumns), mBest(mColumns),
          mTallestAfter(mBlocks + 1, 0), mTallestBlockBounds(std::isfinite(gap) && gap >= 0)
    {
        // Each run's height summed block by block, as the score defines it, so that the result
        // does not hang on rounding that prefix sums would add.
        mRunHeights.assign((mBlocks + 1) * (mBlocks + 1), 0);
        for (std::size_t first = 0; first < mBlocks; ++first) {
            double sum = 0;
            for (std::size_t count = 1; first + count <= mBlocks; ++count) {
                sum += sanitisedHeight(heights[first + count - 1]);
                mRunHeights[first * (mBlocks + 1) + count] = sum + gap * double(count - 1);
            }
        }
        for (std::size_t first = mBlocks; first-- > 0;)
            mTallestAfter[first] = std::max(mTallestAfter[first + 1], sanitisedHeight(heights[first]));
    }

    std::vector<int> run()
    {
        fill(0, 0, -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity());
        return mBest;
    }

private:
    double runHeight(std::size_t first, std::size_t count) const { return mRunHeights[first * (mBlocks + 1) + count]; }

    // Fills the columns from `column` on with the blocks from `first` on; tallest and shortest
    // are those of the columns before it.
    void fill(std::size_t column, std::size_t first, double tallest, double shortest)
    {
        const std::size_t left = mBlocks - first;
        if (left == 0) {
            // The one way on: every column left stays empty.
            offer(column, std::max(tallest, 0.0) - std::min(shortest, 0.0));
            return;
        }
        if (column + 1 == mColumns) {
            mCounts[column] = int(left);
            const double h = runHeight(first, left);
            offer(mColumns, std::max(tallest, h) - std::min(shortest, h));
            return;
        }
        const std::size_t after = mColumns - column - 1;
        const std::size_t most = after < left ? left - after : left;
        const std::size_t least = after < left ? 1 : 0;
        for (std::size_t count = most + 1; count-- > least;) {
            const double h = runHeight(first, count);
            const double top = std::max(tallest, h);
            const double bottom = std::min(shortest, h);
            if (mHaveBest && lowestSpread(column, first + count, top, bottom) >= mBestScore - tieTolerance)
                continue;
            mCounts[column] = int(count);
            fill(column + 1, first + count, top, bottom);
        }
    }

    // A lower bound of the score of every cutting that goes on from a branch whose columns up
    // to `column` end before block `next`.
    double lowestSpread(std::size_t column, std::size_t next, double top, double bottom) const
    {
        const double highest = mTallestBlockBounds ? std::max(top, mTallestAfter[next]) : top;
        const bool emptyAhead = mColumns - column - 1 > mBlocks - next;
        const double lowest = emptyAhead ? std::min(bottom, 0.0) : bottom;
        return highest - lowest;
    }

    // Takes the counts of the columns before `filled` (the rest empty) when their score beats
    // the best.
    void offer(std::size_t filled, double score)
    {
        if (mHaveBest && !(score < mBestScore - tieTolerance))
            return;
        mHaveBest = true;
        mBestScore = score;
        std::copy_n(mCounts.begin(), filled, mBest.begin());
        std::fill(mBest.begin() + std::ptrdiff_t(filled), mBest.end(), 0);
    }

    std::size_t mBlocks;
    std::size_t mColumns;
    std::vector<int> mCounts;
    std::vector<int> mBest;
    std::vector<double> mRunHeights;
    // The tallest block from each index on; 0 past the last.
    std::vector<double> mTallestAfter;
    bool mTallestBlockBounds;
    double mBestScore = 0;
    bool mHaveBest = false;
};

} // namespace

double stackHeight(const std::vector<std::string>& keys, const Heights& heights, double gap)
{
    double sum = 0;
    for (const std::string& key : keys)
        sum += heightOf(heights, key);
    return sum + gap * double(keys.size());
}

std::vector<int> splitCounts(const std::vector<double>& heights, int columns, double gap)
{
    if (columns < 2)
        return {int(heights.size())};
    return SplitSearch(heights, columns, gap).run();
}

double columnWidth(int columns, double width, double zoom)
{
    const double z = sanitisedZoom(zoom);
    const double n = std::max(1, columns);
    // std::max(0.0, x) also turns a width that is not a number into 0.
    const double content = std::max(0.0, width - 30 * z);
    return std::max(0.0, (content - gap * z * (n - 1)) / n);
}

Plan plan(const std::vector<std::string>& blocks, const Heights& heights, int columns, bool boardShown,
          const Plan* previous, double available, double zoom)
{
    const double z = sanitisedZoom(zoom);
    const double g = gap * z;
    const double h = std::isfinite(available) && available >= 0 ? available : 0;
    const int n = std::max(1, columns);

    Plan result;
    result.blocks = blocks;
    result.blockColumns = n;

    const bool notesLast = !blocks.empty() && blocks.back() == notesKey;
    std::vector<std::string> stacked = blocks;
    if (notesLast)
        stacked.pop_back();

    std::optional<std::size_t> notesColumn;
    if (previous && previous->blocks == blocks && previous->blockColumns == n) {
        result.spanning = previous->spanning;
        result.columns = previous->columns;
        if (notesLast) {
            std::erase(result.spanning, notesKey);
            for (std::size_t i = 0; i < result.columns.size(); ++i) {
                auto& column = result.columns[i];
                if (!notesColumn && std::ranges::find(column, notesKey) != column.end())
                    notesColumn = i;
                std::erase(column, notesKey);
            }
        }
    } else if (columns < 2) {
        result.spanning = std::move(stacked);
    } else {
        const auto hand = std::ranges::find(stacked, handKey);
        const auto restBegin = hand == stacked.end() ? stacked.begin() : hand + 1;
        result.spanning.assign(stacked.begin(), restBegin);
        if (restBegin != stacked.end()) {
            std::vector<double> restHeights;
            for (auto key = restBegin; key != stacked.end(); ++key)
                restHeights.push_back(heightOf(heights, *key));
            auto key = restBegin;
            for (const int count : splitCounts(restHeights, n, g)) {
                result.columns.emplace_back(key, key + count);
                key += count;
            }
        }
    }

    if (!notesLast)
        return result;

    const double stack = stackHeight(result.spanning, heights, g);
    const double minimum = notesMinimum * z;
    const double top = (boardShown ? topInsetWithBoard : topInsetWithoutBoard) * z;
    const double bottom = bottomInset * z;
    if (result.columns.empty()) {
        result.notesFill = std::max(minimum, h - top - stack - bottom);
        result.spanning.push_back(notesKey);
        return result;
    }

    std::vector<double> columnHeights;
    for (const auto& column : result.columns)
        columnHeights.push_back(stackHeight(column, heights, g));
    if (!notesColumn) {
        const double shortest = std::ranges::min(columnHeights);
        std::size_t k = columnHeights.size() - 1;
        while (columnHeights[k] > shortest + tieTolerance)
            --k;
        notesColumn = k;
    }
    result.notesFill = std::max(minimum, h - top - stack - columnHeights[*notesColumn] - bottom);
    result.columns[*notesColumn].push_back(notesKey);
    return result;
}

} // namespace SpotColumn

bool SpotColumnHeights::record(const std::string& key, double height, const Planner& plan)
{
    measured[key] = height;
    if (takenWhole.erase(key) == 0) {
        const auto found = heights.find(key);
        const double old = found == heights.end() ? -1 : found->second;
        if (std::abs(old - height) <= SpotColumn::changeThreshold)
            return false;
    }
    const SpotColumn::Plan before = plan(heights);
    heights[key] = height;
    const SpotColumn::Plan after = plan(heights);
    return before.spanning != after.spanning || before.columns != after.columns || before.notesFill != after.notesFill;
}

bool SpotColumnHeights::endLiveResize()
{
    const bool wasResizing = liveResizing;
    if (liveResizing) {
        heights = measured;
        takenWhole.clear();
        for (const auto& [key, height] : measured)
            takenWhole.insert(key);
    }
    liveResizing = false;
    return wasResizing;
}

} // namespace corvane
