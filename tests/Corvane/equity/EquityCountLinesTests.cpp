/*
 * Pins down the text shown beside an equity result and the numbers behind it. The first tests
 * check how many combinations of a range remain once known, dead and unknown cards are taken into
 * account. The next ones check how those counts, the answer's method and the request's street
 * become a count line with an optional explanation. The last ones check the full readout, which
 * joins that line with rounded percentages, bar shares and the price of a call.
 */
#include "Corvane/equity/EquityCountLines.h"
#include "Corvane/equity/EquityPlayedHand.h"
#include "tests/Corvane/equity/EquityTextTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;
using Inputs = EquityCalcInputs;
using Answer = EquityHeadline::Answer;

namespace {

// The range belongs to villain number 1, but the texts take the villain's name from the separate
// argument of the functions under test. Blanks are left empty, and tests that need them add them
// afterwards.
Inputs handAgainstRange(Inputs::Hand hero, ComboWeights villain, std::vector<Card> board)
{
    Inputs inputs;
    inputs.hero = hero;
    inputs.villain = Inputs::VillainRange{1, std::move(villain)};
    inputs.board = std::move(board);
    return inputs;
}

// Win equals equity and loss is the rest up to 100, so the answer has no ties. The count lines
// take their combination counts from the request, which is why a fixed combos value of 1 does no
// harm.
Answer exactAnswer(double equity = 50)
{
    Answer answer;
    answer.equity = equity;
    answer.win = equity;
    answer.loss = 100 - equity;
    answer.combos = 1;
    return answer;
}

// The number of cards is put into the answer directly. Nothing ties it to the board of the
// request, so a test can ask for the wording of any count.
Answer averagedAnswer(int cards, NextCard::Street street = NextCard::Street::turn)
{
    Answer answer = exactAnswer();
    EquityAverage average;
    average.street = street;
    average.cards = cards;
    answer.average = average;
    return answer;
}

const std::optional<EquityHeadline::Villain> villain1 = villainNumber(1);

TEST(EquityCountLinesTest, CountedWeightDropsCombinationsTouchingKnownCards)
{
    // Six ace pairs at weight 0.5 weigh 3.0. Ad on the flop removes three of them and leaves 1.5.
    // Ruling out As or Ah as well leaves a single pair, 0.5, whichever of the two card sets it
    // comes from.
    const ComboWeights aces = pairWeights('A', 0.5);
    const std::vector<std::optional<Card>> flop{card("Ad"), card("7c"), card("2h")};
    EXPECT_DOUBLE_EQ(countedWeight(aces.entries(), flop, 0, 0, 0), 1.5);
    EXPECT_DOUBLE_EQ(countedWeight(aces.entries(), flop, cards({"As"}), 0, 0), 0.5);
    EXPECT_DOUBLE_EQ(countedWeight(aces.entries(), flop, 0, cards({"Ah"}), 0), 0.5);
    // Reserved cards rule nothing out while every board card is known.
    EXPECT_DOUBLE_EQ(countedWeight(aces.entries(), flop, 0, 0, cards({"Ah", "As"})), 1.5);
}

TEST(EquityCountLinesTest, CountedWeightExpectsTheUnknownCardsToMissTheCombination)
{
    const ComboWeights kings = pairWeights('K');
    // An empty entry is a card still to come. The result is then an expected weight: each pair
    // counts with the chance that the unknown card is neither of its two cards.
    const std::vector<std::optional<Card>> flopAndTurn{card("As"), card("7d"), card("2c"), std::nullopt};
    // 49 unseen cards, Hero's two reserved: each king pair survives the turn 45 times in 47.
    EXPECT_NEAR(countedWeight(kings.entries(), flopAndTurn, 0, 0, cards({"Jh", "Jd"})), 6.0 * 45 / 47, 1e-12);
    // With nothing reserved the turn can be any of the 49 unseen cards, and 47 of them miss a
    // given pair.
    EXPECT_NEAR(countedWeight(kings.entries(), flopAndTurn, 0, 0, 0), 6.0 * 47 / 49, 1e-12);

    // The second unknown card comes from a deck one card smaller, so the chances 47/49 and 46/48
    // are multiplied, giving about 5.52 of 6 pairs.
    const std::vector<std::optional<Card>> twoUnknown{card("As"), card("7d"), card("2c"), std::nullopt, std::nullopt};
    EXPECT_NEAR(countedWeight(kings.entries(), twoUnknown, 0, 0, 0), 6.0 * 47 / 49 * 46 / 48, 1e-12);

    // No card left to deal: nothing survives, and nothing divides by 0.
    std::vector<std::optional<Card>> noPool(5);
    // Everything except Ks and Kh is ruled out, so KsKh is the one pair left and no other card
    // remains for the five empty slots.
    EXPECT_EQ(countedWeight(kings.entries(), noPool, FULL_DECK & ~cards({"Ks", "Kh"}), 0, 0), 0.0);
}

TEST(EquityCountLinesTest, OnlyASingleLiveCombinationGivesItsCards)
{
    // AdAc shares Ad with the flop and is dead, which leaves AsAh alone and returns its two cards.
    // With two live combinations no card is certain, so the result is 0, as it is for an empty
    // range. Ruling out Ks turns two live combinations back into one.
    const std::vector<std::optional<Card>> flop{card("Ad"), card("7c"), card("2h")};
    EXPECT_EQ(singleLiveComboCards(weightsOf({"AsAh", "AdAc"}).entries(), flop, 0), cards({"As", "Ah"}));
    EXPECT_EQ(singleLiveComboCards(weightsOf({"AsAh", "KsKh"}).entries(), flop, 0), 0u);
    EXPECT_EQ(singleLiveComboCards(weightsOf({"AsAh", "KsKh"}).entries(), flop, cards({"Ks"})), cards({"As", "Ah"}));
    EXPECT_EQ(singleLiveComboCards({}, flop, 0), 0u);
}

TEST(EquityCountLinesTest, RangeCountsLetASingleLiveHeroComboBlockTheVillain)
{
    Inputs inputs;
    // Kd on the board kills AdKd, so Hero must hold AsAh. These cards then count against the
    // villain, and of his six ace pairs just AdAc avoids both.
    inputs.hero = Inputs::Range{weightsOf({"AsAh", "AdKd"})};
    inputs.villain = Inputs::VillainRange{1, pairWeights('A')};
    inputs.board = boardOf({"Kd", "7c", "2h"});
    auto counts = equityRangeCounts(inputs);
    EXPECT_EQ(counts.hero, u"1 combo"_s);
    EXPECT_EQ(counts.villain, u"1 combo"_s);

    // Both of Hero's combinations are live now, so neither blocks the villain and his six pairs
    // stay.
    inputs.hero = Inputs::Range{weightsOf({"AsAh", "QsQh"})};
    counts = equityRangeCounts(inputs);
    EXPECT_EQ(counts.hero, u"2 combos"_s);
    EXPECT_EQ(counts.villain, u"6 combos"_s);

    // An exact hand counts as one combination, and as none while a card is missing.
    inputs.villain = hand("Qd", "Jd");
    EXPECT_EQ(equityRangeCounts(inputs).villain, u"1 combo"_s);
    inputs.villain = Inputs::Hand{card("Qd"), std::nullopt};
    EXPECT_EQ(equityRangeCounts(inputs).villain, u"0 combos"_s);
}

TEST(EquityCountLinesTest, HandAgainstRangeCountsWhatHerosCardsLeave)
{
    // As takes three of the six ace pairs. Kh is in none of them, yet the explanation names both
    // of Hero's cards.
    const Inputs inputs = handAgainstRange(hand("As", "Kh"), pairWeights('A'), boardOf({"Kd", "7c", "2h"}));
    const auto line = equityCountLine(exactAnswer(), inputs, villain1);
    EXPECT_EQ(line.line, u"vs 3 of Villain 1’s 6 combos"_s);
    EXPECT_EQ(line.info, u"3 of Villain 1’s 6 combos hold your A♠ or K♥. He can’t have those here, so Equity "
                         u"counts 3."_s);
}

TEST(EquityCountLinesTest, TheExplanationNamesHerosCardsInTheOrderOfHisSlots)
{
    struct Case {
        Inputs::Hand hero;
        ComboWeights villain;
        QString info;
    };
    // The first two cases hold the same jacks in swapped slots and differ in the text alone, so
    // sorting the cards would break one of them. Five of six jack pairs contain Jh or Jd, and just
    // JsJc is left.
    const Case cases[] = {
        {hand("Jh", "Jd"), pairWeights('J'),
         u"5 of Villain 1’s 6 combos hold your J♥ or J♦. He can’t have those here, so Equity counts 1."_s},
        {hand("Jd", "Jh"), pairWeights('J'),
         u"5 of Villain 1’s 6 combos hold your J♦ or J♥. He can’t have those here, so Equity counts 1."_s},
        {hand("Kh", "As"), pairWeights('A'),
         u"3 of Villain 1’s 6 combos hold your K♥ or A♠. He can’t have those here, so Equity counts 3."_s},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.info.toStdString());
        const Inputs inputs = handAgainstRange(test.hero, test.villain, boardOf({"Qd", "7c", "2h"}));
        EXPECT_EQ(equityCountLine(exactAnswer(), inputs, villain1).info, test.info);
    }
}

