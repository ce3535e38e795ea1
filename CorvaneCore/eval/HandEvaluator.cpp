#include "CorvaneCore/eval/HandEvaluator.h"

#include "CorvaneCore/cards/CardMask.h"

namespace corvane::HandEvaluator {

const HandEvaluatorTables& tables() noexcept
{
    static const HandEvaluatorTables t;
    return t;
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
