/*
 * Checks that the ways of ranking a poker hand agree with each other and with the rules. The fast
 * path over EvalHand and its tables is compared with the mask algorithm over two 64-bit words, and
 * both with a plain, slow evaluator written out here. The comparisons use worked cases, batches of
 * seven-card hands, random hands and full sweeps of five and six cards. Results travel as
 * HandResult, as a packed HandValue or as a class number, and pack, unpack and valueOf convert
 * between these forms.
 */
#include "CorvaneCore/cards/Deck.h"
#include "CorvaneCore/eval/HandEvaluator.h"
#include "tests/CorvaneCore/support/Asserts.h"
#include "tests/CorvaneCore/support/CardText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

using namespace corvane;

namespace {

using test::cards;

// Builds the hand with EvalHand's +=, so its preconditions apply: distinct cards and at most
// seven. An empty list gives the empty hand.
EvalHand evalHand(const std::vector<Card>& cs)
{
    EvalHand hand;
    for (Card c : cs)
        hand += c;
    return hand;
}

// addCard updates both words in place, so they must start at 0. Unlike evalHand, this also serves
// for eight cards or a card given twice, as the edge cases do.
HandResult maskResult(const std::vector<Card>& cs)
{
    std::uint64_t countWord = 0, suitWord = 0;
    for (Card c : cs)
        HandEvaluator::addCard(countWord, suitWord, c);
    return HandEvaluator::evaluateMasks(countWord, suitWord);
}

// A plain evaluator written from the rules alone: rank a five-card hand by counting its groups,
// and take the best of all its five-card subsets.
std::int64_t code(const std::array<int, 5>& r)
{
    // Reads the ranks as digits in base 15. Ranks stop at 14, so no digit carries and comparing
    // codes compares the ranks from the first down. A pair of aces with K Q J gives 14 * 50625 +
    // 14 * 3375 + 13 * 225 + 12 * 15 + 11 = 759116.
    return (((std::int64_t(r[0]) * 15 + r[1]) * 15 + r[2]) * 15 + r[3]) * 15 + r[4];
}

// Expects five different cards. The categories are tested from the strongest down, so each test
// may rely on the earlier ones having failed.
HandResult plainFive(const std::array<Card, 5>& five)
{
    int count[15] = {};
    bool flush = true;
    for (Card c : five) {
        ++count[rawValue(c.rank())];
        flush = flush && c.suit() == five[0].suit();
    }
    // Ranks by group size, then by rank, each as often as it is held.
    std::array<int, 5> ordered{};
    // groups[n] is the number of ranks held n times; a full house has one in groups[3] and one in
    // groups[2].
    int groups[5] = {};
    int at = 0;
    // Larger groups come first because they decide before the kickers. K K K 2 2 becomes 13, 13,
    // 13, 2, 2 in whatever order it was dealt, and each card fills one slot.
    for (int size = 4; size >= 1; --size)
        for (int rank = 14; rank >= 2; --rank)
            if (count[rank] == size) {
                ++groups[size];
                for (int i = 0; i < size; ++i)
                    ordered[at++] = rank;
            }
    int straightTop = 0;
    // Five single ranks that span 4 are consecutive. The ace is 14 here, so A 5 4 3 2 spans 12 and
    // needs its own test; it counts as five-high. A top of 0 means no straight.
    if (groups[1] == 5) {
        if (ordered[0] - ordered[4] == 4)
            straightTop = ordered[0];
        else if (ordered == std::array<int, 5>{14, 5, 4, 3, 2})
            straightTop = 5;
    }
    // A straight needs only its top rank as tiebreaker, since the other four ranks follow from it.
    if (straightTop && flush)
        return {straightTop == 14 ? HandCategory::royalFlush : HandCategory::straightFlush, straightTop};
    if (groups[4])
        return {HandCategory::fourOfAKind, code(ordered)};
    // Must come before the tests for three of a kind and one pair, which a full house would also
    // pass.
    if (groups[3] && groups[2])
        return {HandCategory::fullHouse, code(ordered)};
    if (flush)
        return {HandCategory::flush, code(ordered)};
    if (straightTop)
        return {HandCategory::straight, straightTop};
    if (groups[3])
        return {HandCategory::threeOfAKind, code(ordered)};
    // Must come before the one-pair test, which two pairs would also pass.
    if (groups[2] == 2)
        return {HandCategory::twoPair, code(ordered)};
    if (groups[2])
        return {HandCategory::onePair, code(ordered)};
    return {HandCategory::highCard, code(ordered)};
}

// Rising indices visit each five-card subset once, 21 of them for seven cards. The list must not
// be empty, as cs[0] is read; below five cards the loops never reach plainFive and the starting
// value with tiebreaker -1 comes back.
HandResult plainBest(const std::vector<Card>& cs)
{
    const int n = int(cs.size());
    HandResult best{HandCategory::highCard, -1};
    std::array<Card, 5> five{cs[0], cs[0], cs[0], cs[0], cs[0]};
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            for (int c = b + 1; c < n; ++c)
                for (int d = c + 1; d < n; ++d)
                    for (int e = d + 1; e < n; ++e) {
                        five = {cs[a], cs[b], cs[c], cs[d], cs[e]};
                        best = std::max(best, plainFive(five));
                    }
    return best;
}

// The published numbers of five-card hands per category, high card first.
constexpr std::array<std::int64_t, HAND_CATEGORY_NB> FIVE_CARD_COUNTS = {1302540, 1098240, 123552, 54912, 10200,
                                                                         5108,    3744,    624,    36,    4};

} // namespace

