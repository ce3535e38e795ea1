/*
 * Checks how blocks are cut into columns and how much height is left for Notes. Cutting is
 * compared with a slow reference search, then with worked cases; planning adds the blocks that
 * span the full width, the column Notes goes under and its fill. The last tests feed measured
 * heights into the state that decides whether the arrangement changed, including the hold during a
 * live resize. Blocks are written as letters, so a plan reads like A|EN.
 */
#include "Corvane/app/SpotColumn.h"
#include "tests/Corvane/support/Doubles.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string_view>

using namespace corvane;

namespace {

using corvane::test::infinity;
using corvane::test::notANumber;
using SpotKeys = std::vector<std::string>;
using SpotColumns = std::vector<SpotKeys>;

// Block keys written one letter each: Hand, Notes, Analysis, Equity, Groups, Dead.
std::string spotKey(char letter)
{
    switch (letter) {
    case 'H': return SpotColumn::handKey;
    case 'N': return SpotColumn::notesKey;
    case 'A': return "blockAnalysisVisible";
    case 'E': return "blockEquityVisible";
    case 'G': return "blockGroupsVisible";
    case 'D': return "blockDeadVisible";
    }
    // Another letter is a slip in a test: it is reported as a failure, and the empty key lets the
    // test go on.
    ADD_FAILURE() << "no block is written " << letter;
    return {};
}

SpotKeys spotKeys(std::string_view letters)
{
    SpotKeys keys;
    for (const char letter : letters)
        keys.push_back(spotKey(letter));
    return keys;
}

// Columns split by '|': "A|EN" is [Analysis] [Equity, Notes]; "" is no column.
SpotColumns spotColumns(std::string_view letters)
{
    SpotColumns columns;
    if (letters.empty())
        return columns;
    // The first column exists before the first letter, which is why the empty text returns above.
    // Each bar then opens one more, so "A|" gives [Analysis] and an empty column.
    columns.emplace_back();
    for (const char letter : letters) {
        if (letter == '|')
            columns.emplace_back();
        else
            columns.back().push_back(spotKey(letter));
    }
    return columns;
}

// Pairs each letter with the height at the same position. heights needs a value for each letter,
// as the index is not checked, and a repeated letter keeps its last value.
SpotColumn::Heights spotHeights(std::string_view letters, const std::vector<double>& heights)
{
    SpotColumn::Heights result;
    for (std::size_t i = 0; i < letters.size(); ++i)
        result[spotKey(letters[i])] = heights[i];
    return result;
}

// Every cutting in order, earliest columns fullest first, with no shortcut: what splitCounts
// must match.
class ExhaustiveSplit {
public:
    // Keeps a reference to heights, so the vector must outlive this object. A negative column
    // count is taken as none.
    ExhaustiveSplit(const std::vector<double>& heights, int columns, double gap)
        : mHeights(heights), mGap(gap), mCounts(std::size_t(std::max(columns, 0)))
    {
    }

    std::vector<int> run()
    {
        if (mCounts.size() < 2)
            return {int(mHeights.size())};
        walk(0, mHeights.size());
        return mBest;
    }

private:
    // Gives this column each allowed number of blocks in turn, largest first, and recurses on the
    // rest with the next column; the last column takes what is left. The order matters, since
    // score keeps the earlier of two equal cuttings.
    void walk(std::size_t column, std::size_t left)
    {
        if (column + 1 == mCounts.size()) {
            mCounts[column] = int(left);
            score();
            return;
        }
        // While blocks outnumber the columns after this one, each of those and this one gets at
        // least one block; otherwise this column may take all or none. Four blocks in two columns
        // give 3|1, 2|2, 1|3; two blocks in three give 2|0|0, 1|1|0, 1|0|1, 0|1|1. The comparison
        // also keeps left - after from wrapping below zero.
        const std::size_t after = mCounts.size() - column - 1;
        const int most = int(after < left ? left - after : left);
        const int least = after < left ? 1 : 0;
        for (int count = most; count >= least; --count) {
            mCounts[column] = count;
            walk(column + 1, left - std::size_t(count));
        }
    }

