/*
 * Checks the DrawDetector functions that find flush and straight draws, outs, blockers and nut
 * hands. Most tests run a local table of card or rank text, with expected rank sets built by
 * rankValues. The functions exist in a form that takes cards and one that takes bit masks, and
 * later tests check that these agree and that the mask forms work in constant expressions. The
 * backdoor straight search is also compared with a plain search over runner pairs, for every hole
 * and flop rank set.
 */
#include "CorvaneCore/board/DrawDetector.h"
#include "tests/CorvaneCore/support/CardText.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
namespace dd = corvane::DrawDetector;

// Four or five cards of a suit give no blocker suit, just as two do. Two suits of three would take
// six cards, so on these boards at most one suit can qualify.
TEST(DrawDetector, FlushBlockerSuitIsTheFirstSuitWithExactlyThreeBoardCards)
{
    struct Case {
        const char* board;
        std::optional<Suit> suit;
    };
    const Case cases[] = {
        {"Ks 7s 2s 9h 4d", Suit::spades}, {"Ks 7s 2s 9s 4d", std::nullopt}, {"8s 8h 3h 3d Jh", Suit::hearts},
        {"Ks 7s 2s 9s 4s", std::nullopt}, {"Ks Kh 7s 7h 2d", std::nullopt}, {"2c 5c 9c Kd Qd", Suit::clubs},
        {"Jd 8d 4c 2d", Suit::diamonds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.board);
        EXPECT_EQ(dd::flushBlockerSuit(cards(c.board)), c.suit);
    }
}

// A rank is required if it belongs to a straight that needs at most two hole cards and beats the
// board's own. On five to nine a ten makes ten-high and ten with jack makes jack-high, while a
// four would only make a lower straight.
TEST(DrawDetector, RequiredStraightHoleRanksAreThoseThatBeatTheBoard)
{
    struct Case {
        const char* board;
        RankMask required;
    };
    // The ace counts at both ends: ace, two, three, king, queen needs four and five for the low
    // straight or ten and jack for the high one. Ten to ace cannot be beaten, so its set is empty.
    const Case cases[] = {
        {"56789", rankValues({10, 11})},
        {"A23KQ", rankValues({4, 5, 10, 11})},
        {"J842K", 0},
        {"234KK", rankValues({5, 6, 14})},
        {"TJQKA", 0},
        {"AKQJ2", rankValues({10})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.board);
        EXPECT_EQ(dd::requiredStraightHoleRanks(ranks(c.board)), c.required);
    }
    // The card form must give the same set as the rank text 56789 above.
    EXPECT_EQ(dd::requiredStraightHoleRanks(cards("5s 6d 7c 8h 9s")), rankValues({10, 11}));
}

// Two hole cards can fill two gaps, so the board must show three distinct ranks within five
// neighbouring ones. Five to eight gives 10, through nine and ten; 0 means that no straight is
// possible.
TEST(DrawDetector, NutStraightHighNeedsThreeRanksOfAWindow)
{
    struct Case {
        const char* board;
        int high;
    };
    const Case cases[] = {
        {"A23", 5}, {"234", 6}, {"5678", 10}, {"K83", 0},  {"AKQ", 14},  {"A45", 5},
        {"A5T", 0}, {"", 0},    {"87", 0},    {"9TJ", 13}, {"22A34", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.board);
        EXPECT_EQ(dd::nutStraightHigh(ranks(c.board)), c.high);
    }
    EXPECT_EQ(dd::nutStraightHigh(cards("5s 6d 7c")), 9);
}