TEST(HandEvaluator, GivesTheWorkedValues)
{
    struct Case {
        const char* hand;
        HandCategory category;
        std::int64_t tiebreaker;
    };
    const Case cases[] = {
        {"Ah As Kh Qs Jh", HandCategory::onePair, 759116},      {"Ah As Ad Ac Kh", HandCategory::fourOfAKind, 759373},
        {"Kh Ks Kd 2c 2h", HandCategory::fullHouse, 704957},    {"Th Ts 9d 9c Ah", HandCategory::twoPair, 542174},
        {"9h 9s 9d Ac Kh", HandCategory::threeOfAKind, 488248}, {"Ah Kh Qh Jh 9h", HandCategory::flush, 755499},
        {"7h 5s 4d 3c 2h", HandCategory::highCard, 372197},     {"Ah 2s 3d 4c 5h", HandCategory::straight, 5},
        {"Th Jh Qh Kh Ah", HandCategory::royalFlush, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hand);
        const auto cs = cards(c.hand);
        const HandResult expected{c.category, c.tiebreaker};
        // Five cards at once, two hole cards with a board of three, the mask words and the fast
        // path must all give the same answer.
        EXPECT_EQ(HandEvaluator::evaluate5(cs), expected);
        EXPECT_EQ(HandEvaluator::evaluate(std::span(cs).first(2), std::span(cs).subspan(2)), expected);
        EXPECT_EQ(maskResult(cs), expected);
        EXPECT_EQ(unpack(HandEvaluator::value(evalHand(cs))), expected);
    }
}

