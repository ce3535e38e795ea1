/*
 * Checks the conversions between ranges in memory, maps of weights in saved records, and the
 * lists, boards and ranges of the file format. Each direction is tested for what it normalizes or
 * drops, and round trips show what has to come back unchanged. The two weight forms follow
 * different rules: entries of a map that are not above zero are ignored, while in a list they
 * remove what an earlier entry set. Expected ranges are built by rangeOf directly, without the
 * conversions under test.
 */
#include "CorvanePersistence/library/RangeConversions.h"
#include "CorvanePersistence/rangefiles/ComboCoding.h"
#include "CorvanePersistence/rangefiles/CrangeCodec.h"
#include "CorvanePersistence/store/StoreDate.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

using namespace corvane;
using Slots = std::vector<std::optional<Card>>;
using OptionalTexts = std::vector<std::optional<std::string>>;

namespace {

// The text must name a readable combination, because the result is used without a check. Either
// card order will do: "KhAh" and "AhKh" are one holding.
HandCombo combo(const char* text)
{
    return *ComboCoding::combo(text);
}

// As with combo, only for texts known to be readable. Unreadable cards are tested by passing their
// text to the conversions.
Card cardOf(const char* text)
{
    return *Card::from(text);
}

WeightedRange rangeOf(std::initializer_list<std::pair<const char*, double>> entries)
{
    WeightedRange range;
    for (const auto& [text, weight] : entries)
        range.set(combo(text), weight);
    return range;
}

// Everything but the weights is fixed, and the test of the file form repeats these values. The
// fractions .25 and .5 are exact in binary, so the times can be compared for equality after
// conversion.
std::shared_ptr<RangeModel> savedRange(RangeModel::ComboWeights weights)
{
    return std::make_shared<RangeModel>(Uuid::random(), "CO open", std::vector<std::string>{"cash", "6max"},
                                        std::move(weights), "green", "vs. reg", storeDate({700000000.25}),
                                        storeDate({700000100.5}), 1);
}

} // namespace

TEST(RangeConversions, RangeToMapAndListKeepsWeightsUnderWrittenStrings)
{
    // "KhAh" is given in the other card order on purpose: both forms must come out under the
    // written string "AhKh".
    const auto range = rangeOf({{"KhAh", 0.5}, {"AsKs", 1}});
    EXPECT_EQ(RangeConversions::comboWeights(range), (RangeModel::ComboWeights{{"AhKh", 0.5}, {"AsKs", 1}}));
    EXPECT_EQ(RangeConversions::crangeCombos(range), (std::vector<CrangeCombo>{{"AhKh", 0.5}, {"AsKs", 1}}));
    EXPECT_TRUE(RangeConversions::comboWeights(WeightedRange{}).empty());
    EXPECT_TRUE(RangeConversions::crangeCombos(WeightedRange{}).empty());
}

TEST(RangeConversions, ListIsSortedByByteOrderNotStrength)
{
    // Entered in mixed order, so the sorted result cannot come from the order of insertion.
    const auto range = rangeOf({{"KcQc", 0.1},
                                {"AsKs", 0.2},
                                {"Tc9c", 0.3},
                                {"AcAd", 0.4},
                                {"2c2d", 0.5},
                                {"JcTc", 0.6},
                                {"Ah2h", 0.7},
                                {"QcJc", 0.8},
                                {"9c8c", 0.9},
                                {"Ac2c", 1}});
    std::vector<std::string> order;
    for (const auto& entry : RangeConversions::crangeCombos(range))
        order.push_back(entry.combo);
    // In byte order digits come before letters and letters go by the alphabet, so "Tc9c" is last
    // although a ten ranks below a jack, and "Ac2c" precedes "AcAd" because '2' is below 'A'.
    const std::vector<std::string> expected{"2c2d", "9c8c", "Ac2c", "AcAd", "Ah2h",
                                            "AsKs", "JcTc", "KcQc", "QcJc", "Tc9c"};
    EXPECT_EQ(order, expected);
}

