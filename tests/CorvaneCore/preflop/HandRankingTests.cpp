/*
 * Checks the ranking of the 169 starting-hand classes: the texts of the ranking modes, the naming
 * of grid cells, the value tables, the class orders and the weight grids cut from an order. The
 * two literal label lists are the reference for the orders; labels() turns a computed order into
 * text for comparison, and refOf() goes the other way, from a label to its cell. The top-percent
 * test takes its orders from HandRanking itself, so when an order is wrong, the order test fails
 * first and the selection cases are likely to fail with it.
 */
#include "CorvaneCore/base/Error.h"
#include "CorvaneCore/preflop/HandRanking.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <unordered_set>

using namespace corvane;

namespace {

// The two orders position by position, strongest first.
const std::vector<std::string> chartOrder{
    "AA",  "KK",  "AKs", "QQ",  "AKo", "JJ",  "AQs", "TT",  "AQo", "99",  "AJs", "88",  "ATs", "AJo", "77",  "66",
    "ATo", "A9s", "55",  "A8s", "KQs", "44",  "A9o", "A7s", "KJs", "A5s", "A8o", "A6s", "A4s", "33",  "KTs", "A7o",
    "A3s", "KQo", "A2s", "A5o", "A6o", "A4o", "KJo", "QJs", "A3o", "22",  "K9s", "A2o", "KTo", "QTs", "K8s", "K7s",
    "JTs", "K9o", "K6s", "QJo", "Q9s", "K5s", "K8o", "K4s", "QTo", "K7o", "K3s", "K2s", "Q8s", "K6o", "J9s", "K5o",
    "Q9o", "JTo", "K4o", "Q7s", "T9s", "Q6s", "K3o", "J8s", "Q5s", "K2o", "Q8o", "Q4s", "J9o", "Q3s", "T8s", "J7s",
    "Q7o", "Q2s", "Q6o", "98s", "Q5o", "J8o", "T9o", "J6s", "T7s", "J5s", "Q4o", "J4s", "J7o", "Q3o", "97s", "T8o",
    "J3s", "T6s", "Q2o", "J2s", "87s", "J6o", "98o", "T7o", "96s", "J5o", "T5s", "T4s", "86s", "J4o", "T6o", "97o",
    "T3s", "76s", "95s", "J3o", "T2s", "87o", "85s", "96o", "T5o", "J2o", "75s", "94s", "T4o", "65s", "86o", "93s",
    "84s", "95o", "T3o", "76o", "92s", "74s", "54s", "T2o", "85o", "64s", "83s", "94o", "75o", "82s", "73s", "93o",
    "65o", "53s", "63s", "84o", "92o", "43s", "74o", "72s", "54o", "64o", "52s", "62s", "83o", "42s", "82o", "73o",
    "53o", "63o", "32s", "43o", "72o", "52o", "62o", "42o", "32o",
};
// AKs shows how the lists differ: it is third in the chart order but eighth here, behind the seven
// pairs from AA to 88. Swapping the two modes therefore fails at the third entry already.
const std::vector<std::string> equityOrder{
    "AA",  "KK",  "QQ",  "JJ",  "TT",  "99",  "88",  "AKs", "77",  "AQs", "AJs", "AKo", "ATs", "AQo", "AJo", "KQs",
    "66",  "A9s", "ATo", "KJs", "A8s", "KTs", "KQo", "A7s", "A9o", "KJo", "55",  "QJs", "K9s", "A5s", "A6s", "A8o",
    "KTo", "QTs", "A4s", "A7o", "K8s", "A3s", "QJo", "K9o", "A5o", "A6o", "Q9s", "K7s", "JTs", "A2s", "QTo", "44",
    "A4o", "K6s", "K8o", "Q8s", "A3o", "K5s", "J9s", "Q9o", "JTo", "K7o", "A2o", "K4s", "Q7s", "K6o", "K3s", "T9s",
    "J8s", "33",  "Q6s", "Q8o", "K5o", "J9o", "K2s", "Q5s", "T8s", "K4o", "J7s", "Q4s", "Q7o", "T9o", "J8o", "K3o",
    "Q6o", "Q3s", "98s", "T7s", "J6s", "K2o", "22",  "Q2s", "Q5o", "J5s", "T8o", "J7o", "Q4o", "97s", "J4s", "T6s",
    "J3s", "Q3o", "98o", "87s", "T7o", "J6o", "96s", "J2s", "Q2o", "T5s", "J5o", "T4s", "97o", "86s", "J4o", "T6o",
    "95s", "T3s", "76s", "J3o", "87o", "T2s", "85s", "96o", "J2o", "T5o", "94s", "75s", "T4o", "93s", "86o", "65s",
    "84s", "95o", "T3o", "92s", "76o", "74s", "T2o", "54s", "85o", "64s", "83s", "94o", "75o", "82s", "73s", "93o",
    "65o", "53s", "63s", "84o", "92o", "43s", "74o", "72s", "54o", "64o", "52s", "62s", "83o", "42s", "82o", "73o",
    "53o", "63o", "32s", "43o", "72o", "52o", "62o", "42o", "32o",
};

// Keeps the order of the input, since the caller compares position by position. Comparing labels
// rather than cells makes a mismatch readable in the test output.
std::vector<std::string> labels(const std::vector<HandClassRef>& refs)
{
    std::vector<std::string> out;
    for (const auto& ref : refs)
        out.push_back(ref.label());
    return out;
}

// Searches the whole grid by label, so it relies on label() giving each cell its own text. An
// unknown label is reported but does not stop the test, because the fatal GoogleTest macros work
// only in functions returning void; the caller carries on with a default reference.
HandClassRef refOf(const std::string& label)
{
    for (int row = 0; row < GRID_SIZE; ++row)
        for (int col = 0; col < GRID_SIZE; ++col)
            if (HandClassRef{row, col}.label() == label)
                return {row, col};
    ADD_FAILURE() << "no class " << label;
    return {};
}

} // namespace

