/*
 * Walks the straight table over rank masks to find the hole ranks that straights depend on and the
 * straights that need two more cards. The span overloads only turn cards into masks and forward to
 * the mask forms, so both give the same answer.
 */
#include "CorvaneCore/board/DrawDetector.h"

namespace corvane::DrawDetector {

RankMask requiredStraightHoleRanks(RankMask board)
{
    RankMask required = 0;
    for (const auto& s : straightTable) {
        // With none missing the board already holds the straight; with three or more, two hole
        // cards cannot fill it.
        const auto missing = RankMask(s.mask & ~board);
        const int count = std::popcount(missing);
        if (count != 1 && count != 2)
            continue;
        for (RankMask m = missing; m; m &= RankMask(m - 1)) {
            const auto e = RankMask(m & -m);
            // With the other missing rank given, the board may already beat this straight.
            const int top = bestStraightTop(board | (s.mask & ~e));
            // On 5 6 7 8 K, the ten of 6-T is required since a nine alone makes only nine high,
            // but the three of 3-7 is not: a four already makes eight high.
            if (top < s.top)
                required |= e;
        }
    }
    return required;
}

bool hasBackdoorStraightDraw(RankMask hole, RankMask board, int boardCardCount)
{
    if (boardCardCount != 3)
        return false;
    const RankMask ranks = hole | board;
    if (bestStraightTop(ranks))
        return false;
    const RankMask runners = ALL_RANKS & ~(ranks | straightOutRanks(ranks).all);
    // Two runners make a straight only as the two missing ranks of one straight: had it
    // fewer missing, one runner would be a one-card out.
    for (const auto& s : straightTable) {
        const auto missing = RankMask(s.mask & ~ranks);
        if (std::popcount(missing) != 2 || (missing & ~runners))
            continue;
        // The runners count for the board too. With T K on 5 6 8, runners 7 9 give the board nine
        // high and the holding ten high, a draw; with 9 K on 5 6 7, runners 3 4 give both seven
        // high, none.
        const int boardTop = bestStraightTop(board | missing);
        if (!boardTop || boardTop < bestStraightTop(ranks | missing))
            return true;
    }
    return false;
}

std::optional<Suit> flushBlockerSuit(std::span<const Card> board)
{
    return flushBlockerSuit(maskOf(board));
}

RankMask requiredStraightHoleRanks(std::span<const Card> board)
{
    return requiredStraightHoleRanks(rankMask(board));
}

int nutStraightHigh(std::span<const Card> board)
{
    return nutStraightHigh(rankMask(board));
}

StraightOuts straightOuts(std::span<const Card> hole, std::span<const Card> board)
{
    // The card count is passed separately because a rank mask folds pairs: K K 7 2 is four cards
    // but three bits.
    return straightOuts(rankMask(hole), rankMask(board), int(board.size()));
}

bool hasFlushDraw(std::span<const Card> hole, std::span<const Card> cards)
{
    return hasFlushDraw(maskOf(hole), maskOf(cards));
}

bool isNutFlush(std::span<const Card> hole, std::span<const Card> board, bool made)
{
    return isNutFlush(maskOf(hole), maskOf(board), made);
}

int flushDrawHoleCount(std::span<const Card> hole, std::span<const Card> cards)
{
    return flushDrawHoleCount(maskOf(hole), maskOf(cards));
}

int openEndedHoleCount(std::span<const Card> hole, std::span<const Card> board)
{
    return openEndedHoleCount(rankMask(hole), rankMask(board));
}

std::optional<Suit> backdoorFlushSuit(std::span<const Card> hole, std::span<const Card> cards)
{
    return backdoorFlushSuit(maskOf(hole), maskOf(cards));
}

bool hasBackdoorStraightDraw(std::span<const Card> hole, std::span<const Card> board)
{
    return hasBackdoorStraightDraw(rankMask(hole), rankMask(board), int(board.size()));
}

} // namespace corvane::DrawDetector
