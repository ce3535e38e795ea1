/*
 * Checks cards against their text, raw-number, index, JSON and bit-mask forms. The tests run a
 * table of cases or the whole deck through a conversion, often there and back, so a disagreement
 * between two forms shows at the card where it occurs. The mask test at the end first compares two
 * selection functions with hand-worked cases, then with a plain walk over random sets. The tests
 * share no state, so their order does not matter.
 */
#include "CorvaneCore/base/Error.h"
#include "CorvaneCore/base/Xoshiro256.h"
#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/cards/CardMask.h"
#include "CorvaneCore/cards/Deck.h"
#include "tests/CorvaneCore/support/Asserts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unordered_set>

using namespace corvane;

// Either letter may come in either case, but the text must be exactly one rank letter and one suit
// letter. A ten is T and not 10, nothing is trimmed, and a suit symbol does not stand in for its
// letter.
TEST(Card, ReadsCardTextsLeniently)
{
    struct Case {
        const char* text;
        std::optional<Card> card;
    };
    const Case cases[] = {
        {"Ah", Card(Rank::ace, Suit::hearts)},
        {"ah", Card(Rank::ace, Suit::hearts)},
        {"AH", Card(Rank::ace, Suit::hearts)},
        {"aH", Card(Rank::ace, Suit::hearts)},
        {"tc", Card(Rank::ten, Suit::clubs)},
        {"9S", Card(Rank::nine, Suit::spades)},
        {"kd", Card(Rank::king, Suit::diamonds)},
        {"KD", Card(Rank::king, Suit::diamonds)},
        {"10h", std::nullopt},
        {"A", std::nullopt},
        {"Ahh", std::nullopt},
        {" Ah", std::nullopt},
        {"Ax", std::nullopt},
        {"1h", std::nullopt},
        {"", std::nullopt},
        {"K\u2666", std::nullopt},
    };
    for (const auto& c : cases) {
        // All cases share the expectation below, so the trace tells which text failed.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Card::from(c.text), c.card);
    }
}

// Unlike Card::from, these two functions do not fold case: ranks are upper case and suits lower
// case. Code that passes them typed text must fold it first.
TEST(Card, LettersAreExact)
{
    EXPECT_EQ(rankFromLetter("T"), Rank::ten);
    EXPECT_EQ(rankFromLetter("t"), std::nullopt);
    EXPECT_EQ(rankFromLetter("a"), std::nullopt);
    EXPECT_EQ(rankFromLetter("10"), std::nullopt);
    EXPECT_EQ(suitFromLetter("h"), Suit::hearts);
    EXPECT_EQ(suitFromLetter("H"), std::nullopt);
}

TEST(Card, RanksAndSuitsHaveTheirRawValues)
{
    EXPECT_GT(Rank::ace, Rank::king);
    EXPECT_EQ(allRanks.front(), Rank::two);
    // Raw ranks run from 2 to 14 with the ace on top, so 1 and 15 are the nearest values outside
    // on each side. An ace is not also a 1.
    EXPECT_EQ(rankFromRaw(1), std::nullopt);
    EXPECT_EQ(rankFromRaw(15), std::nullopt);
    EXPECT_EQ(rankFromRaw(10), Rank::ten);
    EXPECT_EQ(letter(Rank::ten), 'T');
    EXPECT_EQ(suitFromRaw(4), std::nullopt);
    EXPECT_TRUE(isRed(Suit::hearts));
    EXPECT_TRUE(isRed(Suit::diamonds));
    EXPECT_FALSE(isRed(Suit::spades));
    EXPECT_FALSE(isRed(Suit::clubs));
    EXPECT_EQ(symbol(Suit::spades), "\u2660");
}

TEST(Deck, HoldsTheFiftyTwoCardsInIndexOrder)
{
    // The index steps through the four suits before the next rank: 4 * (rank - 2) + suit. The ace
    // of spades is 4 * 12 + 0 = 48 and the ace of clubs 4 * 12 + 3 = 51.
    EXPECT_EQ(Deck::all.front(), Card(Rank::two, Suit::spades));
    EXPECT_EQ(Deck::all[3], Card(Rank::two, Suit::clubs));
    EXPECT_EQ(Deck::all[48], Card(Rank::ace, Suit::spades));
    EXPECT_EQ(Deck::all.back(), Card(Rank::ace, Suit::clubs));
    std::unordered_set<Card> seen;
    for (int i = 0; i < CARD_NB; ++i) {
        const Card c = Deck::all[i];
        EXPECT_EQ(c.index(), i);
        EXPECT_EQ(Card::from(c.description()), c);
        seen.insert(c);
    }
    EXPECT_EQ(seen.size(), 52u);
    EXPECT_EQ(Card::from("Th")->description(), "Th");
}