TEST(RangeConversions, ListOfEveryHoldingIsStrictlyAscending)
{
    WeightedRange full;
    // The weight has to be above zero for every holding to appear in the list, and 0.5 would also
    // reveal a conversion that turned each weight into 1.
    for (int i = 0; i < COMBO_NB; ++i)
        full.setAt(i, 0.5);
    const auto combos = RangeConversions::crangeCombos(full);
    ASSERT_EQ(combos.size(), std::size_t(COMBO_NB));
    // Strictly less, not less or equal, so this also proves that no holding is listed twice.
    for (std::size_t i = 1; i < combos.size(); ++i)
        EXPECT_LT(combos[i - 1].combo, combos[i].combo);
    EXPECT_EQ(RangeConversions::weightedRange(combos), full);
    EXPECT_EQ(RangeConversions::weightedRange(RangeConversions::comboWeights(full)), full);
}

TEST(RangeConversions, MapToRangeSkipsUnreadableKeysAndClamps)
{
    struct Case {
        const char* name;
        RangeModel::ComboWeights map;
        WeightedRange range;
    };
    // Weights are held to 0...1, so 1.7 and infinity become 1, while zero, negative and NaN
    // weights set nothing. Outer spaces, tabs and lower case in a key are accepted, but an inner
    // space or a line feed is not. In that case the unreadable keys carry 1 and sort later, so
    // reading either would replace the expected 0.5.
    const Case cases[] = {
        {"mixed keys", {{"KhAh", 1.7}, {"xx", 1}, {"KdKc", 0}}, rangeOf({{"AhKh", 1}})},
        {"negative and NaN",
         {{"AsKs", -0.5}, {"QsQh", std::numeric_limits<double>::quiet_NaN()}, {"2c2d", 0.25}},
         rangeOf({{"2c2d", 0.25}})},
        {"lenient keys", {{" ahkh\t", 0.5}, {"Ah Kh", 1}, {"AhKh\n", 1}}, rangeOf({{"AhKh", 0.5}})},
        {"infinities",
         {{"AsKs", std::numeric_limits<double>::infinity()}, {"QsQh", -std::numeric_limits<double>::infinity()}},
         rangeOf({{"AsKs", 1}})},
        {"empty", {}, WeightedRange{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RangeConversions::weightedRange(c.map), c.range);
    }
}

TEST(RangeConversions, AKeyNotAboveZeroNeverErasesAnotherKeyForTheSameHolding)
{
    struct Case {
        const char* name;
        RangeModel::ComboWeights map;
        WeightedRange range;
    };
    // Before and after refer to the key order of the map: "AsKd" comes before "KdAs", and "asKd"
    // after "AsKd" since lower case sorts later. With two weights above zero the later key wins,
    // so 0.5 and then 0.25 gives 0.25.
    const Case cases[] = {
        {"zero after", {{"AsKd", 0.5}, {"KdAs", 0}}, rangeOf({{"AsKd", 0.5}})},
        {"negative after", {{"AsKd", 0.5}, {"KdAs", -1}}, rangeOf({{"AsKd", 0.5}})},
        {"NaN after", {{"AsKd", 0.5}, {"asKd", std::numeric_limits<double>::quiet_NaN()}}, rangeOf({{"AsKd", 0.5}})},
        {"zero before", {{"AsKd", 0}, {"KdAs", 0.75}}, rangeOf({{"AsKd", 0.75}})},
        {"both above zero", {{"AsKd", 0.5}, {"KdAs", 0.25}}, rangeOf({{"AsKd", 0.25}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RangeConversions::weightedRange(c.map), c.range);
    }
}

TEST(RangeConversions, ListToRangeAppliesEntriesInOrder)
{
    struct Case {
        const char* name;
        std::vector<CrangeCombo> list;
        WeightedRange range;
    };
    // The order is that of the list, and here a zero or negative weight counts: 1, then -1, then
    // 0.3 for one holding ends at 0.3. "AhAh" is skipped because it names one card twice, and a
    // weight of 2 is held to 1.
    const Case cases[] = {
        {"later zero removes", {{"AhKh", 1}, {"KhAh", 0}}, WeightedRange{}},
        {"later weight wins", {{"AhKh", 0.2}, {"AhKh", 0.8}}, rangeOf({{"AhKh", 0.8}})},
        {"removed then set again", {{"AhKh", 1}, {"AhKh", -1}, {"khah", 0.3}}, rangeOf({{"AhKh", 0.3}})},
        {"unreadable skipped", {{"AhAh", 1}, {"1hKh", 1}, {"", 1}, {"AcAs", 2}}, rangeOf({{"AsAc", 1}})},
        {"infinity is full weight", {{"AhKh", std::numeric_limits<double>::infinity()}}, rangeOf({{"AhKh", 1}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RangeConversions::weightedRange(c.list), c.range);
    }
}

TEST(RangeConversions, BoardSlotsAndFileBoardKeepTheirLength)
{
    // Empty slots become nulls and are not dropped, so each card keeps its position. The fixed
    // array below follows the same rule with gaps between the cards.
    const Slots slots{cardOf("Ah"), cardOf("Kd"), cardOf("7c"), std::nullopt, std::nullopt};
    EXPECT_EQ(RangeConversions::crangeBoard(slots).cards,
              (OptionalTexts{"Ah", "Kd", "7c", std::nullopt, std::nullopt}));
    const std::array<std::optional<Card>, 5> five{std::nullopt, cardOf("Td"), std::nullopt, std::nullopt, cardOf("2s")};
    EXPECT_EQ(RangeConversions::crangeBoard(five).cards,
              (OptionalTexts{std::nullopt, "Td", std::nullopt, std::nullopt, "2s"}));
    EXPECT_TRUE(RangeConversions::crangeBoard(Slots{}).cards.empty());

    // A text that is no card gives an empty slot, so the cards after it do not move up: "kd" stays
    // fourth behind "zz".
    EXPECT_EQ(RangeConversions::board(CrangeBoard{{"Ah", std::nullopt, "zz", "kd"}}),
              (Slots{cardOf("Ah"), std::nullopt, std::nullopt, cardOf("Kd")}));
    // Card texts are read more strictly than combination keys: a leading space makes " Ah"
    // unreadable. A card that appears twice is kept twice.
    EXPECT_EQ(RangeConversions::board(CrangeBoard{{" Ah", "Ah", "Ah", "10h"}}),
              (Slots{std::nullopt, cardOf("Ah"), cardOf("Ah"), std::nullopt}));
    EXPECT_EQ(RangeConversions::board(RangeConversions::crangeBoard(slots)), slots);
}

TEST(RangeConversions, BoardScenarioTakesNonNullTextsInOrder)
{
    struct Case {
        const char* name;
        std::optional<CrangeBoard> board;
        std::vector<std::string> deadCards;
        std::vector<std::string> flop;
        std::optional<std::string> turn;
        std::optional<std::string> river;
    };
    // Nulls are passed over before the cards are dealt out: the first three texts make the flop,
    // the fourth the turn and the fifth the river. In the case with a gap "7c" is fourth in the
    // list but still belongs to the flop. The texts are copied as they are, readable or not.
    const Case cases[] = {
        {"dead card only", std::nullopt, {"2c"}, {}, std::nullopt, std::nullopt},
        {"full board with a gap",
         CrangeBoard{{"Ah", std::nullopt, "Kd", "7c", "2s", "3h"}},
         {},
         {"Ah", "Kd", "7c"},
         "2s",
         "3h"},
        {"two cards", CrangeBoard{{"Ah", "Kd"}}, {}, {"Ah", "Kd"}, std::nullopt, std::nullopt},
        {"all null", CrangeBoard{{std::nullopt, std::nullopt}}, {}, {}, std::nullopt, std::nullopt},
        {"empty board", CrangeBoard{}, {}, {}, std::nullopt, std::nullopt},
        {"texts unread", CrangeBoard{{"zz", "Ah", "Ah", "q"}}, {"x", "x"}, {"zz", "Ah", "Ah"}, "q", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto model = RangeConversions::boardScenario(c.board, c.deadCards);
        ASSERT_TRUE(model);
        EXPECT_EQ(model->flop(), c.flop);
        EXPECT_EQ(model->turn(), c.turn);
        EXPECT_EQ(model->river(), c.river);
        EXPECT_EQ(model->deadCards(), c.deadCards);
        EXPECT_NE(model->id(), Uuid());
        // The model comes back outside any context, so it is up to the caller to insert it if it
        // is to be saved.
        EXPECT_EQ(model->modelContext(), nullptr);
    }
    // No model is made only when there is neither a board nor a dead card. A board that is present
    // but empty still gives one, with a new id each time.
    EXPECT_FALSE(RangeConversions::boardScenario(std::nullopt, {}));
    const auto a = RangeConversions::boardScenario(CrangeBoard{}, {});
    const auto b = RangeConversions::boardScenario(CrangeBoard{}, {});
    EXPECT_NE(a->id(), b->id());
}

TEST(RangeConversions, BoardModelToFileBoardCopiesTextsWithoutNulls)
{
    // The texts go over unchanged, so "kd" keeps its lower case and "x" stays. The dead card is
    // not part of the board.
    BoardScenarioModel model(Uuid::random(), {"Ah", "kd", "x"}, "2s", std::nullopt, {"3c"});
    EXPECT_EQ(RangeConversions::crangeBoard(model).cards, (OptionalTexts{"Ah", "kd", "x", "2s"}));
    model.setTurn(std::nullopt);
    // A river without a turn moves up to fourth place, as no null marks the gap. Turned back into
    // a scenario, "9h" would therefore be the turn.
    model.setRiver("9h");
    EXPECT_EQ(RangeConversions::crangeBoard(model).cards, (OptionalTexts{"Ah", "kd", "x", "9h"}));
    model.setFlop({});
    model.setRiver(std::nullopt);
    EXPECT_TRUE(RangeConversions::crangeBoard(model).cards.empty());
}

TEST(RangeConversions, FileRangeToSavedRange)
{
    // The combinations cover each rule for lists: "KhAh" is rewritten and its 1.7 held to 1, "xx"
    // is skipped, "QsQh" becomes "QhQs", and "7d7c" with 0 removes the "7c7d" before it.
    CrangeRange range{.name = "BB defend",
                      .tags = {"mtt"},
                      .notes = "deep",
                      .color = "red",
                      .createdAt = {1.5},
                      .updatedAt = {2.5},
                      .combos = {{"KhAh", 1.7}, {"xx", 1}, {"QsQh", 0.5}, {"7c7d", 0.2}, {"7d7c", 0}},
                      .board = CrangeBoard{{"Ah"}},
                      .deadCards = {"2c"}};
    // Converting the same range twice must give two separate records that differ in id and agree
    // in every field checked below.
    const auto a = RangeConversions::rangeModel(range);
    const auto b = RangeConversions::rangeModel(range);
    EXPECT_NE(a->id(), b->id());
    for (const auto& model : {a, b}) {
        EXPECT_EQ(model->schemaVersion(), 1);
        EXPECT_EQ(model->name(), "BB defend");
        EXPECT_EQ(model->tags(), std::vector<std::string>{"mtt"});
        EXPECT_EQ(model->notes(), "deep");
        EXPECT_EQ(model->groupColor(), "red");
        EXPECT_EQ(model->createdAt(), storeDate(TimePoint{1.5}));
        EXPECT_EQ(model->updatedAt(), storeDate(TimePoint{2.5}));
        EXPECT_EQ(model->comboWeights(), (RangeModel::ComboWeights{{"AhKh", 1}, {"QhQs", 0.5}}));
        EXPECT_FALSE(model->analyses());
    }
    range.color.reset();
    EXPECT_FALSE(RangeConversions::rangeModel(range)->groupColor());
}

TEST(RangeConversions, FileTimesBeyondTheClockAreHeldAtItsEnds)
{
    struct Case {
        const char* file;
        StoreDate createdAt;
    };
    // The first case shows that zero in a file lies 978307200 seconds after the clock's own zero.
    // So -1e10 becomes -9021692800 and still fits, since 64 bits of nanoseconds reach about
    // 9223372036 seconds either way. -1.03e10 would be -9321692800 and 1e10 would be 10978307200,
    // both beyond that, so they stop at the ends and do not wrap around.
    const Case cases[] = {
        {R"({"range":{"createdAt":-1e10}})", StoreDate{std::chrono::seconds(-10000000000 + 978307200)}},
        {R"({"range":{"createdAt":-1.03e10}})", StoreDate::min()},
        {R"({"range":{"createdAt":-1e300}})", StoreDate::min()},
        {R"({"range":{"createdAt":1e10}})", StoreDate::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto model = RangeConversions::rangeModel(CrangeCodec::decode(c.file).range);
        EXPECT_EQ(model->createdAt(), c.createdAt);
        // The files give no updatedAt, and the record then holds the clock's own zero, not the
        // zero of the file's times.
        EXPECT_EQ(model->updatedAt(), StoreDate{});
    }
}

TEST(RangeConversions, SavedRangeToFileRange)
{
    const auto model = savedRange({{"KhAh", 1.5}, {"Qx", 1}, {"2d2c", 0.25}});
    // A null board pointer means the file range has no board at all and no dead cards. The weights
    // are cleaned on the way: 1.5 becomes 1, "Qx" is dropped, and "2d2c" is written "2c2d" and
    // sorted first.
    const auto plain = RangeConversions::crangeRange(*model, nullptr);
    const CrangeRange expected{.name = "CO open",
                               .tags = {"cash", "6max"},
                               .notes = "vs. reg",
                               .color = "green",
                               .createdAt = {700000000.25},
                               .updatedAt = {700000100.5},
                               .combos = {{"2c2d", 0.25}, {"AhKh", 1}},
                               .board = std::nullopt,
                               .deadCards = {}};
    EXPECT_EQ(plain, expected);

    // The missing river simply shortens the board to four texts, and the repeated dead card is
    // kept twice.
    const BoardScenarioModel board(Uuid::random(), {"Ah", "Kd", "7c"}, "2s", std::nullopt, {"3h", "3h"});
    const auto withBoard = RangeConversions::crangeRange(*model, &board);
    EXPECT_EQ(withBoard.board, (CrangeBoard{{"Ah", "Kd", "7c", "2s"}}));
    EXPECT_EQ(withBoard.deadCards, (std::vector<std::string>{"3h", "3h"}));
    EXPECT_EQ(withBoard.combos, expected.combos);
}

TEST(RangeConversions, SavedRangeSurvivesTheFileForm)
{
    // The keys are already in written form and the weights lie within 0...1, so nothing is
    // normalized and the maps must match exactly. 1e-9 shows that a tiny weight is not rounded
    // away to zero. The id is left out of the checks because rangeModel gives each record a new
    // one.
    const auto model = savedRange({{"AhKh", 0.5}, {"AsKs", 1}, {"2c2d", 1e-9}});
    const auto back = RangeConversions::rangeModel(RangeConversions::crangeRange(*model, nullptr));
    EXPECT_EQ(back->comboWeights(), model->comboWeights());
    EXPECT_EQ(back->name(), model->name());
    EXPECT_EQ(back->tags(), model->tags());
    EXPECT_EQ(back->groupColor(), model->groupColor());
    EXPECT_EQ(back->notes(), model->notes());
    EXPECT_EQ(back->createdAt(), model->createdAt());
    EXPECT_EQ(back->updatedAt(), model->updatedAt());
}
