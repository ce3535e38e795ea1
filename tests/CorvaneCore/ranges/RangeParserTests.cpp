/*
 * Checks the parser that turns class notation such as "QQ+, AKs" into selected grid cells. The
 * stages are tested separately: splitting text into tokens, expanding one token into cell indexes,
 * and parse, which clears a grid and sets each named cell to full weight. Most cases compare sets
 * of labels, so they say nothing about order or repeats; the tests of cellsOf and of the change
 * count cover those.
 */
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvaneCore/ranges/HandRange.h"
#include "CorvaneCore/ranges/RangeParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace corvane;

namespace {

// Also checks that each weight is exactly 0 or 1, so it suits only grids whose weights all come
// from the parser.
std::set<std::string> selectedLabels(const HandRange& grid)
{
    std::set<std::string> labels;
    for (const auto& row : grid.cells())
        for (const auto& cell : row) {
            if (cell.weight > 0)
                labels.insert(cell.label());
            EXPECT_TRUE(cell.weight == 0 || cell.weight == 1) << cell.label();
        }
    return labels;
}

std::set<std::string> parsedLabels(const std::string& text)
{
    HandRange grid;
    RangeParser::parse(text, grid);
    return selectedLabels(grid);
}

// Walks an empty grid merely to visit each position, so keep should judge a cell by its position
// and not its weight. As a plain function pointer it accepts only lambdas without captures.
std::set<std::string> allLabels(bool (*keep)(const RangeCell&))
{
    std::set<std::string> labels;
    HandRange grid;
    for (const auto& row : grid.cells())
        for (const auto& cell : row)
            if (keep(cell))
                labels.insert(cell.label());
    return labels;
}

} // namespace