// all holds the ranks that complete a straight, and ends the part of them that complete one at its
// lowest or highest card. The six in 5789 fills a gap and so is in all only.
TEST(DrawDetector, StraightOutRanksMarkTheEnds)
{
    struct Case {
        const char* ranks;
        RankMask all;
        RankMask ends;
    };
    const Case cases[] = {
        {"KQJT", rankValues({9, 14}), rankValues({9, 14})},
        {"AKQJ", rankValues({10}), rankValues({10})},
        {"45679", rankValues({3, 8}), rankValues({3, 8})}, // the eight is also inside five to nine
        {"5789", rankValues({6}), 0},
        {"A234", rankValues({5}), rankValues({5})},
        {"2345", rankValues({6, 14}), rankValues({6, 14})},
        {"K83", 0, 0},
        {"TJQKA", rankValues({9}), rankValues({9})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ranks);
        const auto outs = dd::straightOutRanks(ranks(c.ranks));
        EXPECT_EQ(outs.all, c.all);
        EXPECT_EQ(outs.ends, c.ends);
    }
}

// An out belongs to the hero if the straight it makes beats what the board makes with the same
// card, and to the board if the board's straight is as high. With jack-deuce on six to nine, the
// ten is the hero's and the five is the board's.
TEST(DrawDetector, StraightOutsSplitHeroAndBoardOuts)
{
    struct Case {
        const char* hole;
        const char* board;
        RankMask heroOuts;
        RankMask boardOuts;
        // This is not a field of the result. The loop derives it from the hero outs that are also
        // end ranks.
        bool openEnded;
    };
    const Case cases[] = {
        {"8h 7h", "6s 5d Kc", rankValues({4, 9}), 0, true},
        {"9s 7d", "6h 5c Kc", rankValues({8}), 0, false},
        {"Ah Kd", "Qs Jc 2d", rankValues({10}), 0, false},
        {"9c 5d", "7s 8h Jd", rankValues({6, 10}), 0, false},
        {"Ah 2d", "3s 4c Kh", rankValues({5}), 0, false},
        {"2h 3d", "4s 5c Kh", rankValues({6, 14}), 0, true},
        {"Kh Qd", "Js Tc 2h", rankValues({9, 14}), 0, true},
        {"Ad 2c", "6s 7d 8c 9h", 0, rankValues({5, 10}), false},
        {"Jc 2d", "6s 7d 8c 9h", rankValues({10}), rankValues({5}), false},
        {"Th 2d", "6s 7d 8c 9h", 0, 0, false}, // already a straight
        {"9h 2d", "6s 7d 8c", rankValues({5, 10}), 0, true},
        {"Ah 2d", "6s 7d 8c 9h Kd", 0, rankValues({5, 10}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hole) + " on " + c.board);
        const auto hole = cards(c.hole);
        const auto board = cards(c.board);
        const auto outs = dd::straightOuts(hole, board);
        EXPECT_EQ(outs.heroOuts, c.heroOuts);
        EXPECT_EQ(outs.boardOuts, c.boardOuts);
        EXPECT_EQ(outs.ranks, dd::rankMask(hole) | dd::rankMask(board));
        // Two outs alone do not make a draw open-ended. Nine-five on seven, eight, jack has the
        // outs six and ten, but both fill gaps, so the intersection with ends is empty.
        const auto ends = dd::straightOutRanks(outs.ranks).ends;
        EXPECT_EQ(std::popcount(unsigned(outs.heroOuts & ends)) >= 2, c.openEnded);
    }
}

