#include "CorvaneCore/HandEvaluator.h"

#include "CorvaneCore/CardMask.h"
#include "CorvaneCore/StraightTable.h"

#include <bit>

namespace corvane::HandEvaluator {

namespace {

constexpr std::uint32_t lane(std::uint64_t word, int k) { return std::uint32_t(word >> (16 * k)) & 0xFFFF; }

// Value of the highest rank in the mask, or 1 when the mask is empty.
constexpr int highest(std::uint32_t mask) { return mask ? 14 - std::countl_zero(mask << 19) : 1; }

constexpr std::uint32_t clearRank(std::uint32_t mask, int value)
{
    return value >= 2 ? mask & ~(1u << (value - 2)) : mask;
}

constexpr std::int64_t code(int r1, int r2, int r3, int r4, int r5)
{
    return (((std::int64_t(r1) * 15 + r2) * 15 + r3) * 15 + r4) * 15 + r5;
}

// The code of the five highest ranks of a mask, missing ranks counting as 1.
constexpr std::int64_t topFiveCode(std::uint32_t mask)
{
    int r[5];
    for (int& v : r) {
        v = highest(mask);
        mask = clearRank(mask, v);
    }
    return code(r[0], r[1], r[2], r[3], r[4]);
}

} // namespace

HandResult evaluateMasks(std::uint64_t countWord, std::uint64_t suitWord)
{
    const std::uint32_t c0 = lane(countWord, 0), c1 = lane(countWord, 1), c2 = lane(countWord, 2),
                        c3 = lane(countWord, 3);

    int bestStraightFlush = 0;
    for (int s = 0; s < 4; ++s) {
        const std::uint32_t suit = lane(suitWord, s);
        if (std::popcount(suit) >= 5)
            bestStraightFlush = std::max(bestStraightFlush, bestStraightTop(suit));
    }
    if (bestStraightFlush)
        return {bestStraightFlush == 14 ? HandCategory::royalFlush : HandCategory::straightFlush,
                bestStraightFlush};

    if (c3) {
        const int q = highest(c3);
        const int k = highest(clearRank(c0, q));
        return {HandCategory::fourOfAKind, code(q, q, q, q, k)};
    }

    if (c2) {
        const int t = highest(c2);
        const std::uint32_t others = clearRank(c1, t);
        if (others) {
            const int p = highest(others);
            return {HandCategory::fullHouse, code(t, t, t, p, p)};
        }
    }

    std::int64_t bestFlush = -1;
    for (int s = 0; s < 4; ++s) {
        const std::uint32_t suit = lane(suitWord, s);
        if (std::popcount(suit) >= 5)
            bestFlush = std::max(bestFlush, topFiveCode(suit));
    }
    if (bestFlush >= 0)
        return {HandCategory::flush, bestFlush};

    if (const int top = bestStraightTop(c0))
        return {HandCategory::straight, top};

    if (c2) {
        const int t = highest(c2);
        std::uint32_t rest = clearRank(c0, t);
        const int k1 = highest(rest);
        rest = clearRank(rest, k1);
        const int k2 = highest(rest);
        return {HandCategory::threeOfAKind, code(t, t, t, k1, k2)};
    }

    if (!c1)
        return {HandCategory::highCard, topFiveCode(c0)};

    if (std::popcount(c1) >= 2) {
        const int p1 = highest(c1);
        const int p2 = highest(clearRank(c1, p1));
        const int k = highest(clearRank(clearRank(c0, p1), p2));
        return {HandCategory::twoPair, code(p1, p1, p2, p2, k)};
    }

    const int p = highest(c1);
    std::uint32_t rest = clearRank(c0, p);
    const int k1 = highest(rest);
    rest = clearRank(rest, k1);
    const int k2 = highest(rest);
    rest = clearRank(rest, k2);
    const int k3 = highest(rest);
    return {HandCategory::onePair, code(p, p, k1, k2, k3)};
}

HandResult evaluate5(std::span<const Card> cards)
{
    return evaluate(cards, {});
}

HandResult evaluate(std::span<const Card> hole, std::span<const Card> board)
{
    const std::size_t n = hole.size() + board.size();
    if (n < 5)
        return {HandCategory::highCard, 0};
    if (n <= EvalHand::MAX_SIZE) {
        CardMask seen = 0;
        for (Card c : hole)
            seen |= c.mask();
        for (Card c : board)
            seen |= c.mask();
        // A card given twice is left to the mask algorithm, which defines that case too.
        if (std::size_t(popCount(seen)) == n) {
            EvalHand hand;
            for (Card c : hole)
                hand += c;
            for (Card c : board)
                hand += c;
            return unpack(value(hand));
        }
    }
    std::uint64_t countWord = 0, suitWord = 0;
    for (Card c : hole)
        addCard(countWord, suitWord, c);
    for (Card c : board)
        addCard(countWord, suitWord, c);
    return evaluateMasks(countWord, suitWord);
}

} // namespace corvane::HandEvaluator
