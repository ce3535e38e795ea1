/*
 * Checks an equity request before it is calculated: how combination weights are collected, how
 * unknown board slots are laid out and filled, which cards can still be dealt, and which obstacle
 * is reported when the request can't run. Most cases start from the request built by ready(),
 * which has no blocker, and change a few of its fields, so a different result comes from that
 * change. The last test runs a table of such requests and pins down which obstacle wins when
 * several are present.
 */
#include "Corvane/equity/EquityCalcInputs.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

using namespace corvane;
using namespace corvane::test;

namespace {

using Inputs = EquityCalcInputs;
using Blocker = EquityBlocker;
using BlockerSide = EquityBlocker::Side;
using Place = EquityBlocker::Place;

// The list goes through collecting(), so the result is merged and sorted and need not mirror the
// order or the number of the entries passed in.
ComboWeights weights(std::initializer_list<std::pair<const char*, double>> entries)
{
    std::vector<WeightedCombination> list;
    for (const auto& [text, weight] : entries)
        list.emplace_back(combo(text), weight);
    return ComboWeights::collecting(list);
}

// Empty text stands for a card slot not filled in yet. The first character is read without a
// check, so the pointer must not be null.
std::optional<Card> maybe(const char* text)
{
    return *text ? std::optional<Card>(card(text)) : std::nullopt;
}

Inputs::Hand handOf(const char* a, const char* b)
{
    return {maybe(a), maybe(b)};
}

// Hero AhKh against villain 1 on AsKd7c: nothing in the way.
Inputs ready()
{
    // blanks, dead and nextCard keep their defaults here. Tests that need them set them on their
    // own copy.
    Inputs inputs;
    inputs.hero = handOf("Ah", "Kh");
    inputs.villain = Inputs::VillainRange{1, weights({{"QcQd", 1.0}})};
    inputs.board = {card("As"), card("Kd"), card("7c")};
    return inputs;
}

TEST(ComboWeightsTest, CollectingAddsRepeatsKeepsZeroWeightsAndOrdersByIndex)
{
    // AsAh and AhAs are one combination, so 0.5 and 0.25 add up to 0.75. 2c2d was given second but
    // comes out first, because the order is by combination index and not by input.
    const auto collected = weights({{"AsAh", 0.5}, {"2c2d", 0.0}, {"AhAs", 0.25}});
    ASSERT_EQ(collected.entries().size(), 2u);
    EXPECT_EQ(collected.entries()[0], WeightedCombination(combo("2c2d"), 0.0));
    EXPECT_EQ(collected.entries()[1], WeightedCombination(combo("AsAh"), 0.75));
    EXPECT_TRUE(collected.hasWeight());
    EXPECT_FALSE(weights({{"2c2d", 0.0}}).hasWeight());
    // A combination listed with weight 0 still makes the collection differ from an empty one,
    // although hasWeight() is false for it.
    EXPECT_NE(weights({{"2c2d", 0.0}}), ComboWeights{});
}

TEST(EquityCalcInputsTest, BoardWithBlanksPutsAGapAtEveryUnknownPosition)
{
    Inputs inputs;
    inputs.board = {card("As"), card("Kd"), card("7c")};
    // A blank is a slot on the finished board, counted from 0, and not an index into the known
    // cards. With slot 2 blank, 7c moves from index 2 to slot 3.
    inputs.blanks = {2};
    EXPECT_EQ(inputs.boardWithBlanks(),
              (std::vector<std::optional<Card>>{card("As"), card("Kd"), std::nullopt, card("7c")}));

    // nextCard is set first so that the last check shows dealing() clearing it. The dealt card
    // goes into the blank slot, between Kd and 7c, and is not appended at the end.
    const Inputs dealt = [&] {
        Inputs asked = inputs;
        asked.nextCard = Inputs::AgainstEquitysVillain{};
        return asked.dealing(card("2h"));
    }();
    EXPECT_EQ(dealt.board, (std::vector<Card>{card("As"), card("Kd"), card("2h"), card("7c")}));
    EXPECT_TRUE(dealt.blanks.empty());
    EXPECT_EQ(dealt.nextCard, std::nullopt);
}

TEST(EquityCalcInputsTest, BlankStreetTellsTurnRiverNoneAndNotAverageable)
{
    using Street = NextCard::Street;
    using Answer = std::optional<std::optional<Street>>;
    // The outer optional tells whether the blanks can be averaged over, the inner one which street
    // is blank. No blanks gives a present outer value holding an empty street, while a blank flop
    // slot or two blanks give no outer value.
    const std::vector<std::pair<std::vector<int>, Answer>> cases{
        {{}, Answer(std::optional<Street>{})},
        {{3}, Answer(Street::turn)},
        {{4}, Answer(Street::river)},
        {{2}, Answer()},
        {{3, 4}, Answer()},
    };
    for (const auto& [blanks, expected] : cases) {
        Inputs inputs = ready();
        inputs.blanks = blanks;
        EXPECT_EQ(inputs.blankStreet(), expected) << blanks.size();
    }
}

TEST(EquityCalcInputsTest, CandidateCardsLeaveOutBoardDeadAndExactHandsInDeckOrder)
{
    // The blank slot takes no card out of the deck. A hand with one known card, such as Qd here,
    // still removes that card.
    Inputs inputs = ready();
    inputs.blanks = {3};
    inputs.dead = cards({"2s"});
    inputs.villain = handOf("Qd", "");
    const auto candidates = inputs.candidateCards();
    // Three board cards, one dead card, Hero's two and the villain's one leave 45 of 52.
    EXPECT_EQ(candidates.size(), 52u - 3 - 1 - 2 - 1);
    EXPECT_EQ(candidates.front(), card("2h"));
    for (const char* gone : {"As", "Kd", "7c", "2s", "Ah", "Kh", "Qd"})
        EXPECT_EQ(std::ranges::find(candidates, card(gone)), candidates.end()) << gone;

    // A range holds no fixed cards, even with a single combination in it, so Ah and Kh return to
    // the candidates and the count rises from 45 to 47.
    inputs.hero = Inputs::Range{weights({{"AhKh", 1.0}})};
    EXPECT_EQ(inputs.candidateCards().size(), 52u - 3 - 1 - 1);
}

TEST(EquityCalcInputsTest, AHandIsACombinationOnlyWithBothCardsInEitherOrder)
{
    EXPECT_TRUE(handOf("Ah", "Kd").hasBothCards());
    EXPECT_EQ(handOf("Ah", "Kd").combo(), combo("AhKd"));
    EXPECT_EQ(handOf("Kd", "Ah").combo(), combo("AhKd"));
    // One missing card in either slot is enough to give no combination, just as with both missing.
    for (const auto& partial : {handOf("Ah", ""), handOf("", "Kd"), handOf("", "")}) {
        EXPECT_FALSE(partial.hasBothCards());
        EXPECT_EQ(partial.combo(), std::nullopt);
    }
}

TEST(EquityBlockerTest, TheFirstBlockerInTheFixedOrderIsReported)
{
    struct Case {
        const char* name;
        Inputs inputs;
        std::optional<Blocker> expected;
    };
    // Pushing a case copies inputs, so a block can go on changing its own request afterwards
    // without touching the cases already stored.
    std::vector<Case> cases;
    cases.push_back({"ready", ready(), std::nullopt});
    {
        Inputs inputs = ready();
        // The card number counts from 1. The first Ah is accepted and the second is the repeat,
        // hence 2.
        inputs.hero = handOf("Ah", "Ah");
        cases.push_back(
            {"same hand", inputs, Blocker{Blocker::CardUsedTwice{card("Ah"), BlockerSide::hero, 2, Place::sameHand}}});
    }
    {
        Inputs inputs = ready();
        // Two obstacles at once: As is also on the board and the second card is missing. The
        // repeated card is reported first.
        inputs.hero = handOf("As", "");
        cases.push_back({"board before missing", inputs,
                         Blocker{Blocker::CardUsedTwice{card("As"), BlockerSide::hero, 1, Place::board}}});
    }
    {
        Inputs inputs = ready();
        inputs.villain = handOf("Qd", "Js");
        // When both hands hold Qd, the clash is charged to the villain's card, with Hero's hand as
        // the place where it already lies.
        inputs.hero = handOf("Qd", "Kh");
        cases.push_back({"villain holds hero's card", inputs,
                         Blocker{Blocker::CardUsedTwice{card("Qd"), BlockerSide::villain, 1, Place::heroHand}}});
        // The same two cards given as a range claim nothing for certain, so the villain may hold
        // Qd.
        inputs.hero = Inputs::Range{weights({{"QdKh", 1.0}})};
        cases.push_back({"a hero range does not clash", inputs, std::nullopt});
    }
    {
        Inputs inputs = ready();
        // Both players clash here, Hero's Kd with the board and the villain's 2s with the dead
        // cards. Hero's cards are checked first, so his clash is reported.
        inputs.hero = handOf("Kh", "Kd");
        inputs.villain = handOf("2s", "3s");
        inputs.dead = cards({"2s"});
        cases.push_back(
            {"hero first", inputs, Blocker{Blocker::CardUsedTwice{card("Kd"), BlockerSide::hero, 2, Place::board}}});
    }
    {
        Inputs inputs = ready();
        inputs.hero = handOf("Ah", "7c");
        // 7c is on the board and among the dead cards, and the board is named as the place.
        inputs.dead = cards({"7c"});
        cases.push_back({"board before dead", inputs,
                         Blocker{Blocker::CardUsedTwice{card("7c"), BlockerSide::hero, 2, Place::board}}});
        inputs.hero = handOf("Ah", "2d");
        inputs.dead = cards({"2d"});
        cases.push_back(
            {"dead", inputs, Blocker{Blocker::CardUsedTwice{card("2d"), BlockerSide::hero, 2, Place::dead}}});
    }
    {
        Inputs inputs = ready();
        // A range whose weights are all 0 counts as empty. The villain is unset as well, which
        // shows that Hero's range is checked before the villain.
        inputs.hero = Inputs::Range{weights({{"AhKh", 0.0}})};
        inputs.villain = Inputs::VillainRange{};
        cases.push_back({"hero range empty before no villain", inputs, Blocker{Blocker::HeroRangeEmpty{}}});
        inputs.hero = Inputs::Range{weights({{"AhKh", 1.0}})};
        cases.push_back({"no villain", inputs, Blocker{Blocker::NoVillain{}}});
        // A list without villains gives the same answer as an unset villain.
        inputs.villain = Inputs::Each{};
        cases.push_back({"no villain to each", inputs, Blocker{Blocker::NoVillain{}}});
        // The blocker carries the villain's number, not his position in the list. The first
        // villain without weight is named: 2 while villain 1 has a range, 1 when neither has.
        inputs.villain = Inputs::Each{{{1, weights({{"QcQd", 1.0}})}, {2, ComboWeights{}}}};
        cases.push_back({"villain 2 empty", inputs, Blocker{Blocker::VillainRangeEmpty{2}}});
        inputs.villain = Inputs::Each{{{1, ComboWeights{}}, {2, ComboWeights{}}}};
        cases.push_back({"both empty", inputs, Blocker{Blocker::VillainRangeEmpty{1}}});
        inputs.villain = Inputs::VillainRange{3, weights({{"QcQd", 0.0}})};
        cases.push_back({"villain range empty", inputs, Blocker{Blocker::VillainRangeEmpty{3}}});
    }
    {
        Inputs inputs = ready();
        // Both hands lack a card, and Hero's gap is reported. Once his hand is full, the villain's
        // gap shows.
        inputs.hero = handOf("Ah", "");
        inputs.villain = handOf("Qd", "");
        cases.push_back({"hero missing before villain", inputs, Blocker{Blocker::HeroCardsMissing{}}});
        inputs.hero = handOf("Ah", "Kh");
        cases.push_back({"villain missing", inputs, Blocker{Blocker::VillainCardsMissing{}}});
    }
    {
        Inputs inputs = ready();
        // Two unknown cards can't be averaged over, so they block the request. A single blank turn
        // passes below, while a single blank in the flop blocks.
        inputs.blanks = {3, 4};
        cases.push_back({"turn and river unknown", inputs, Blocker{Blocker::BoardBlanks{}}});
        inputs.hero = Inputs::Range{weights({{"AhKh", 1.0}})};
        cases.push_back({"also for a range", inputs, Blocker{Blocker::BoardBlanks{}}});
        inputs.blanks = {3};
        cases.push_back({"one turn unknown", inputs, std::nullopt});
        inputs.blanks = {1};
        cases.push_back({"flop unknown", inputs, Blocker{Blocker::BoardBlanks{}}});
    }
    // The name is printed on failure, since the table shares one expectation.
    for (const auto& c : cases)
        EXPECT_EQ(c.inputs.blocker(), c.expected) << c.name;
}

} // namespace
