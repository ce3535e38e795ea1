/*
 * Passes hand-built round results, a request and a list of villain names to equityEachVillain,
 * then checks the row order, labels, combo counts, percentages, caption and method text that come
 * back. eachRequest supplies the shared request and resultOf the figures for one villain, so a
 * test varies the results, Hero's side or the villain side. The last test calls equityRowCount
 * directly, because the count text depends on Hero's side.
 */
#include "Corvane/equity/EquityVillainRows.h"
#include "tests/Corvane/equity/EquityTextTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;
using Inputs = EquityCalcInputs;
using VillainResult = EquityRoundResult::VillainResult;

namespace {

// The board takes one king and one seven, so villains 2 and 3 each have three pairs left, while
// villain 1's aces are untouched.
Inputs eachRequest(Inputs::HeroSide hero)
{
    Inputs inputs;
    inputs.hero = std::move(hero);
    inputs.villain = Inputs::Each{{{1, pairWeights('A')}, {2, pairWeights('K')}, {3, pairWeights('7')}}};
    inputs.board = boardOf({"Kd", "7c", "2h"});
    return inputs;
}

EquityResult resultOf(double win, double tie, double loss, double combos, bool estimate = false)
{
    EquityResult result;
    result.win = win;
    result.tie = tie;
    result.loss = loss;
    // A tie is worth half a win: 40 won and 1 tied give 40.5.
    result.equity = win + tie / 2;
    result.combos = combos;
    result.isMonteCarlo = estimate;
    return result;
}

TEST(EquityVillainRowsTest, RowsFollowTheResultAndSkipWhatCountedNothing)
{
    const Inputs request = eachRequest(hand("As", "Kh"));
    EquityAverage average;
    average.equity = 81.25;
    average.win = 80;
    average.tie = 2.5;
    average.loss = 17.5;
    average.quarters = {0.5, 0, 0, 2.5};
    // Slot 2 stands before slot 1 to show that rows keep the order of the results. Three entries
    // must drop out: slot 1 without figures, slot 3 with 0 combos, and slot 4, which the request
    // does not have.
    const std::vector<VillainResult> results{
        {2, resultOf(70, 0, 30, 3), std::nullopt}, {1, std::nullopt, std::nullopt},
        {3, resultOf(50, 0, 50, 0), std::nullopt}, {1, std::nullopt, average},
        {4, resultOf(50, 0, 50, 1), std::nullopt},
    };
    // Villain 2 is left out, so his row has to fall back to a label built from the slot.
    const std::vector<EquityHeadline::Villain> villains{{1, u"Villain 1"_s, u"Villain 1 · Alex"_s}};

    const auto body = equityEachVillain(results, request, villains);
    ASSERT_EQ(body.rows.size(), 2u);
    EXPECT_EQ(body.rows[0].slot, 2);
    EXPECT_EQ(body.rows[0].label, u"Villain 2"_s);
    // Three king pairs miss the board, and Hero’s K♥ is in two of them.
    EXPECT_EQ(body.rows[0].count, u"1 of 3 combos"_s);
    EXPECT_EQ(body.rows[0].number, u"70.0%"_s);
    EXPECT_EQ(body.rows[0].parts[2].value, u"30.0%"_s);
    EXPECT_DOUBLE_EQ(body.rows[0].barShares[0].fraction, 0.7);

    EXPECT_EQ(body.rows[1].label, u"Villain 1 · Alex"_s);
    // Hero's A♠ is in three of the six ace pairs.
    EXPECT_EQ(body.rows[1].count, u"3 of 6 combos"_s);
    EXPECT_EQ(body.rows[1].number, u"81.3%"_s);
    EXPECT_EQ(body.method, u"exact"_s);
    EXPECT_EQ(body.caption, u"Hero’s equity against each villain alone · exact"_s);
}

TEST(EquityVillainRowsTest, TheMethodIsTheLastRowsAndExactWithoutRows)
{
    const Inputs request = eachRequest(Inputs::Range{pairWeights('Q')});
    auto body =
        equityEachVillain(std::vector<VillainResult>{{1, resultOf(40, 1, 59, 6, true), std::nullopt}}, request, {});
    ASSERT_EQ(body.rows.size(), 1u);
    // The 40.5 is an estimate, so it reads as a whole percent, rounded up.
    EXPECT_EQ(body.rows[0].number, u"41%"_s);
    EXPECT_EQ(body.rows[0].count, u"6 combos"_s);
    EXPECT_EQ(body.caption, u"Hero’s equity against each villain alone · estimate"_s);

    body = equityEachVillain(std::vector<VillainResult>{{1, resultOf(40, 1, 59, 6, true), std::nullopt},
                                                        {2, resultOf(40, 0, 60, 3), std::nullopt}},
                             request, {});
    // The estimate comes first and the exact row last, and the last one decides.
    EXPECT_EQ(body.method, u"exact"_s);

    body = equityEachVillain(std::vector<VillainResult>{{1, std::nullopt, std::nullopt}}, request, {});
    EXPECT_TRUE(body.rows.empty());
    EXPECT_EQ(body.caption, u"Hero’s equity against each villain alone · exact"_s);
}

TEST(EquityVillainRowsTest, ASingleVillainRequestHasNoRows)
{
    Inputs request = eachRequest(hand("As", "Kh"));
    // With one villain even the caption stays empty, unlike an Each request whose rows all dropped
    // out.
    request.villain = Inputs::VillainRange{1, pairWeights('A')};
    const auto body =
        equityEachVillain(std::vector<VillainResult>{{1, resultOf(70, 0, 30, 3), std::nullopt}}, request, {});
    EXPECT_TRUE(body.rows.empty());
    EXPECT_TRUE(body.caption.isEmpty());
    EXPECT_TRUE(body.method.isEmpty());
}

TEST(EquityVillainRowsTest, RowCountsFollowHerosSide)
{
    const ComboWeights aces = pairWeights('A');
    // A single live Hero combination rules the villain's out; several rule nothing out.
    EXPECT_EQ(equityRowCount(aces.entries(), eachRequest(Inputs::Range{weightsOf({"AsAh"})})), u"1 combo"_s);
    // AsAh would block five of the six pairs, but Hero may hold QsQh instead, so all six stay.
    EXPECT_EQ(equityRowCount(aces.entries(), eachRequest(Inputs::Range{weightsOf({"AsAh", "QsQh"})})), u"6 combos"_s);
    EXPECT_EQ(equityRowCount(aces.entries(), eachRequest(hand("As", "Kh"))), u"3 of 6 combos"_s);
    EXPECT_EQ(equityRowCount(aces.entries(), eachRequest(Inputs::Hand{card("As"), std::nullopt})), u"0 combos"_s);
}

} // namespace
