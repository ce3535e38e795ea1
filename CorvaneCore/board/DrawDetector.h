#pragma once

#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/cards/CardMask.h"
#include "CorvaneCore/eval/StraightTable.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <span>

namespace corvane {

// A set of ranks: bit (rank value - 2), deuce bit 0 ... ace bit 12. Pairs fold into one bit.
using RankMask = std::uint16_t;

constexpr RankMask ALL_RANKS = 0x1FFF;

constexpr RankMask rankBit(Rank r)
{
    return RankMask(1u << position(r));
}

} // namespace corvane

// The draw tests of the board categorisation: flush and straight draws, nut flushes,
// backdoor draws, the best straight a board allows and the river blockers. Straight tests
// work on rank masks and walk the evaluator's straight table best first; suit tests count
// cards of a suit in card masks, trying spades, hearts, diamonds, clubs in that order.
// The span forms take cards as dealt; the mask forms are what the categorisation calls.
namespace corvane::DrawDetector {

struct StraightOutRanks {
    RankMask all = 0;  // ranks that complete a straight on their own
    RankMask ends = 0; // those of them that are the top or bottom of such a straight
};

struct StraightOuts {
    RankMask heroOuts = 0;  // outs that give the holding a straight of its own
    RankMask boardOuts = 0; // outs that only complete a straight the board alone reaches
    RankMask ranks = 0;     // hole and board ranks the outs were computed from
};

// The cards of one suit.
constexpr CardMask suitCards(Suit s)
{
    return CardMask{0x1111111111111} << rawValue(s);
}

constexpr int suitCount(CardMask cards, Suit s)
{
    return std::popcount(cards & suitCards(s));
}

constexpr RankMask rankMask(CardMask cards)
{
    RankMask m = 0;
    for (int r = 0; r < RANK_NB; ++r)
        if ((cards >> (SUIT_NB * r)) & 0xF)
            m |= RankMask(1u << r);
    return m;
}

constexpr RankMask rankMask(std::span<const Card> cards)
{
    RankMask m = 0;
    for (Card c : cards)
        m |= rankBit(c.rank());
    return m;
}

// The first suit with exactly three board cards.
constexpr std::optional<Suit> flushBlockerSuit(CardMask board)
{
    for (Suit s : allSuits)
        if (suitCount(board, s) == 3)
            return s;
    return std::nullopt;
}

// The hole ranks that some straight of a river board still needs to beat what the board
// already makes.
RankMask requiredStraightHoleRanks(RankMask board);

// The top of the best straight two hole cards can make on the board, 0 when none can.
constexpr int nutStraightHigh(RankMask board)
{
    int high = 0;
    for (int top = 6; top <= 14; ++top)
        if (std::popcount(unsigned(board) & (0x1Fu << (top - 6))) >= 3)
            high = top;
    if (!high && std::popcount(unsigned(board) & 0x100Fu) >= 3)
        high = 5;
    return high;
}

// An out is an end when it is the top or bottom of the straight it completes (ace or five
// for the wheel).
constexpr bool isEnd(const StraightEntry& s, RankMask out)
{
    if (s.top == 5)
        return out == (1u << 3) || out == (1u << 12);
    return out == (1u << (s.top - 2)) || out == (1u << (s.top - 6));
}

constexpr StraightOutRanks straightOutRanks(RankMask mask)
{
    StraightOutRanks outs;
    for (const auto& s : straightTable) {
        const auto missing = RankMask(s.mask & ~mask);
        if (std::popcount(missing) != 1)
            continue;
        outs.all |= missing;
        if (isEnd(s, missing))
            outs.ends |= missing;
    }
    return outs;
}

// boardCardCount decides how outs that also straighten the board are judged: up to three
// board cards every out counts for the holding, from four on the board's own straight may be
// as high as the holding's.
constexpr StraightOuts straightOuts(RankMask hole, RankMask board, int boardCardCount)
{
    StraightOuts result;
    result.ranks = hole | board;
    if (bestStraightTop(result.ranks))
        return result;
    for (RankMask o = straightOutRanks(result.ranks).all; o; o &= RankMask(o - 1)) {
        const auto e = RankMask(o & -o);
        const int hero = bestStraightTop(result.ranks | e);
        bool heroOut = hero > 0;
        if (boardCardCount >= 4)
            if (const int boardTop = bestStraightTop(board | e))
                heroOut = boardTop < hero;
        (heroOut ? result.heroOuts : result.boardOuts) |= e;
    }
    return result;
}

// Four cards of a suit, at least one of them a hole card.
constexpr bool hasFlushDraw(CardMask hole, CardMask cards)
{
    for (Suit s : allSuits)
        if (suitCount(cards, s) == 4 && (hole & suitCards(s)))
            return true;
    return false;
}

// Whether the holding's highest card of its flush (made) or flush-draw suit is the highest
// card of that suit not on the board.
constexpr bool isNutFlush(CardMask hole, CardMask board, bool made)
{
    for (Suit s : allSuits) {
        const int n = suitCount(hole | board, s);
        const CardMask held = hole & suitCards(s);
        if (!(made ? n >= 5 : n == 4) || !held)
            continue;
        const CardMask unseen = ~board & suitCards(s) & FULL_DECK;
        return std::bit_width(held) == std::bit_width(unseen);
    }
    return false;
}

// How many hole cards the flush-draw suit holds, 0 without a flush draw.
constexpr int flushDrawHoleCount(CardMask hole, CardMask cards)
{
    for (Suit s : allSuits)
        if (suitCount(cards, s) == 4)
            if (const int held = suitCount(hole, s))
                return held;
    return 0;
}

// The most hole ranks (not on the board) used by a four-straight open at an end.
constexpr int openEndedHoleCount(RankMask hole, RankMask board)
{
    const unsigned all = hole | board;
    const unsigned own = hole & ~board;
    int best = 0;
    auto window = [&](unsigned ranks, unsigned low, unsigned high) {
        const unsigned missing = ranks & ~all;
        if (std::popcount(missing) == 1 && (missing == low || missing == high))
            best = std::max(best, std::popcount(ranks & own));
    };
    for (int top = 6; top <= 14; ++top)
        window(0x1Fu << (top - 6), 1u << (top - 6), 1u << (top - 2));
    window(0x100Fu, 1u << 12, 1u << 3);
    return best;
}

// The first suit with exactly three of the cards, at least one of them a hole card.
constexpr std::optional<Suit> backdoorFlushSuit(CardMask hole, CardMask cards)
{
    for (Suit s : allSuits)
        if (suitCount(cards, s) == 3 && (hole & suitCards(s)))
            return s;
    return std::nullopt;
}

// Whether two runner cards, neither a one-card out, give the holding a straight better than
// the board's own; only a flop (boardCardCount 3) has such draws.
bool hasBackdoorStraightDraw(RankMask hole, RankMask board, int boardCardCount);

std::optional<Suit> flushBlockerSuit(std::span<const Card> board);
RankMask requiredStraightHoleRanks(std::span<const Card> board);
int nutStraightHigh(std::span<const Card> board);
StraightOuts straightOuts(std::span<const Card> hole, std::span<const Card> board);
bool hasFlushDraw(std::span<const Card> hole, std::span<const Card> cards);
bool isNutFlush(std::span<const Card> hole, std::span<const Card> board, bool made);
int flushDrawHoleCount(std::span<const Card> hole, std::span<const Card> cards);
int openEndedHoleCount(std::span<const Card> hole, std::span<const Card> board);
std::optional<Suit> backdoorFlushSuit(std::span<const Card> hole, std::span<const Card> cards);
bool hasBackdoorStraightDraw(std::span<const Card> hole, std::span<const Card> board);

} // namespace corvane::DrawDetector