TEST(HandRankingMode, HasItsRawTextsAndNames)
{
    EXPECT_EQ(rawValue(HandRankingMode::sklanskyChubukov), "sklanskyChubukov");
    EXPECT_EQ(rawValue(HandRankingMode::equityVsRandom), "equityVsRandom");
    EXPECT_EQ(displayName(HandRankingMode::sklanskyChubukov), "Hand strength (chart)");
    EXPECT_EQ(displayName(HandRankingMode::equityVsRandom), "Equity vs. random hand");
    EXPECT_EQ(allHandRankingModes.front(), HandRankingMode::sklanskyChubukov);
    EXPECT_EQ(handRankingModeFromRaw("equityVsRandom"), HandRankingMode::equityVsRandom);
    // The lookup is case-sensitive, and a text that matches no mode gives nullopt instead of a
    // default mode.
    EXPECT_EQ(handRankingModeFromRaw("EquityVsRandom"), std::nullopt);
    EXPECT_EQ(handRankingModeFromRaw(""), std::nullopt);
}

TEST(HandRankingMode, CodesAsItsRawText)
{
    EXPECT_EQ(nlohmann::json(HandRankingMode::sklanskyChubukov), "sklanskyChubukov");
    EXPECT_EQ(nlohmann::json("equityVsRandom").get<HandRankingMode>(), HandRankingMode::equityVsRandom);
    // A text naming no mode and a value that is not a string must end in the same DataCorrupted,
    // so that a caller has one error type to catch and not also the JSON library's own type error.
    EXPECT_THROW(nlohmann::json("chart").get<HandRankingMode>(), DataCorrupted);
    EXPECT_THROW(nlohmann::json(1).get<HandRankingMode>(), DataCorrupted);
}

TEST(HandClassRef, NamesItsCell)
{
    // Rows and columns count down from the ace at 0 to the deuce at 12. Cells right of the
    // diagonal are suited and cells left of it offsuit, with the higher rank named first in both:
    // (0, 1) is AKs, (1, 0) is AKo.
    EXPECT_EQ(HandClassRef(0, 0).label(), "AA");
    EXPECT_EQ(HandClassRef(0, 1).label(), "AKs");
    EXPECT_EQ(HandClassRef(1, 0).label(), "AKo");
    EXPECT_EQ(HandClassRef(12, 11).label(), "32o");
    // Cells are numbered row by row: 12 * 13 + 11 = 167, one short of the last cell, 168.
    EXPECT_EQ(HandClassRef(12, 11).cellIndex(), 167);
    EXPECT_NE(HandClassRef(0, 1), HandClassRef(1, 0));
    // A hash that treats row and column alike, such as a plain sum or xor, would make each suited
    // class collide with its offsuit twin.
    EXPECT_NE(std::hash<HandClassRef>{}({0, 1}), std::hash<HandClassRef>{}({1, 0}));
}