TEST(HandEvaluator, HandlesTheEdgeCases)
{
    struct Case {
        const char* name;
        const char* hand;
        HandCategory category;
        std::int64_t tiebreaker;
    };
    // Tiebreakers are sums of base-15 place values. 54225 = 50625 + 3375 + 225 puts a rank in the
    // first three places and 16 = 15 + 1 in the last two, so kings full of sevens is 54225 * 13 +
    // 16 * 7. Likewise 54000 covers the first two places, 240 the next two and 54240 the first
    // four.
    const Case cases[] = {
        {"wheel", "As 2h 3d 4c 5s", HandCategory::straight, 5},
        {"deuce to six", "6s 2h 3d 4c 5s", HandCategory::straight, 6},
        {"five-high straight flush", "Ad 2d 3d 4d 5d", HandCategory::straightFlush, 5},
        {"royal flush among seven", "Ts Js Qs Ks As 9s 2h", HandCategory::royalFlush, 14},
        {"two sets", "Kh Ks Kd 7c 7h 7s 2d", HandCategory::fullHouse, 54225 * 13 + 16 * 7},
        {"three pairs, pair kicker", "Ah As Kh Ks Qh Qs 2d", HandCategory::twoPair, 54000 * 14 + 240 * 13 + 12},
        {"three pairs, single kicker", "9h 9s 5h 5s 3h 3s Jd", HandCategory::twoPair, 54000 * 9 + 240 * 5 + 11},
        {"six of a suit", "2h 5h 7h 9h Jh Kh Ac", HandCategory::flush, 13 * 50625 + 11 * 3375 + 9 * 225 + 7 * 15 + 5},
        {"straight and flush apart", "4h 5s 6d 7h 8h Kh Jh", HandCategory::flush,
         13 * 50625 + 11 * 3375 + 8 * 225 + 7 * 15 + 4},
        {"eight cards", "4h 5s 6d 7c 8h Kh 2h Jh", HandCategory::flush, 13 * 50625 + 11 * 3375 + 8 * 225 + 4 * 15 + 2},
        {"flush and straight across suits", "4h 5h 6h 7h 8s Kh", HandCategory::flush,
         13 * 50625 + 7 * 3375 + 6 * 225 + 5 * 15 + 4},
        {"seven of a suit", "2c 3c 4c 5c 7c 9c Jc", HandCategory::flush, 11 * 50625 + 9 * 3375 + 7 * 225 + 5 * 15 + 4},
        {"five-high straight flush among seven", "Ad 2d 3d 4d 5d Kd Qd", HandCategory::straightFlush, 5},
        {"straight flush over quads", "5h 6h 7h 8h 9h 9s 9d 9c", HandCategory::straightFlush, 9},
        {"quads with a set", "9h 9s 9d 9c Ah As Ad", HandCategory::fourOfAKind, 54240 * 9 + 14},
        {"trips over a lower straight draw", "Qh Qs Qd 3c 5h 8s 9d", HandCategory::threeOfAKind,
         54225 * 12 + 15 * 9 + 8},
        {"a card given twice", "Ah Ah Kd Qc Js", HandCategory::onePair, 54000 * 14 + 225 * 13 + 15 * 12 + 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cs = cards(c.hand);
        const HandResult expected{c.category, c.tiebreaker};
        // evalHand is not used here, because the eight-card hand and the repeated card break its
        // preconditions.
        EXPECT_EQ(HandEvaluator::evaluate(cs, {}), expected);
        EXPECT_EQ(maskResult(cs), expected);
        // The pointer carries no length, so only hands of seven cards may go to rank7.
        if (cs.size() == 7) {
            EXPECT_EQ(unpack(HandEvaluator::valueOf(HandEvaluator::rank7(cs.data()))), expected);
        }
    }
}

TEST(HandEvaluator, RanksTheWheelBelowDeuceToSix)
{
    // The ace plays low in the wheel, so the tiebreakers are 5 and 6. The second check shows that
    // packed values keep this order.
    EXPECT_LT(HandEvaluator::evaluate5(cards("As 2h 3d 4c 5s")), HandEvaluator::evaluate5(cards("6s 2h 3d 4c 5s")));
    EXPECT_LT(HandEvaluator::value(evalHand(cards("As 2h 3d 4c 5s"))),
              HandEvaluator::value(evalHand(cards("6s 2h 3d 4c 5s"))));
}

TEST(HandEvaluator, GivesHighCardZeroBelowFiveCards)
{
    const auto hole = cards("Ah As");
    const auto board = cards("Ad Ac");
    EXPECT_EQ(HandEvaluator::evaluate(hole, board), (HandResult{HandCategory::highCard, 0}));
    EXPECT_EQ(HandEvaluator::evaluate({}, {}), (HandResult{HandCategory::highCard, 0}));
    const auto four = cards("Ah As Ad Ac");
    // Takes the first n of four aces, starting from the empty hand: even four of a kind counts as
    // nothing without a fifth card.
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(HandEvaluator::value(evalHand(std::vector(four.begin(), four.begin() + std::min(n, 4)))),
                  pack({HandCategory::highCard, 0}));
    }
}