TEST(EquityCountLinesTest, OneRemovedComboHoldsItAndNoneRemovedNeedsNoText)
{
    // As removes AsAh and leaves AdAc. One removed combination needs the singular wording, "holds"
    // and "it", where several take "hold" and "those".
    Inputs inputs = handAgainstRange(hand("As", "Kh"), weightsOf({"AsAh", "AdAc"}), boardOf({"Kd", "7c", "2h"}));
    // Without a villain number the text says plain "Villain".
    auto line = equityCountLine(exactAnswer(), inputs, std::nullopt);
    EXPECT_EQ(line.line, u"vs 1 of Villain’s 2 combos"_s);
    EXPECT_EQ(line.info, u"1 of Villain’s 2 combos holds your A♠ or K♥. He can’t have it here, so Equity counts 1."_s);

    // The queens touch neither ace pair, so 2 of 2 remain and the explanation is absent rather
    // than an empty text.
    inputs.hero = hand("Qs", "Qh");
    line = equityCountLine(exactAnswer(), inputs, villain1);
    EXPECT_EQ(line.line, u"vs 2 of Villain 1’s 2 combos"_s);
    EXPECT_EQ(line.info, std::nullopt);
}

TEST(EquityCountLinesTest, AnAveragedAnswerNamesItsUnknownCards)
{
    // The jacks block no king pair but are gone from the deck for the turn. That gives 6 × 45/47,
    // about 5.74, written as 5.7 on both sides of "of".
    Inputs inputs = handAgainstRange(hand("Jh", "Jd"), pairWeights('K'), boardOf({"As", "7d", "2c"}));
    inputs.blanks = {3};
    EXPECT_EQ(equityCountLine(averagedAnswer(47), inputs, villain1).line,
              u"vs 5.7 of his 5.7 combos, averaged over 47 turns"_s);
    // The number of turns is read from the answer, and 1 takes the singular.
    EXPECT_EQ(equityCountLine(averagedAnswer(1), inputs, villain1).line,
              u"vs 5.7 of his 5.7 combos, averaged over 1 turn"_s);

    // With four known cards and Hero's two, 46 cards can come on the river and 44 of them miss a
    // king pair: 6 × 44/46 is again about 5.7.
    inputs.board = boardOf({"As", "7d", "2c", "9h"});
    inputs.blanks = {4};
    EXPECT_EQ(equityCountLine(averagedAnswer(44, NextCard::Street::river), inputs, villain1).line,
              u"vs 5.7 of his 5.7 combos, averaged over 44 rivers"_s);
}