    // Rates a cutting by its tallest column minus its shortest, with gaps only between blocks and
    // an empty column as 0. Heights 100, 100, 100, 300 with gap 12 cut 3|1 give 324 - 300 = 24,
    // against 200 for 2|2 and 424 for 1|3.
    void score()
    {
        double tallest = 0;
        double shortest = 0;
        std::size_t next = 0;
        for (std::size_t column = 0; column < mCounts.size(); ++column) {
            double height = 0;
            if (mCounts[column] > 0) {
                for (int i = 0; i < mCounts[column]; ++i)
                    height += mHeights[next++];
                height += mGap * (mCounts[column] - 1);
            }
            tallest = column == 0 ? height : std::max(tallest, height);
            shortest = column == 0 ? height : std::min(shortest, height);
        }
        const double spread = tallest - shortest;
        // The first cutting is taken whatever its spread; a later one has to be better by more
        // than the tolerance, so rounding noise cannot overturn the order of the walk.
        if (mBest.empty() || spread < mBestScore - SpotColumn::tieTolerance) {
            mBest = mCounts;
            mBestScore = spread;
        }
    }

    const std::vector<double>& mHeights;
    double mGap;
    std::vector<int> mCounts;
    std::vector<int> mBest;
    double mBestScore = 0;
};

// Block heights drawn so that ties come up often: a few round values with zeros, values apart
// by less and by more than the tie tolerance, or anything.
std::vector<double> tiedBlockHeights(std::mt19937& random, std::size_t count)
{
    std::uniform_int_distribution<int> kind(0, 2);
    std::uniform_int_distribution<int> step(0, 3);
    std::uniform_real_distribution<double> any(0, 500);
    // Drawn once per list, so that its values tie with each other: 0 to 150 in steps of 50, or 100
    // plus at most 1.2e-9.
    const int k = kind(random);
    std::vector<double> heights(count);
    for (double& height : heights) {
        if (k == 0)
            height = 50 * step(random);
        else if (k == 1)
            height = 100 + 4e-10 * step(random);
        else
            height = any(random);
    }
    return heights;
}

// The planner as the block columns view calls it for the standard test window.
SpotColumnHeights::Planner columnPlannerFor(const SpotKeys& keys, const SpotColumnHeights& state)
{
    // The keys are copied, but state is held by reference and read on each call, so setting
    // liveResizing or drawn later changes what an existing planner returns. The state must outlive
    // it.
    return [keys, &state](const SpotColumn::Heights& heights) {
        const SpotColumn::Plan* previous = state.liveResizing && state.drawn ? &*state.drawn : nullptr;
        return SpotColumn::plan(keys, heights, 2, true, previous, 800, 1);
    };
}

} // namespace

TEST(SpotColumn, SplitCountsMatchTheExhaustiveSearch)
{
    std::mt19937 random(20240611);
    std::uniform_int_distribution<std::size_t> blockCount(0, 8);
    std::uniform_int_distribution<std::size_t> manyBlocks(6, 8);
    std::uniform_int_distribution<int> columnCount(0, 9);
    std::uniform_int_distribution<int> gapIndex(0, 2);
    const double gaps[] = {0, 12, 18};
    for (int trial = 0; trial < 3000; ++trial) {
        // A few wide windows, where the exhaustive search is slow.
        const bool wide = trial % 600 == 0;
        const std::vector<double> heights = tiedBlockHeights(random, wide ? manyBlocks(random) : blockCount(random));
        const int columns = wide ? 20 : columnCount(random);
        const double gap = gaps[gapIndex(random)];
        SCOPED_TRACE(testing::Message() << "trial " << trial << ", " << heights.size() << " blocks, " << columns
                                        << " columns, gap " << gap);
        EXPECT_EQ(SpotColumn::splitCounts(heights, columns, gap), ExhaustiveSplit(heights, columns, gap).run());
    }
}