TEST(HandEvaluator, GivesEqualHandsEqualResults)
{
    // Suits do not rank and cards outside the best five do not count. In the first pair the deuces
    // and threes lie under a king-high straight; in the second the 3 and the 4 lie below the seven
    // that is the kicker.
    const std::pair<const char*, const char*> cases[] = {
        {"9h Ts Jd Qc Kh 2s 2d", "9s Tc Jh Qd Ks 3h 3c"},
        {"Ah As Kd Kc 7h 3s 2d", "Ad Ac Kh Ks 7c 4s 2h"},
        {"Ah Kh Qh Jh 9h", "As Ks Qs Js 9s"},
    };
    for (const auto& [a, b] : cases) {
        SCOPED_TRACE(std::string(a) + " / " + b);
        EXPECT_EQ(HandEvaluator::evaluate(cards(a), {}), HandEvaluator::evaluate(cards(b), {}));
    }
}

namespace {

// Random seven-card hands, every third one holding five or more cards of one suit (a flush or a
// straight flush), so that flushes fall in every lane and every place of a run of hands.
std::vector<std::array<Card, 7>> batchTestHands(std::size_t count)
{
    // The generator starts afresh from a fixed seed on each call, so a shorter count yields the
    // first hands of a longer one.
    std::mt19937_64 random(20261219);
    std::vector<std::array<Card, 7>> hands;
    for (std::size_t h = 0; h < count; ++h) {
        std::array<Card, CARD_NB> deck = Deck::all;
        std::shuffle(deck.begin(), deck.end(), random);
        if (h % 3 == 0) {
            const int suited = 5 + int(random() % 3);
            const Suit suit = Suit(random() % SUIT_NB);
            // Brings the suit's 13 cards to the front. The next shuffle starts behind the first 5,
            // 6 or 7 of them, so those stay in the hand, and the open places may still draw more
            // of the suit.
            std::stable_partition(deck.begin(), deck.end(), [&](Card c) { return c.suit() == suit; });
            std::shuffle(deck.begin() + suited, deck.end(), random);
        }
        std::array<Card, 7> hand = {deck[0], deck[1], deck[2], deck[3], deck[4], deck[5], deck[6]};
        // Without this shuffle the suited cards would always sit in the first places of the hand.
        std::shuffle(hand.begin(), hand.end(), random);
        hands.push_back(hand);
    }
    return hands;
}

} // namespace

// Every width of the batch the processor runs gives each hand the result of the mask algorithm,
// for runs that fill the vector lanes exactly, leave a tail, or are shorter than one run, and
// writes nothing past the hands it was given.
TEST(HandEvaluator, RanksABatchOfSevenCardHandsAsTheMaskAlgorithm)
{
    const auto& t = HandEvaluator::tables();
    using HandEvaluator::detail::BatchWidth;
    std::vector<BatchWidth> widths;
    for (const BatchWidth width : {BatchWidth::one, BatchWidth::four, BatchWidth::eight})
        if (int(width) <= int(HandEvaluator::detail::widestBatch()))
            widths.push_back(width);
    // Cannot be mistaken for a result, since the class numbers end at 7462.
    constexpr HandRank UNTOUCHED = 0xFFFF;
    // Counts on either side of 8 and 64 give full groups, a single hand left over and a group one
    // short; 130 is sixteen groups of eight and two more. For 0 nothing may be written.
    for (const std::size_t count : {0, 1, 7, 8, 9, 63, 64, 65, 130, 1000}) {
        SCOPED_TRACE(count);
        const auto hands = batchTestHands(count);
        std::vector<HandValue> expected;
        for (const auto& h : hands)
            expected.push_back(pack(maskResult({h.begin(), h.end()})));
        // Mismatches are counted and checked once, so a broken path gives one failure under its
        // own name. The entry at index count lies just past the hands and must still hold the
        // marker.
        const auto check = [&](const std::string& path, const std::vector<HandRank>& ranks) {
            SCOPED_TRACE(path);
            int mismatches = 0;
            for (std::size_t i = 0; i < count; ++i)
                mismatches += HandEvaluator::valueOf(ranks[i]) != expected[i];
            EXPECT_EQ(mismatches, 0);
            EXPECT_EQ(ranks[count], UNTOUCHED);
        };
        for (const BatchWidth width : widths) {
            // A fresh array for each width, so ranks left by an earlier width cannot hide a path
            // that writes nothing.
            std::vector<HandRank> ranks(count + 1, UNTOUCHED);
            HandEvaluator::detail::rank7Batch(t, hands, ranks.data(), width);
            check(std::to_string(int(width)) + " abreast", ranks);
        }
        std::vector<HandRank> ranks(count + 1, UNTOUCHED);
        HandEvaluator::rank7(t, hands, ranks);
        check("chosen", ranks);
    }
}