TEST(EquityCountLinesTest, EstimatesNameTheEnginesRunsForTheirKindOfRequest)
{
    Answer estimate = exactAnswer();
    estimate.isMonteCarlo = true;
    // The local name hides the helper hand(), so the call has to be qualified.
    const Inputs hand = handAgainstRange(corvane::test::hand("As", "Kh"), pairWeights('A'), {});
    EXPECT_EQ(equityCountLine(estimate, hand, villain1).line,
              u"vs 3 of Villain 1’s 6 combos · estimate · 12,000 runs"_s);

    // With a range on both sides the line drops the combination counts and names the street
    // instead. The number of runs changes too, from 12,000 to 10,000.
    Inputs ranges = hand;
    ranges.hero = Inputs::Range{pairWeights('K')};
    ranges.board = boardOf({"Kd", "7c", "2h"});
    EXPECT_EQ(equityCountLine(estimate, ranges, villain1).line,
              u"estimate · 10,000 runs, both ranges counted on the flop"_s);
    EXPECT_EQ(equityCountLine(exactAnswer(), ranges, villain1).line, u"exact, both ranges counted on the flop"_s);
}

TEST(EquityCountLinesTest, TheRangeLineNamesTheStreetByItsBoardSlots)
{
    struct Case {
        std::vector<Card> board;
        std::vector<int> blanks;
        QString street;
    };
    // Known cards and blanks are counted together: three cards and one blank fill four slots,
    // which reads as the turn, just like four known cards.
    const std::vector<Case> cases{
        {{}, {}, u"before the flop"_s},
        {boardOf({"Kd", "7c", "2h"}), {}, u"on the flop"_s},
        {boardOf({"Kd", "7c", "2h"}), {3}, u"on the turn"_s},
        {boardOf({"Kd", "7c", "2h", "3s"}), {}, u"on the turn"_s},
        {boardOf({"Kd", "7c", "2h", "3s", "4s"}), {}, u"on the river"_s},
        {boardOf({"Kd"}), {}, u"on the river"_s},
    };
    for (const Case& c : cases) {
        Inputs inputs;
        inputs.hero = Inputs::Range{pairWeights('Q')};
        inputs.villain = Inputs::VillainRange{1, pairWeights('A')};
        inputs.board = c.board;
        inputs.blanks = c.blanks;
        // The range line never carries the average remark.
        EXPECT_EQ(equityCountLine(averagedAnswer(45), inputs, villain1).line,
                  u"exact, both ranges counted "_s + c.street);
    }
}