TEST(Card, EncodesAsRankAndSuitObject)
{
    const nlohmann::json j = Card(Rank::ace, Suit::hearts);
    EXPECT_EQ(j, nlohmann::json::parse(R"({"rank":14,"suit":1})"));
    EXPECT_EQ(j.get<Card>(), Card(Rank::ace, Suit::hearts));
    // Each object breaks one rule: a value just past the range, a missing key, or the wrong type.
    // 4294967310 is 2^32 + 14, which would pass for an ace if it were narrowed to 32 bits before
    // the range check.
    for (const char* bad : {R"({"rank":15,"suit":1})", R"({"rank":14,"suit":4})", R"({"rank":14})", R"({"suit":1})",
                            R"({"rank":4294967310,"suit":1})", R"({"rank":"A","suit":1})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(nlohmann::json::parse(bad).get<Card>(), DataCorrupted);
    }
}

TEST(CardDeathTest, FromIndexAssertsTheIndexRange)
{
    if (!test::ASSERTS_ON)
        GTEST_SKIP() << "asserts are compiled out";
    EXPECT_EQ(Card::fromIndex(0), Card(Rank::two, Suit::spades));
    EXPECT_EQ(Card::fromIndex(CARD_NB - 1), Card(Rank::ace, Suit::clubs));
    // 52...63 would still be a bit of a 64-bit card mask, and 256 wraps to 0 in the byte.
    for (int index : {-1, CARD_NB, 63, 256}) {
        SCOPED_TRACE(index);
        EXPECT_DEATH(Card::fromIndex(index), test::ASSERT_FAILED);
    }
}

// Both forms, whichever this processor uses.
TEST(CardMask, CardsAtPositionsPicksTheSetsCardsInIndexOrder)
{
    struct Case {
        CardMask set;
        std::uint64_t positions;
        CardMask expected;
    };
    // A position counts among the set's own cards, from the lowest up. The set 0b1011 holds bits
    // 0, 1 and 3, so positions 0b110 ask for its second and third cards, bits 1 and 3, which gives
    // 0b1010.
    const Case cases[] = {
        {0, 0b1, 0},
        {0b1011, 0b1, 0b1},
        {0b1011, 0b110, 0b1010},
        {0b1011, 0b1000, 0}, // beyond the set's size
        {FULL_DECK, 0b10101, 0b10101},
        {FULL_DECK & ~CardMask{0b111}, 0b1, 0b1000},
        {CardMask{1} << 51 | 1, 0b11, CardMask{1} << 51 | 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cardsAtPositions(c.set, c.positions), c.expected) << c.set << " " << c.positions;
        EXPECT_EQ(detail::cardsAtPositionsBySearch(c.set, c.positions), c.expected) << c.set << " " << c.positions;
    }

    // Against walking the set's cards one by one.
    Xoshiro256 random(5);
    for (int trial = 0; trial < 2000; ++trial) {
        const CardMask set = random.next() & FULL_DECK;
        // Joining two draws with AND leaves about a quarter of the bits set. Some lie at or above
        // the set's size and must select nothing.
        const std::uint64_t positions = random.next() & random.next();
        CardMask expected = 0;
        int position = 0;
        // m & (0 - m) isolates the lowest card and m &= m - 1 removes it: 0b1010 yields 0b10 and
        // leaves 0b1000. So position is the number of cards already passed.
        for (CardMask m = set; m; m &= m - 1, ++position)
            if (position < 64 && (positions >> position & 1))
                expected |= m & (0 - m);
        ASSERT_EQ(cardsAtPositions(set, positions), expected) << set << " " << positions;
        ASSERT_EQ(detail::cardsAtPositionsBySearch(set, positions), expected) << set << " " << positions;
    }
}