TEST(HandRanking, TablesHoldEveryClassOnce)
{
    // 13 pairs of 6 combinations, 78 suited classes of 4 and 78 offsuit classes of 12: 78 + 312 +
    // 936 = 1326.
    EXPECT_EQ(HandRanking::totalCombos, 1326);
    EXPECT_EQ(HandRanking::sklanskyChubukovValue().size(), 169u);
    EXPECT_EQ(HandRanking::sklanskyChubukovPreciseValue().size(), 168u);
    EXPECT_EQ(HandRanking::equityVsRandomEquity().size(), 169u);
    EXPECT_FALSE(HandRanking::sklanskyChubukovPreciseValue().contains("AA"));
    // valueOf() answers 0.0 for a missing label instead of failing. AA has no precise value, so
    // sorting by that table alone, strongest first, would put AA last.
    EXPECT_EQ(HandRanking::valueOf(HandRanking::sklanskyChubukovPreciseValue(), "AA"), 0.0);
    EXPECT_EQ(HandRanking::valueOf(HandRanking::equityVsRandomEquity(), "AKx"), 0.0);
    for (int row = 0; row < GRID_SIZE; ++row)
        for (int col = 0; col < GRID_SIZE; ++col) {
            const std::string label = HandClassRef{row, col}.label();
            SCOPED_TRACE(label);
            EXPECT_TRUE(HandRanking::sklanskyChubukovValue().contains(label));
            EXPECT_TRUE(HandRanking::equityVsRandomEquity().contains(label));
            EXPECT_EQ(HandRanking::sklanskyChubukovPreciseValue().contains(label), label != "AA");
        }

    // A set drops duplicates, so a size equal to the table's proves that no two classes share a
    // value. Precise values and equities can therefore rank classes without ties, which the chart
    // numbers below cannot.
    std::set<double> precise, equity;
    for (const auto& [label, value] : HandRanking::sklanskyChubukovPreciseValue())
        precise.insert(value);
    for (const auto& [label, value] : HandRanking::equityVsRandomEquity())
        equity.insert(value);
    EXPECT_EQ(precise.size(), 168u);
    EXPECT_EQ(equity.size(), 169u);

    // Chart numbers: whole from 10 up, one decimal below; 47 values shared by 2 to 5 classes.
    std::map<double, int> holders;
    for (const auto& [label, value] : HandRanking::sklanskyChubukovValue()) {
        SCOPED_TRACE(label);
        // Scaling by 10 turns a one-decimal number into a whole one, so the same rounding check
        // serves both ranges: 1.1 becomes 11, while 36 stays as it is.
        const double scale = value >= 10 ? 1 : 10;
        EXPECT_EQ(std::round(value * scale), value * scale);
        ++holders[value];
    }
    int shared = 0;
    for (const auto& [value, count] : holders) {
        EXPECT_LE(count, 5);
        shared += count >= 2;
    }
    EXPECT_EQ(shared, 47);
}

TEST(HandRanking, TablesAgreeWithTheKnownRows)
{
    struct Row {
        const char* label;
        double chart;
        double precise; // 0 where the table has no entry
        double equity;
    };
    // KJs, A5s and A8o share the chart number 36, and AQo and 99 share 96; their precise values
    // tell them apart and agree with their places in chartOrder. The equity column ranks
    // differently: 99 is above AKs there.
    const Row rows[] = {
        {"AA", 999, 0, 85.20371330210104},         {"KK", 477, 476.9977, 82.3956797867859},
        {"QQ", 239, 239.0041, 79.92516406108318},  {"AKs", 277, 277.255, 67.04463230923518},
        {"AKo", 166, 165.9436, 65.32007178870202}, {"ATs", 70, 69.4565, 64.60238678769801},
        {"AQo", 96, 96.3351, 64.43183937298183},   {"99", 96, 95.707, 72.05725194515335},
        {"KJs", 36, 36.3106, 62.56734013090561},   {"A5s", 36, 36.1461, 59.92292561629816},
        {"A8o", 36, 35.4783, 59.872605088625306},  {"22", 24, 24.0271, 50.334019078435624},
        {"72o", 1.1, 1.1217, 34.58364731534416},   {"32o", 0.9, 0.9127, 32.30322812695285},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(HandRanking::valueOf(HandRanking::sklanskyChubukovValue(), row.label), row.chart);
        EXPECT_EQ(HandRanking::valueOf(HandRanking::sklanskyChubukovPreciseValue(), row.label), row.precise);
        EXPECT_NEAR(HandRanking::valueOf(HandRanking::equityVsRandomEquity(), row.label), row.equity, 1e-9);
    }
}

TEST(HandRanking, OrdersAreTheChartAndEquityOrders)
{
    EXPECT_EQ(labels(HandRanking::order(HandRankingMode::sklanskyChubukov)), chartOrder);
    EXPECT_EQ(labels(HandRanking::order(HandRankingMode::equityVsRandom)), equityOrder);
    EXPECT_EQ(HandRanking::sklanskyChubukovOrder(), HandRanking::order(HandRankingMode::sklanskyChubukov));
    EXPECT_EQ(HandRanking::equityVsRandomOrder(), HandRanking::order(HandRankingMode::equityVsRandom));
    for (HandRankingMode mode : allHandRankingModes) {
        SCOPED_TRACE(rawValue(mode));
        const auto order = HandRanking::order(mode);
        // No duplicates among the entries, together with the list comparison above, means that
        // every class appears exactly once. A repeated class would be counted twice when a
        // percentage is filled.
        EXPECT_EQ(std::unordered_set<HandClassRef>(order.begin(), order.end()).size(), 169u);
    }
}