// A draw means exactly four cards of a suit, at least one of them in the hand. Five or more are a
// made flush, and four on the board alone do not count for the holding.
TEST(DrawDetector, FlushDrawsCountFourCardsOfASuitWithAHoleCard)
{
    struct Case {
        const char* hole;
        const char* board;
        bool draw;
        bool nutDraw;
        int holeCount;
    };
    const Case cases[] = {
        {"Ah 5h", "Kh 8h 2c", true, true, 2},      {"Kh 5h", "Ah 8h 2c", true, true, 2},
        {"Qh 5h", "Ah 8h 2c", true, false, 2},     {"Kh Qs", "Ah 8h 2h", true, true, 1},
        {"Qs Jh", "Ah 8h 2h", true, false, 1},     {"As Ks", "Ah 8h 2h", false, false, 0},
        {"Qs Js", "Ah Kh 8h 2h", false, false, 0}, // the board's own four hearts
        {"Ah Kh", "Qh Jh 9h 2h", false, false, 0}, // six hearts: a flush
        {"Ah Kh", "Qh Jh 9h", false, false, 0},    // five hearts: a flush
        {"8h 7h", "6h 5h Kc", true, false, 2},     {"As 3s", "Ks 7s", true, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hole) + " on " + c.board);
        const auto hole = cards(c.hole);
        const auto board = cards(c.board);
        // hasFlushDraw and flushDrawHoleCount take hole cards and board together, while isNutFlush
        // takes the board by itself. Its false argument asks about a draw, not a made flush.
        auto all = hole;
        all.insert(all.end(), board.begin(), board.end());
        EXPECT_EQ(dd::hasFlushDraw(hole, all), c.draw);
        EXPECT_EQ(dd::isNutFlush(hole, board, false), c.nutDraw);
        EXPECT_EQ(dd::flushDrawHoleCount(hole, all), c.holeCount);
    }
}

// With the last argument true, five cards of the suit are needed, so the ace of hearts with three
// board hearts is rejected. On ace, king, queen, six, three the jack is the highest heart not on
// the board and makes the nut.
TEST(DrawDetector, NutFlushIsTheHighestCardOfTheSuitNotOnTheBoard)
{
    struct Case {
        const char* hole;
        const char* board;
        bool nut;
    };
    const Case cases[] = {
        {"Kh 3h", "Ah 8h 2h 5c Ts", true}, {"Qh Jh", "Ah 8h 2h 5c Ts", false},
        {"Qh 2c", "Ah Kh 8h 6h 3h", true}, {"2c 3d", "Ah Kh 8h 6h 3h", false}, // no hole card of the suit
        {"Jh 4h", "Ah Kh Qh 6h 3h", true}, {"4h 2c", "Ah Kh Qh 6h 3h", false},
        {"Ah 2c", "Kh 8h 3h", false}, // four hearts: a draw, not a made flush
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hole) + " on " + c.board);
        EXPECT_EQ(dd::isNutFlush(cards(c.hole), cards(c.board), true), c.nut);
    }
}

// Counts the distinct hole ranks within the four-card run. Pocket sevens on eight, six, five fill
// a single place and give 1, and nine-seven on six-five gives 0 because the missing eight lies
// inside the window.
TEST(DrawDetector, OpenEndedHoleCountTakesTheBestOpenWindow)
{
    struct Case {
        const char* hole;
        const char* board;
        int count;
    };
    const Case cases[] = {
        {"7c 7d", "8s 6h 5d", 1},
        {"8h 7h", "6h 5h Kc", 2},
        {"9s 7d", "6h 5c Kc", 0},
        {"2h 3d", "4s 5c Kh", 2},
        {"Kh Qd", "Js Tc 2h", 2},
        {"9h 2d", "8s 7c 6d", 1},
        // Only the missing rank decides, not whether the far side is open.
        {"Ah Kd", "Qs Jc 2d", 2},
        {"Kh 2d", "Qs Jc Td", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hole) + " on " + c.board);
        EXPECT_EQ(dd::openEndedHoleCount(cards(c.hole), cards(c.board)), c.count);
    }
}