TEST(EvalHand, AddsCardsAndHands)
{
    const auto cs = cards("Ah Kd 7c 7s 2h Td 3c");
    EvalHand oneByOne;
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(oneByOne.size(), i);
        oneByOne += cs[i];
    }
    EXPECT_EQ(oneByOne.size(), 7);
    // The same seven cards split into two hole cards and five board cards. The order of the parts
    // must not matter, and adding to the empty hand must change nothing.
    const EvalHand hole = EvalHand::of(cs[0]) + cs[1];
    const EvalHand board = evalHand(std::vector(cs.begin() + 2, cs.end()));
    EXPECT_EQ(hole + board, oneByOne);
    EXPECT_EQ(board + hole, oneByOne);
    EXPECT_EQ(EvalHand() + oneByOne, oneByOne);
    EXPECT_EQ(HandEvaluator::value7(oneByOne), HandEvaluator::value(oneByOne));
    EXPECT_EQ(unpack(HandEvaluator::value7(oneByOne)), plainBest(cs));
}

TEST(EvalHandDeathTest, AdditionsAssertDistinctCardsAndAtMostSeven)
{
    if (!test::ASSERTS_ON)
        GTEST_SKIP() << "asserts are compiled out";
    // Eight distinct cards: `seven` and `four` are taken from the front and `rest` is the last
    // four. A sum of 4 + 3 cards is still allowed and is checked before the deaths.
    const auto cs = cards("Ah Kd 7c 7s 2h Td 3c 9s");
    const EvalHand seven = evalHand(std::vector(cs.begin(), cs.begin() + 7));
    const EvalHand four = evalHand(std::vector(cs.begin(), cs.begin() + 4));
    const EvalHand rest = evalHand(std::vector(cs.begin() + 4, cs.end()));
    EXPECT_EQ((four + evalHand(std::vector(cs.begin() + 4, cs.begin() + 7))).size(), 7);
    // A repeated card or an eighth would carry into the neighbouring fields of the key.
    EXPECT_DEATH(EvalHand::of(cs[0]) + cs[0], test::ASSERT_FAILED);
    EXPECT_DEATH(EvalHand(seven) += cs[7], test::ASSERT_FAILED);
    EXPECT_DEATH(four + four, test::ASSERT_FAILED);
    // These eight cards all differ, so only the size can trip the assert; four + four also repeats
    // its cards.
    EXPECT_DEATH(four + rest, test::ASSERT_FAILED);
}