TEST(RangeParser, TokensSplitAtCommasAndWhiteSpaceAndJoinAroundColons)
{
    struct Case {
        std::string text;
        std::vector<std::string> tokens;
    };
    // White space next to a colon is dropped, which joins "AKs : 0.5" into one token. A comma
    // separates even beside a colon, so "AKs:, 0.5" yields "AKs:" and "0.5". Empty pieces between
    // separators vanish, and letter case is left for later stages.
    const Case cases[] = {
        {"QQ+, AKs", {"QQ+", "AKs"}},
        {"QQ+ AKs", {"QQ+", "AKs"}},
        {"AKs : 0.5", {"AKs:0.5"}},
        {"AKs :0.5 QQ", {"AKs:0.5", "QQ"}},
        {"AKs: 0.5", {"AKs:0.5"}},
        {"50: AKs, KQo", {"50:AKs", "KQo"}},
        {"a : b : c d", {"a:b:c", "d"}},
        {"AKs, :0.5", {"AKs", ":0.5"}},
        {"AKs:, 0.5", {"AKs:", "0.5"}},
        {",,AA,,", {"AA"}},
        {"", {}},
        {" \t\r\n\v\f ", {}},
        {",, ,\t,", {}},
        {"AA\tKK\nQQ\r\nJJ", {"AA", "KK", "QQ", "JJ"}},
        {"AA\u00A0KK\u3000QQ\u2028JJ\u0085TT", {"AA", "KK", "QQ", "JJ", "TT"}},
        {"AA\u1680KK\u2000QQ\u200AJJ\u202FTT\u205F99\u2029"
         "88",
         {"AA", "KK", "QQ", "JJ", "TT", "99", "88"}},
        // Zero-width space and BOM are not white space.
        {"AA\u200BKK", {"AA\u200BKK"}},
        {"AA\uFEFFKK", {"AA\uFEFFKK"}},
        {"  qq+ ,aks ", {"qq+", "aks"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RangeParser::tokens(c.text), c.tokens);
    }
}

TEST(RangeParser, ReadsClassNotation)
{
    using Labels = std::set<std::string>;
    struct Case {
        std::string text;
        Labels labels;
    };
    // A plus keeps the high card and raises the low one until just below it: K9s+ gives K9s, KTs,
    // KJs and KQs, while T9s+ has no room and gives T9s alone. A dash needs the same high card and
    // kind at both ends, in either order. Without s or o, both kinds are meant. A rejected token
    // leaves its neighbours in force. The over-long byte pairs at the end spell the letter s to a
    // careless decoder, which would turn them into AKs.
    const Case cases[] = {
        {"qq+,aks", {"AA", "KK", "QQ", "AKs"}},
        {"AKs", {"AKs"}},
        {"AKo", {"AKo"}},
        {"AK", {"AKs", "AKo"}},
        {"KA", {"AKs", "AKo"}},
        {"kAs", {"AKs"}},
        {"QQ", {"QQ"}},
        {"AA+", {"AA"}},
        {"AK+", {"AKs", "AKo"}},
        {"T9s+", {"T9s"}},
        {"54s+", {"54s"}},
        {"K9s+", {"KQs", "KJs", "KTs", "K9s"}},
        {"KTo+", {"KQo", "KJo", "KTo"}},
        {"K9+", {"KQs", "KQo", "KJs", "KJo", "KTs", "KTo", "K9s", "K9o"}},
        {"TT-77", {"TT", "99", "88", "77"}},
        {"77-TT", {"TT", "99", "88", "77"}},
        {"22-22", {"22"}},
        {"AQs-AJs", {"AQs", "AJs"}},
        {"A2s-A5s", {"A5s", "A4s", "A3s", "A2s"}},
        {"AKo-A9o", {"AKo", "AQo", "AJo", "ATo", "A9o"}},
        {"A9o-AKo", {"AKo", "AQo", "AJo", "ATo", "A9o"}},
        {"KQ-KJ", {"KQs", "KQo", "KJs", "KJo"}},
        {"AKs, junk, QQ", {"AKs", "QQ"}},
        {"AKs,AKs,AK", {"AKs", "AKo"}},
        // The long s upper-cases to S.
        {"AK\u017F", {"AKs"}},
        // Rejected: kinds differ, pair with a kind, malformed tokens, weighted forms.
        {"KQs-KJo", {}},
        {"TT-99s", {}},
        {"KQs-KJ", {}},
        {"QQS", {}},
        {"QQO", {}},
        {"AK+S", {}},
        {"QQ++", {}},
        {"TT-", {}},
        {"TT-7", {}},
        {"TT-AK", {}},
        {"AK-TT", {}},
        {"AQS-AJO", {}},
        {"AQS-KJS", {}},
        {"AQS-AJSX", {}},
        {"AK+-AQ", {}},
        {"10", {}},
        {"A", {}},
        {"AKQ", {}},
        {"AHKH", {}},
        {"AhKh", {}},
        {"AKs:0.5", {}},
        {"50:AKs", {}},
        {"AK\u00E9", {}},
        // Malformed UTF-8 is never part of a token: a long s cut short or over-long.
        {"AK\xC5", {}},
        {"AK\xC5"
         "A",
         {}},
        {"AK\xC1\xB3", {}},
        {"AK\xE0\x81\xB3", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        // The raw text goes into the trace because it is the only thing that names a failing case.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parsedLabels(c.text), c.labels);
    }
}

TEST(RangeParser, PlusRunsOverWholeRowsAndDiagonal)
{
    EXPECT_EQ(parsedLabels("22+"), allLabels([](const RangeCell& c) { return c.isPair(); }));
    EXPECT_EQ(parsedLabels("A2+"),
              allLabels([](const RangeCell& c) { return !c.isPair() && c.highRank() == Rank::ace; }));
    // Twelve lower cards, each suited and offsuit, make 24 classes.
    EXPECT_EQ(parsedLabels("A2+").size(), 24u);

    HandRange grid;
    RangeParser::parse("qq+,aks", grid);
    // Three pairs of 6 and one suited class of 4 make 22 combinations.
    EXPECT_EQ(grid.totalSelectedCombos(), 22);
}

TEST(RangeParser, ParseReplacesWeightsCellByCell)
{
    MemoryKeyValueStore store;
    HandRange grid(&store);
    // One old weight lies on a cell the text does not name and must go to 0; the other lies on AKs
    // and must be replaced by 1, which selectedLabels verifies.
    grid.setWeight(0.4, 5, 5);
    grid.setWeight(0.7, 0, 1);
    int changes = 0;
    const auto connection = grid.cellsChanged.connect([&] { ++changes; });

    RangeParser::parse("AKs, QQ, junk, AKs", grid);

    // One whole-grid clear, then one change per named cell (AKs named twice).
    EXPECT_EQ(changes, 1 + 3);
    EXPECT_EQ(selectedLabels(grid), (std::set<std::string>{"AKs", "QQ"}));
    EXPECT_EQ(grid.cell(5, 5).weight, 0.0);

    // A second grid on the same store sees the same cells, so parsing persists its result like any
    // other edit.
    HandRange reloaded(&store);
    EXPECT_EQ(reloaded.cells(), grid.cells());

    // Text that names no cell still clears the grid, so empty input means an empty range and not
    // "leave unchanged".
    RangeParser::parse("", grid);
    EXPECT_TRUE(selectedLabels(grid).empty());
    RangeParser::parse("junk, 10", grid);
    EXPECT_TRUE(selectedLabels(grid).empty());
}

TEST(RangeParser, CellsOfKeepsExpansionOrder)
{
    const auto cells = RangeParser::cellsOf("a9o-ako");
    // An index is row * 13 + column, so A9o in row 5 and column 0 is 65. The list runs from the
    // highest hand down even though the token was written from the lowest up.
    std::vector<int> indexes(cells.begin(), cells.end());
    // AKo, AQo, AJo, ATo, A9o sit in column 0 below the diagonal.
    EXPECT_EQ(indexes, (std::vector<int>{13, 26, 39, 52, 65}));
    const auto pairs = RangeParser::cellsOf("QQ+");
    // Neighbouring pairs lie 14 apart, one row and one column further on.
    EXPECT_EQ(std::vector<int>(pairs.begin(), pairs.end()), (std::vector<int>{0, 14, 28}));
    const auto both = RangeParser::cellsOf("A2+");
    EXPECT_EQ(both.size, 24);
    // When both kinds are meant, the suited cell comes directly before the offsuit one of the same
    // ranks.
    EXPECT_EQ(both.index[0], 1);  // AKs
    EXPECT_EQ(both.index[1], 13); // AKo
    // Two classes written without a separator are one malformed token, not two hands.
    EXPECT_TRUE(RangeParser::cellsOf("AKsAKs").empty());
}