TEST(HandRanking, TopPercentSelectsAlongTheOrder)
{
    const auto chart = HandRanking::sklanskyChubukovOrder();
    const auto equity = HandRanking::equityVsRandomOrder();
    const std::vector<HandClassRef> none;
    // AA, KK and AKs only, 6 + 6 + 4 = 16 combinations, for the case where the order runs out
    // before the target is reached.
    const std::vector<HandClassRef> shortOrder(chart.begin(), chart.begin() + 3);
    const double nan = std::numeric_limits<double>::quiet_NaN();

    struct Case {
        const char* name;
        double percent;
        const std::vector<HandClassRef>* order;
        int target;          // combinations selected
        int whole;           // leading classes of the order taken whole
        const char* partial; // the class filled partly, or nullptr
        double partialWeight;
    };
    // The target is the percentage of 1326 rounded to a whole number: 1% is 13.26, so 13. AA and
    // KK use up 12, and the one combination left is a quarter of the four in AKs. Halves round up,
    // as 25% gives 331.5 and selects 332, and 0.03% gives 0.3978 and selects nothing. Percentages
    // outside 0 to 100 act like the nearest limit, and NaN selects everything. The percentage
    // always refers to the full 1326, even for a shorter order.
    const Case cases[] = {
        {"1% chart", 1, &chart, 13, 2, "AKs", 0.25},
        {"1% equity", 1, &equity, 13, 2, "QQ", 1.0 / 6},
        {"10% chart", 10, &chart, 133, 20, "KQs", 0.25},
        {"10% equity", 10, &equity, 133, 20, "A8s", 0.75},
        {"25% chart", 25, &chart, 332, 46, "K8s", 0.5},
        {"50% chart", 50, &chart, 663, 90, "Q4o", 5.0 / 12},
        {"50% equity", 50, &equity, 663, 90, "T8o", 5.0 / 12},
        {"0.04% chart", 0.04, &chart, 1, 0, "AA", 1.0 / 6},
        {"0.04% equity", 0.04, &equity, 1, 0, "AA", 1.0 / 6},
        {"0.03%", 0.03, &chart, 0, 0, nullptr, 0},
        {"0%", 0, &chart, 0, 0, nullptr, 0},
        {"negative", -5, &equity, 0, 0, nullptr, 0},
        {"100%", 100, &chart, 1326, 169, nullptr, 0},
        {"more than 100%", 250, &equity, 1326, 169, nullptr, 0},
        {"not a number", nan, &chart, 1326, 169, nullptr, 0},
        {"empty order", 50, &none, 0, 0, nullptr, 0},
        {"short order", 50, &shortOrder, 16, 3, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto weights = HandRanking::topPercentWeights(c.percent, *c.order);
        // Fatal on purpose: the loops below index the rows, which must not happen on a grid with
        // fewer of them.
        ASSERT_EQ(weights.size(), 13u);
        std::vector<std::vector<double>> expected(13, std::vector<double>(13, 0.0));
        for (int i = 0; i < c.whole; ++i)
            expected[(*c.order)[i].row][(*c.order)[i].col] = 1.0;
        if (c.partial) {
            const HandClassRef ref = refOf(c.partial);
            // Guards the table itself: the partly filled class has to be the one right after the
            // whole classes. For 10% of the chart, the first 20 classes hold 132 combinations and
            // KQs comes next.
            EXPECT_EQ((*c.order)[c.whole], ref);
            expected[ref.row][ref.col] = c.partialWeight;
        }
        // An exact comparison, so every cell outside the selection must be precisely 0 and a
        // fraction must be the same double as, for example, 5.0 / 12.
        EXPECT_EQ(weights, expected);

        // Weights the cells by their combinations to get back to the target, which checks the
        // table's whole and partial columns against its target: 132 + 0.25 * 4 = 133. The
        // tolerance covers fractions such as 1.0 / 6 that a double cannot hold exactly.
        double combos = 0;
        for (int row = 0; row < GRID_SIZE; ++row)
            for (int col = 0; col < GRID_SIZE; ++col)
                combos += weights[row][col] * HandClassRef{row, col}.comboCount();
        EXPECT_NEAR(combos, c.target, 1e-9);
    }
}