TEST(EquityCountLinesTest, HandAgainstHandCountsEveryBoardOnlyBeforeTheFlop)
{
    Inputs inputs;
    inputs.hero = hand("As", "Kh");
    inputs.villain = hand("Qd", "Js");
    Answer answer = exactAnswer();
    // Four cards are held, so 48 are left, and choosing 5 of them gives 1,712,304 boards.
    answer.boards = 1712304;
    auto line = equityCountLine(answer, inputs, villain1);
    EXPECT_EQ(line.line, u"vs Q♦J♠ · every board counted, 1,712,304"_s);
    EXPECT_EQ(line.info, std::nullopt);

    // An estimate has not gone through every board, so the remark is dropped even though the
    // answer still carries a number.
    answer.isMonteCarlo = true;
    EXPECT_EQ(equityCountLine(answer, inputs, villain1).line, u"vs Q♦J♠"_s);
    // The answer is exact again, so the flop cards alone explain why the remark is gone.
    answer.isMonteCarlo = false;
    inputs.board = boardOf({"2c", "3c", "4c"});
    EXPECT_EQ(equityCountLine(answer, inputs, villain1).line, u"vs Q♦J♠"_s);
}

TEST(EquityCountLinesTest, TheReadoutWritesTheAnswerAndItsCounts)
{
    Answer answer;
    answer.equity = 62.43;
    answer.win = 60.01;
    answer.tie = 4.84;
    answer.loss = 35.15;
    answer.combos = 3;
    const Inputs inputs = handAgainstRange(hand("As", "Kh"), pairWeights('A'), boardOf({"Kd", "7c", "2h"}));

    // The last argument is the played hand that prices come from. Passing null is allowed and
    // gives a readout without a price.
    const auto readout = equityReadout(answer, inputs, villain1, std::nullopt, nullptr);
    EXPECT_EQ(readout.number, u"62.4%"_s);
    EXPECT_EQ(readout.method, u"exact"_s);
    EXPECT_EQ(readout.caption, u"Hero’s equity · exact"_s);
    EXPECT_EQ(readout.parts[0].label, u"Win"_s);
    EXPECT_EQ(readout.parts[0].value, u"60.0%"_s);
    EXPECT_EQ(readout.parts[1].value, u"4.8%"_s);
    EXPECT_EQ(readout.parts[2].value, u"35.2%"_s);
    // The bar uses the unrounded win of 60.01, not the 60.0% shown as text.
    EXPECT_NEAR(readout.barShares[0].fraction, 0.6001, 1e-9);
    EXPECT_EQ(readout.barShares[2].outcome, EquityReadout::Outcome::loss);
    EXPECT_EQ(readout.countLine, u"vs 3 of Villain 1’s 6 combos"_s);
    EXPECT_TRUE(readout.countInfo);
    EXPECT_EQ(readout.price, std::nullopt);

    // An estimate is written in whole percents, so 62.43 becomes 62% and 4.84 becomes 5%. An exact
    // answer keeps one decimal.
    answer.isMonteCarlo = true;
    // The name passed here adds the remark about shown cards to the end of the count line.
    const auto estimate = equityReadout(answer, inputs, villain1, u"Villain 1"_s, nullptr);
    EXPECT_EQ(estimate.number, u"62%"_s);
    EXPECT_EQ(estimate.caption, u"Hero’s equity · estimate"_s);
    EXPECT_EQ(estimate.parts[1].value, u"5%"_s);
    EXPECT_EQ(estimate.countLine,
              u"vs 3 of Villain 1’s 6 combos · estimate · 12,000 runs, the cards Villain 1 showed"_s);
}