TEST(SpotColumn, SplitCountsWorkedCases)
{
    struct Case {
        const char* name;
        std::vector<double> heights;
        int columns;
        std::vector<int> counts;
    };
    // With more columns than blocks an empty column makes the shortest 0, so the spread is just
    // the tallest column. For 500, 10, 10, 10 the cutting 1|3 scores 500 and comes before 1|2|1,
    // which scores 500 too.
    const Case cases[] = {
        {"scores 24, 200 and 424", {100, 100, 100, 300}, 2, {3, 1}},
        {"a tie goes to the fuller first column", {50, 50, 50}, 2, {2, 1}},
        {"an empty column beats a merged one", {80, 200}, 3, {1, 1, 0}},
        {"one column takes all", {80, 200, 40}, 1, {3}},
        {"no column takes all", {80, 200, 40}, 0, {3}},
        {"nothing to split", {}, 3, {0, 0, 0}},
        {"nothing in one column", {}, 1, {0}},
        {"a tallest block first, more columns than blocks", {500, 10, 10, 10}, 6, {1, 3, 0, 0, 0, 0}},
        {"a tallest block last, more columns than blocks", {10, 10, 10, 500}, 6, {3, 1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SpotColumn::splitCounts(c.heights, c.columns, 12), c.counts);
    }
}

TEST(SpotColumn, SplitCountsTakeUnusableHeightsAsZero)
{
    const std::vector<int> zeros = SpotColumn::splitCounts({120, 0, 0, 90}, 3, 12);
    for (const double bad : {-40.0, notANumber, infinity, -infinity}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(SpotColumn::splitCounts({120, bad, bad, 90}, 3, 12), zeros);
    }
}

TEST(SpotColumn, PlanWorkedCases)
{
    const SpotColumn::Heights heights = spotHeights("HAEG", {200, 400, 150, 150});
    struct Case {
        const char* name;
        std::string_view blocks;
        int columns;
        bool board;
        double available;
        std::string_view spanning;
        std::string_view columnKeys;
        std::optional<double> notesFill;
    };
    // The fill is the available height less 6, or 14 with the board hidden, less the stack of
    // spanning blocks, the stack above Notes and another 14, with 112 as the least. Blocks up to
    // and including Hand span the full width, and so does everything when the count is one or
    // lower. Notes spans as well when no other block is left to put in columns.
    const Case cases[] = {
        // Columns of 412 and 162: Notes goes under Equity, 800 - 6 - 212 - 162 - 14.
        {"hand, two columns, notes", "HAEN", 2, true, 800, "H", "A|EN", 406},
        {"board hidden", "HAEN", 2, false, 800, "H", "A|EN", 398},
        {"fill at its minimum", "HAEN", 2, true, 300, "H", "A|EN", 112},
        {"no hand, everything split", "AEG", 2, true, 800, "", "A|EG", std::nullopt},
        {"notes under the empty column", "HAEN", 3, true, 800, "H", "A|E|N", 568},
        // 1200 - 6 - 786 - 14.
        {"one column", "HAEN", 1, true, 1200, "HAEN", "", 394},
        {"no column", "HAEN", 0, true, 1200, "HAEN", "", 394},
        {"negative columns", "AHE", -2, true, 800, "AHE", "", std::nullopt},
        {"only notes", "N", 2, true, 500, "N", "", 480},
        {"only notes, board hidden", "N", 2, false, 500, "N", "", 472},
        {"only notes, little room", "N", 2, true, 100, "N", "", 112},
        {"notes not last is a block", "HNA", 2, true, 800, "H", "N|A", std::nullopt},
        {"hand last", "AEH", 2, true, 800, "AEH", "", std::nullopt},
        {"hand before notes", "AHN", 2, true, 800, "AHN", "", 156},
        {"available height not a number", "N", 2, true, notANumber, "N", "", 112},
        {"available height negative", "N", 2, true, -500, "N", "", 112},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SpotColumn::Plan p =
            SpotColumn::plan(spotKeys(c.blocks), heights, c.columns, c.board, nullptr, c.available, 1);
        EXPECT_EQ(p.blocks, spotKeys(c.blocks));
        EXPECT_EQ(p.blockColumns, std::max(1, c.columns));
        EXPECT_EQ(p.spanning, spotKeys(c.spanning));
        EXPECT_EQ(p.columns, spotColumns(c.columnKeys));
        EXPECT_EQ(p.notesFill, c.notesFill);
    }
}

TEST(SpotColumn, NotesGoesUnderTheRightmostShortestColumn)
{
    // Columns of 162 and 162 + 5e-10, equal within the tolerance.
    const SpotColumn::Plan p =
        SpotColumn::plan(spotKeys("HAEN"), spotHeights("HAE", {200, 150, 150 + 5e-10}), 2, true, nullptr, 800, 1);
    // Analysis is shorter by 5e-10, and an exact comparison would give AN|E.
    EXPECT_EQ(p.columns, spotColumns("A|EN"));
}

TEST(SpotColumn, ZoomScalesSizesButNotTolerances)
{
    const SpotColumn::Plan p =
        SpotColumn::plan(spotKeys("HAEN"), spotHeights("HAE", {400, 800, 300}), 2, true, nullptr, 1600, 2);
    // Gaps double with the zoom as well, to stacks of 800 + 24 and 300 + 24. The fill is then
    // twice the 406 that half these heights give at zoom 1.
    EXPECT_EQ(p.columns, spotColumns("A|EN"));
    // 1600 - 12 - 424 - 324 - 28.
    EXPECT_EQ(p.notesFill, 812);
    EXPECT_EQ(SpotColumn::plan(spotKeys("N"), {}, 1, true, nullptr, 100, 2).notesFill, 224);
}

TEST(SpotColumn, UnusableZoomCountsAsOne)
{
    const SpotColumn::Heights heights = spotHeights("HAE", {200, 400, 150});
    const SpotColumn::Plan atOne = SpotColumn::plan(spotKeys("HAEN"), heights, 2, true, nullptr, 800, 1);
    for (const double zoom : {0.0, -2.0, notANumber, infinity}) {
        SCOPED_TRACE(zoom);
        EXPECT_EQ(SpotColumn::plan(spotKeys("HAEN"), heights, 2, true, nullptr, 800, zoom), atOne);
        EXPECT_EQ(SpotColumn::columnWidth(2, 900, zoom), 429);
    }
}

TEST(SpotColumn, UnusableHeightsCountAsZero)
{
    const SpotKeys keys = spotKeys("HAEN");
    const SpotColumn::Plan zeros = SpotColumn::plan(keys, spotHeights("HAE", {0, 0, 0}), 2, true, nullptr, 800, 1);
    // Stacks of one gap each; the rightmost of the two equal columns takes Notes.
    EXPECT_EQ(zeros.columns, spotColumns("A|EN"));
    EXPECT_EQ(zeros.notesFill, 800 - 6 - 12 - 12 - 14);
    struct Case {
        const char* name;
        SpotColumn::Heights heights;
    };
    const Case cases[] = {
        {"missing", {}},
        {"negative", spotHeights("HAEN", {-30, -30, -30, -30})},
        {"not a number", spotHeights("HAEN", {notANumber, notANumber, notANumber, notANumber})},
        {"infinite", spotHeights("HAEN", {infinity, infinity, -infinity, infinity})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SpotColumn::plan(keys, c.heights, 2, true, nullptr, 800, 1), zeros);
        EXPECT_EQ(SpotColumn::stackHeight(keys, c.heights, 12), 48);
    }
}

TEST(SpotColumn, StackHeightHasAGapAfterEachBlock)
{
    // The gap after the last block counts too, unlike in the cutting score: 200 + 12 + 400 + 12 =
    // 624.
    const SpotColumn::Heights heights = spotHeights("HA", {200, 400});
    EXPECT_EQ(SpotColumn::stackHeight({}, heights, 12), 0);
    EXPECT_EQ(SpotColumn::stackHeight(spotKeys("H"), heights, 12), 212);
    EXPECT_EQ(SpotColumn::stackHeight(spotKeys("HA"), heights, 12), 624);
}

TEST(SpotColumn, ColumnWidth)
{
    struct Case {
        int columns;
        double width, zoom, expected;
    };
    // At zoom 1 the width loses 30 and a gap of 12 between columns: (900 - 30 - 24) / 3 = 282.
    // Zoom 2 doubles both: (1800 - 60 - 24) / 2 = 858. A count below one is taken as one, and a
    // width that is too small or not a number gives 0 rather than a negative result.
    const Case cases[] = {
        {2, 900, 1, 429},  {1, 900, 1, 870}, {0, 900, 1, 870}, {-3, 900, 1, 870},     {3, 900, 1, 282},
        {2, 1800, 2, 858}, {2, 20, 1, 0},    {3, 40, 1, 0},    {2, notANumber, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " columns, width " << c.width << ", zoom " << c.zoom);
        EXPECT_EQ(SpotColumn::columnWidth(c.columns, c.width, c.zoom), c.expected);
    }
}

TEST(SpotColumn, PreviousPlanKeptOnlyForTheSameKeysAndColumnCount)
{
    const SpotKeys keys = spotKeys("HAEGN");
    // The heights before cut A|EGN; the current ones alone cut AE|GN.
    const SpotColumn::Heights before = spotHeights("HAEG", {200, 400, 150, 150});
    const SpotColumn::Heights now = spotHeights("HAEG", {200, 100, 150, 150});
    // Cut afresh, AE|G spreads 262 - 150 = 112 against 312 - 100 = 212 for A|EG. Notes goes under
    // Groups, whose stack of 162 is below the other's 274.
    const SpotColumn::Plan fresh = SpotColumn::plan(keys, now, 2, true, nullptr, 800, 1);
    ASSERT_EQ(fresh.columns, spotColumns("AE|GN"));

    struct Case {
        const char* name;
        std::string_view previousKeys;
        int previousColumns;
        bool kept;
    };
    // The old cut is kept when keys, order and column count all match; in the other cases the old
    // plan must leave no trace in the new one.
    const Case cases[] = {
        {"same keys and columns", "HAEGN", 2, true},
        {"a block more", "HAEGDN", 2, false},
        {"the same blocks in another order", "HEAGN", 2, false},
        {"another column count", "HAEGN", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SpotColumn::Plan previous =
            SpotColumn::plan(spotKeys(c.previousKeys), before, c.previousColumns, true, nullptr, 800, 1);
        const SpotColumn::Plan p = SpotColumn::plan(keys, now, 2, true, &previous, 800, 1);
        if (c.kept) {
            EXPECT_EQ(p.columns, spotColumns("A|EGN"));
            // Notes stays under Groups though Analysis is now the shorter column: 800 - 6 - 212 - 324 - 14.
            EXPECT_EQ(p.notesFill, 244);
        } else {
            EXPECT_EQ(p, fresh);
        }
    }
}

TEST(SpotColumn, KeptPlanWithoutNotesPicksItsColumnAnew)
{
    // Built by hand to leave Notes out of the columns. Keys and count match, so A|EG is kept
    // though these heights alone cut AE|G; Notes then goes under Analysis, with a stack of 112
    // against 324.
    SpotColumn::Plan previous;
    previous.blocks = spotKeys("HAEGN");
    previous.blockColumns = 2;
    previous.spanning = spotKeys("H");
    previous.columns = spotColumns("A|EG");
    const SpotColumn::Plan p =
        SpotColumn::plan(previous.blocks, spotHeights("HAEG", {200, 100, 150, 150}), 2, true, &previous, 800, 1);
    EXPECT_EQ(p.columns, spotColumns("AN|EG"));
    EXPECT_EQ(p.notesFill, 800 - 6 - 212 - 112 - 14);
}

TEST(SpotColumnHeights, RecordTellsWhetherTheArrangementChanged)
{
    // Cut A|EGN, with a fill of 244.
    const SpotColumn::Heights start = spotHeights("HAEG", {200, 400, 150, 150});
    struct Case {
        const char* name;
        char block;
        double height;
        bool changed;
        double planned;
    };
    // A change of half a point stays out of heights, so 150.5 is ignored while 400.6 is taken. A
    // taken height counts as a change only if the plan differs: Analysis is not in the column
    // above Notes, but a Hand of 200.6 lowers the fill from 244 to 243.4.
    const Case cases[] = {
        {"half a point is jitter", 'E', 150.5, false, 150},
        {"a change the arrangement absorbs", 'A', 400.6, false, 400.6},
        {"a block moves to another column", 'A', 100, true, 100},
        {"only the Notes fill moves", 'H', 200.6, true, 200.6},
        // Unreported counts as -1 here, so a first small height is still taken.
        {"a first report", 'N', 0.4, false, 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpotColumnHeights state;
        state.heights = start;
        state.measured = start;
        const std::string key = spotKey(c.block);
        EXPECT_EQ(state.record(key, c.height, columnPlannerFor(spotKeys("HAEGN"), state)), c.changed);
        EXPECT_EQ(state.measured.at(key), c.height);
        EXPECT_EQ(state.heights.at(key), c.planned);
    }
}

TEST(SpotColumnHeights, LiveResizeHoldsTheDrawnArrangement)
{
    SpotColumnHeights state;
    state.heights = spotHeights("HAEG", {200, 100, 150, 150});
    state.measured = state.heights;
    const SpotColumnHeights::Planner planner = columnPlannerFor(spotKeys("HAEGN"), state);
    state.drawn = planner(state.heights);
    ASSERT_EQ(state.drawn->columns, spotColumns("AE|GN"));

    state.liveResizing = true;
    // Cut afresh, Equity would move over to Groups; held, the fill under Groups stays too.
    EXPECT_FALSE(state.record(spotKey('A'), 400, planner));
    EXPECT_FALSE(state.record(spotKey('E'), 150.3, planner));
    state.drawn = planner(state.heights);
    EXPECT_EQ(state.drawn->columns, spotColumns("AE|GN"));
    // A large change still enters heights during the hold and only the arrangement waits; the
    // small one for Equity shows in measured alone.
    EXPECT_EQ(state.heights.at(spotKey('A')), 400);
    EXPECT_EQ(state.heights.at(spotKey('E')), 150);

    // Brings heights level with measured, small differences included, and marks each measured
    // block in takenWhole for its next report.
    EXPECT_TRUE(state.endLiveResize());
    EXPECT_FALSE(state.liveResizing);
    EXPECT_EQ(state.heights, state.measured);
    EXPECT_EQ(state.heights.at(spotKey('E')), 150.3);
    EXPECT_EQ(state.takenWhole, (std::set<std::string>{spotKey('H'), spotKey('A'), spotKey('E'), spotKey('G')}));
    state.drawn = planner(state.heights);
    EXPECT_EQ(state.drawn->columns, spotColumns("A|EGN"));

    // The first report after the resize plans twice however small; the next one does not.
    EXPECT_TRUE(state.record(spotKey('E'), 150.4, planner));
    // The mark lets a change of 0.1 through, which moves the fill from 243.7 to 243.6, and is used
    // up by it. The next 0.1 is jitter again.
    EXPECT_FALSE(state.takenWhole.contains(spotKey('E')));
    EXPECT_EQ(state.heights.at(spotKey('E')), 150.4);
    EXPECT_FALSE(state.record(spotKey('E'), 150.5, planner));
    EXPECT_EQ(state.heights.at(spotKey('E')), 150.4);
    // An unchanged height leaves the plan as it was but still uses up the mark.
    EXPECT_FALSE(state.record(spotKey('H'), 200, planner));
    EXPECT_FALSE(state.takenWhole.contains(spotKey('H')));
}

TEST(SpotColumnHeights, EndLiveResizeWithoutOneChangesNothing)
{
    SpotColumnHeights state;
    state.heights = spotHeights("H", {200});
    // The two differ on purpose: copying measured over without a resize would change Hand and add
    // Analysis.
    state.measured = spotHeights("HA", {260, 90});
    EXPECT_FALSE(state.endLiveResize());
    EXPECT_FALSE(state.liveResizing);
    EXPECT_EQ(state.heights, spotHeights("H", {200}));
    EXPECT_TRUE(state.takenWhole.empty());
}
