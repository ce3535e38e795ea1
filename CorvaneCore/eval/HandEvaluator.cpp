#include "CorvaneCore/eval/HandEvaluator.h"

#include "CorvaneCore/cards/CardMask.h"

#include <array>
#include <bit>

namespace corvane::HandEvaluator {

const HandEvaluatorTables& tables() noexcept
{
    static const HandEvaluatorTables t;
    return t;
}

namespace {

// Card i's rank bit in the 16-bit lane of its suit. Summed over seven cards like their keys, it
// holds each suit's ranks, fewer steps than gathering one suit's bits from the card mask.
constexpr std::array<std::uint64_t, CARD_NB> suitLaneBits = [] {
    std::array<std::uint64_t, CARD_NB> bits{};
    for (int i = 0; i < CARD_NB; ++i)
        bits[i] = std::uint64_t{1} << (16 * (i % SUIT_NB) + i / SUIT_NB);
    return bits;
}();

} // namespace

HandRank detail::flushRank7(const HandEvaluatorTables& t, const Card* cards, std::uint64_t key)
{
    std::uint64_t lanes = 0;
    for (int i = 0; i < 7; ++i)
        lanes += suitLaneBits[cards[i].index()];
    const int suit = std::countr_zero(std::uint32_t(key >> EvalHand::SUIT_SHIFT) & 0x8888) >> 2;
    return t.flush[std::uint16_t(lanes >> (16 * suit))];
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