// The suit must appear three times over hole cards and board, with a hole card among them. Three
// board diamonds under a queen of spades and jack of clubs therefore give nothing.
TEST(DrawDetector, BackdoorFlushSuitNeedsExactlyThreeCardsWithAHoleCard)
{
    struct Case {
        const char* hole;
        const char* board;
        std::optional<Suit> suit;
    };
    const Case cases[] = {
        {"Kd Qd", "9d 4h 2c", Suit::diamonds}, {"Qs Jd", "9d 4h 2d", Suit::diamonds},
        {"Qs Jd", "9d 4h 2c", std::nullopt},   {"Qs Jc", "9d 4d 2d", std::nullopt},
        {"Ah Kh", "Qs 8d 3c", std::nullopt},   {"As Kh", "Qs 8s 3h", Suit::spades},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hole) + " on " + c.board);
        auto all = cards(c.hole);
        const auto board = cards(c.board);
        all.insert(all.end(), board.begin(), board.end());
        EXPECT_EQ(dd::backdoorFlushSuit(cards(c.hole), all), c.suit);
    }
}

// Two further ranks must complete a straight that beats the board's own, and neither may be an out
// by itself. King-queen on nine, four, deuce qualifies through ten and jack, which make nine to
// king.
TEST(DrawDetector, BackdoorStraightDrawsNeedTwoRunnersThatAreNotOuts)
{
    struct Case {
        const char* hole;
        const char* board;
        bool draw;
    };
    const Case cases[] = {
        {"Qs Jd", "9c 4h 2d", true},  {"Qs Jd", "9c 4h 2d 3s", false}, // only a flop has backdoor draws
        {"Kd Qd", "9d 4h 2c", true},  {"Ah Kh", "Qs 8d 3c", true},
        {"Kc 5d", "Qs 8d 3c", false}, {"8s 7s", "6d 5c Kc", false}, // every two-card completion passes through an out
        {"9s 7d", "6h 5c Kc", true},                                // three and four, not passing through the eight
        {"2h 3d", "9s Tc Jd", false},                               // the board alone would make each straight as high
        {"Ah 2d", "3s 4c 5h", false},                               // already a straight
        {"7h 7d", "Ks Kd 2c", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hole) + " on " + c.board);
        EXPECT_EQ(dd::hasBackdoorStraightDraw(cards(c.hole), cards(c.board)), c.draw);
    }
}

TEST(DrawDetector, MaskFormsAgreeWithCardForms)
{
    const auto hole = cards("Jc 2d");
    const auto board = cards("6s 7d 8c 9h");
    EXPECT_EQ(dd::rankMask(hole), ranks("J2"));
    EXPECT_EQ(dd::rankMask(maskOf(board)), ranks("6789"));
    // The last argument is the number of board cards. A rank mask shows a repeated rank once, so
    // the count cannot be recovered from it.
    const auto fromMasks = dd::straightOuts(ranks("J2"), ranks("6789"), 4);
    const auto fromCards = dd::straightOuts(hole, board);
    EXPECT_EQ(fromMasks.heroOuts, fromCards.heroOuts);
    EXPECT_EQ(fromMasks.boardOuts, fromCards.boardOuts);
    // A paired flop is still a flop of three cards, though it shows two ranks.
    EXPECT_TRUE(dd::hasBackdoorStraightDraw(ranks("QJ"), ranks("94"), 3));
    EXPECT_TRUE(dd::hasBackdoorStraightDraw(cards("Qs Jd"), cards("9c 9h 4d")));
    // The same ranks with a count of two are no longer a flop, so the result turns false.
    EXPECT_FALSE(dd::hasBackdoorStraightDraw(ranks("QJ"), ranks("94"), 2));
}

// The two-runner search as first written: every pair of runner ranks, low to high.
namespace {

// Slow reference for hasBackdoorStraightDraw. It adds each allowed pair of runners to the held
// ranks and accepts the holding once a pair gives it a straight that the board with that pair
// lacks or makes lower. Queen-jack on nine, four, deuce is accepted at eight and ten, which make
// eight to queen.
bool backdoorByRunnerPairs(RankMask hole, RankMask board)
{
    const RankMask ranks = hole | board;
    if (bestStraightTop(ranks))
        return false;
    // Ranks already held add nothing new, and an out completes a straight on its own, which is a
    // direct draw and not a backdoor one. Both are taken out of the runners.
    const RankMask runners = ALL_RANKS & ~(ranks | dd::straightOutRanks(ranks).all);
    for (int r1 = 0; r1 < RANK_NB; ++r1)
        for (int r2 = r1 + 1; r2 < RANK_NB; ++r2) {
            const auto pair = RankMask((1u << r1) | (1u << r2));
            if ((pair & runners) != pair)
                continue;
            const int holding = bestStraightTop(ranks | pair);
            if (!holding)
                continue;
            // The board with the same two runners is valued alone. If its straight is as high as
            // the holding's, the hole cards contribute nothing and the next pair is tried.
            const int own = bestStraightTop(board | pair);
            if (!own || own < holding)
                return true;
        }
    return false;
}

} // namespace