TEST(EvalHand, GivesTheRanksOfOneSuit)
{
    const EvalHand hand = evalHand(cards("2s 5s As Kh Ah 2c Td"));
    struct Case {
        Suit suit;
        std::uint32_t ranks;
    };
    // A rank's bit is the rank less 2, so the deuce is bit 0, the ten bit 8 and the ace bit 12.
    const Case cases[] = {
        {Suit::spades, 1u << 0 | 1u << 3 | 1u << 12},
        {Suit::hearts, 1u << 11 | 1u << 12},
        {Suit::diamonds, 1u << 8},
        {Suit::clubs, 1u << 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(letter(c.suit));
        EXPECT_EQ(EvalHand::suitRanks(hand.cards(), rawValue(c.suit)), c.ranks);
    }
}

// HandEvaluatorExhaustive sweeps millions of hands; the test command's sanitizer pass,
// where it would take most of the time, leaves it out.

// Every five-card hand: the fast path agrees with the mask algorithm, the categories have
// their published counts, and there are 7,462 distinct hand values.
TEST(HandEvaluatorExhaustive, CountsAllFiveCardHands)
{
    std::array<std::int64_t, HAND_CATEGORY_NB> categoryCounts{};
    // Indexed by the packed value itself, which has the category above the tiebreaker bits.
    // Categories count from 1, so one block more than their number is needed, and categoryCounts
    // subtracts 1 below.
    std::vector<bool> seen(std::size_t(HAND_CATEGORY_NB + 1) << HAND_VALUE_TIEBREAKER_BITS);
    int distinct = 0, mismatches = 0;
    std::int64_t hands = 0;
    for (int a = 0; a < CARD_NB; ++a)
        for (int b = a + 1; b < CARD_NB; ++b)
            for (int c = b + 1; c < CARD_NB; ++c)
                for (int d = c + 1; d < CARD_NB; ++d)
                    for (int e = d + 1; e < CARD_NB; ++e) {
                        const std::vector five{Card::fromIndex(a), Card::fromIndex(b), Card::fromIndex(c),
                                               Card::fromIndex(d), Card::fromIndex(e)};
                        const HandValue v = HandEvaluator::value(evalHand(five));
                        mismatches += unpack(v) != maskResult(five);
                        ++hands;
                        ++categoryCounts[rawValue(categoryOf(v)) - 1];
                        if (!seen[v]) {
                            seen[v] = true;
                            ++distinct;
                        }
                    }
    EXPECT_EQ(hands, 2598960);
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(distinct, 7462);
    EXPECT_EQ(categoryCounts, FIVE_CARD_COUNTS);
}

// Every six-card hand: the fast path agrees with the mask algorithm.
TEST(HandEvaluatorExhaustive, AgreesWithTheMaskAlgorithmOnAllSixCardHands)
{
    std::int64_t hands = 0, mismatches = 0;
    for (int a = 0; a < CARD_NB; ++a) {
        const EvalHand ha = EvalHand::of(Card::fromIndex(a));
        // Each deeper loop copies the words of the level above before adding its card, because
        // addCard changes them in place; without the copies, cards from earlier rounds would pile
        // up. Keeping the partial hands means each step adds one card, not six.
        std::uint64_t ca = 0, sa = 0;
        HandEvaluator::addCard(ca, sa, Card::fromIndex(a));
        for (int b = a + 1; b < CARD_NB; ++b) {
            const EvalHand hb = ha + Card::fromIndex(b);
            std::uint64_t cb = ca, sb = sa;
            HandEvaluator::addCard(cb, sb, Card::fromIndex(b));
            for (int c = b + 1; c < CARD_NB; ++c) {
                const EvalHand hc = hb + Card::fromIndex(c);
                std::uint64_t cc = cb, sc = sb;
                HandEvaluator::addCard(cc, sc, Card::fromIndex(c));
                for (int d = c + 1; d < CARD_NB; ++d) {
                    const EvalHand hd = hc + Card::fromIndex(d);
                    std::uint64_t cd = cc, sd = sc;
                    HandEvaluator::addCard(cd, sd, Card::fromIndex(d));
                    for (int e = d + 1; e < CARD_NB; ++e) {
                        const EvalHand he = hd + Card::fromIndex(e);
                        std::uint64_t ce = cd, se = sd;
                        HandEvaluator::addCard(ce, se, Card::fromIndex(e));
                        for (int f = e + 1; f < CARD_NB; ++f) {
                            std::uint64_t cf = ce, sf = se;
                            HandEvaluator::addCard(cf, sf, Card::fromIndex(f));
                            mismatches += HandEvaluator::value(he + Card::fromIndex(f)) !=
                                          pack(HandEvaluator::evaluateMasks(cf, sf));
                            ++hands;
                        }
                    }
                }
            }
        }
    }
    // C(52, 6). The total catches a loop bound that skips hands, which the mismatch count alone
    // would not show.
    EXPECT_EQ(hands, 20358520);
    EXPECT_EQ(mismatches, 0);
}

// Random hands of five, six and seven cards against the plain evaluator above, through every
// entry point: the fast path, evaluate with the cards split between hole and board, the masks.
TEST(HandEvaluatorExhaustive, AgreesWithAPlainEvaluatorOnRandomHands)
{
    std::mt19937_64 random(20261216);
    std::array<Card, CARD_NB> deck = Deck::all;
    for (int n = 5; n <= 7; ++n) {
        SCOPED_TRACE(n);
        const int trials = 1 << 20;
        int mismatches = 0;
        for (int t = 0; t < trials; ++t) {
            // The first n steps of a shuffle: place i swaps with a place from i upward, so the n
            // cards are distinct. The deck need not be reset between trials, because swaps keep it
            // a full deck.
            for (int i = 0; i < n; ++i)
                std::swap(deck[i], deck[i + random() % (CARD_NB - i)]);
            const std::vector<Card> hand(deck.begin(), deck.begin() + n);
            const HandResult expected = plainBest(hand);
            const EvalHand fast = evalHand(hand);
            // 0, 1 or 2 cards go in as hole cards and the rest as board; the split must not change
            // the result.
            const int holeCount = int(random() % 3);
            bool agree = unpack(HandEvaluator::value(fast)) == expected &&
                         HandEvaluator::evaluate(std::span(hand).first(holeCount),
                                                 std::span(hand).subspan(holeCount)) == expected &&
                         maskResult(hand) == expected;
            agree = agree && HandEvaluator::valueOf(HandEvaluator::rank(fast)) == pack(expected);
            // The shortcuts for seven cards, from a card pointer or an EvalHand, must give the
            // same class number as the general rank.
            if (n == 7)
                agree = agree && unpack(HandEvaluator::value7(fast)) == expected &&
                        HandEvaluator::rank7(hand.data()) == HandEvaluator::rank(fast) &&
                        HandEvaluator::rank7(fast) == HandEvaluator::rank(fast);
            // Each disagreement is counted, but only the first five of each size are printed, so a
            // broken table does not flood the output.
            if (!agree && ++mismatches <= 5) {
                std::string text;
                for (Card c : hand)
                    text += c.description() + " ";
                ADD_FAILURE() << "disagreement on " << text;
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

// The class numbers: one per distinct result of five cards, 0 below five cards, in the order
// of the results, so comparing two numbers compares the hands.
TEST(HandEvaluator, NumbersTheDistinctResultsInOrder)
{
    const auto& values = HandEvaluator::tables().values;
    // One slot for each of the 7462 distinct results and slot 0 for hands below five cards. A
    // wrong size ends the test here, before the slots are read.
    ASSERT_EQ(values.size(), std::size_t(HAND_RANK_NB));
    EXPECT_EQ(values[0], pack({HandCategory::highCard, 0}));
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end(), std::less_equal<>()) &&
                std::adjacent_find(values.begin(), values.end()) == values.end());
    // The weakest hand, because 6 5 4 3 2 is already a straight: 7 * 50625 + 5 * 3375 + 4 * 225 +
    // 3 * 15 + 2 = 372197.
    EXPECT_EQ(unpack(values[1]), (HandResult{HandCategory::highCard, 372197})); // 7 5 4 3 2
    EXPECT_EQ(unpack(values.back()), (HandResult{HandCategory::royalFlush, 14}));
    EXPECT_EQ(HandEvaluator::rank(evalHand(cards("As Ks Qs Js"))), 0);
}