TEST(EquityCountLinesTest, ThePriceIsTheOneOfTheRequestsStreet)
{
    EquityPlayedHand played;
    // The flop is the one street with a price so far. The same answer therefore has a price on the
    // three-card board and none once a turn card is added.
    played.prices[HHStreet::flop] = EquityPrice{25, 100, 2};
    Inputs inputs = handAgainstRange(hand("As", "Kh"), pairWeights('A'), boardOf({"Kd", "7c", "2h"}));
    const auto readout = equityReadout(exactAnswer(30), inputs, villain1, std::nullopt, &played);
    ASSERT_TRUE(readout.price);
    EXPECT_EQ(readout.price->need, u"You need 25.0% to call"_s);
    EXPECT_EQ(readout.price->have, u"you have 30.0%"_s);
    // 30 is above the 25 needed, so the price is reached.
    EXPECT_TRUE(readout.price->reaches);

    inputs.board = boardOf({"Kd", "7c", "2h", "3s"});
    EXPECT_EQ(equityReadout(exactAnswer(30), inputs, villain1, std::nullopt, &played).price, std::nullopt);
    // One or two known cards are no street, so they have no price.
    played.prices[HHStreet::preflop] = EquityPrice{1, 3, 1};
    // Prices for preflop and flop are both set by now, so a missing price shows that a single card
    // matches neither street. Clearing the board makes it preflop again and brings that price
    // back.
    inputs.board = boardOf({"Kd"});
    EXPECT_EQ(equityReadout(exactAnswer(30), inputs, villain1, std::nullopt, &played).price, std::nullopt);
    inputs.board.clear();
    EXPECT_TRUE(equityReadout(exactAnswer(30), inputs, villain1, std::nullopt, &played).price);
}

TEST(EquityCountLinesTest, BarSharesSplitTheOutcomesWithoutNegatives)
{
    // The negative tie counts as 0 and is left out of the total: 30 and 10 make 40, so the shares
    // are 0.75, 0 and 0.25. The order stays win, tie, loss.
    const auto shares = equityBarShares(30, -5, 10);
    EXPECT_DOUBLE_EQ(shares[0].fraction, 0.75);
    EXPECT_DOUBLE_EQ(shares[1].fraction, 0.0);
    EXPECT_DOUBLE_EQ(shares[2].fraction, 0.25);
    EXPECT_EQ(shares[1].outcome, EquityReadout::Outcome::tie);
    // A total of 0 gives a share of 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(equityBarShares(0, 0, 0)[0].fraction, 0.0);
}

} // namespace