// Covers each board of one to three ranks with each pair of hole ranks. With thirteen ranks that
// is 13 + 78 + 286 = 377 boards times 91 holdings, or 34307 cases.
TEST(DrawDetector, BackdoorStraightSearchMatchesEveryRunnerPair)
{
    int draws = 0;
    for (unsigned board = 1; board <= ALL_RANKS; ++board) {
        // A flop shows at most three ranks; sets of one or two ranks stand for flops with trips or
        // a pair.
        if (std::popcount(board) > 3)
            continue;
        for (int high = 0; high < RANK_NB; ++high)
            for (int low = 0; low <= high; ++low) {
                // For a pocket pair high equals low and both shifts set the same bit. Hole ranks
                // may also repeat board ranks.
                const auto hole = RankMask((1u << high) | (1u << low));
                const bool expected = backdoorByRunnerPairs(hole, RankMask(board));
                draws += expected;
                // The count stays 3 even when the board mask shows fewer ranks, since a paired
                // flop still has three cards. ASSERT stops at the first mismatch, and the message
                // prints both masks.
                ASSERT_EQ(dd::hasBackdoorStraightDraw(hole, RankMask(board), 3), expected)
                    << "hole " << hole << " board " << board;
            }
    }
    // Guards against an empty success: two searches that found no draw anywhere would agree as
    // well.
    EXPECT_GT(draws, 0);
}

// In these masks bit 0 is the deuce, so 0x0060 sets bits 5 and 6 for seven and eight. The
// constexpr variables make the build fail if a function cannot run at compile time, and the checks
// below test the values.
TEST(DrawDetector, MaskFormsAreConstantExpressions)
{
    // Eight-seven on six-five-king, as rank bits; being constant expressions they cannot allocate.
    constexpr auto outs = dd::straightOuts(RankMask(0x0060), RankMask(0x0818), 3);
    constexpr auto ends = dd::straightOutRanks(outs.ranks).ends;
    constexpr int oneCard = dd::openEndedHoleCount(RankMask(0x0060), RankMask(0x0818));
    constexpr int nut = dd::nutStraightHigh(RankMask(0x0038)); // five-six-seven
    EXPECT_EQ(outs.heroOuts, rankValues({4, 9}));
    EXPECT_EQ(ends, rankValues({4, 9}));
    // Seven and eight both lie in the run five to eight, so two hole cards count.
    EXPECT_EQ(oneCard, 2);
    EXPECT_EQ(nut, 9);
    // Ace-five of hearts on king, eight of hearts and deuce of clubs: four hearts make the draw,
    // and the ace is the highest heart not on the board.
    constexpr CardMask hole = Card(Rank::ace, Suit::hearts).mask() | Card(Rank::five, Suit::hearts).mask();
    constexpr CardMask board = Card(Rank::king, Suit::hearts).mask() | Card(Rank::eight, Suit::hearts).mask() |
                               Card(Rank::two, Suit::clubs).mask();
    constexpr bool draw = dd::hasFlushDraw(hole, hole | board);
    constexpr bool nutDraw = dd::isNutFlush(hole, board, false);
    EXPECT_TRUE(draw);
    EXPECT_TRUE(nutDraw);
}
