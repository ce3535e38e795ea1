#include "CorvaneCore/board/BlankFill.h"

#include "CorvaneCore/board/BoardCategorizer.h"
#include "CorvaneCore/cards/Deck.h"

#include <algorithm>

namespace corvane::BlankFill {

namespace {

constexpr std::size_t FLOP_SIZE = 3;

CardMask knownCards(Board board)
{
    CardMask m = 0;
    for (const auto& entry : board)
        if (entry)
            m |= entry->mask();
    return m;
}

std::vector<int> blankPositions(Board board)
{
    std::vector<int> positions;
    for (std::size_t i = 0; i < board.size(); ++i)
        if (!board[i])
            positions.push_back(int(i));
    return positions;
}

bool multiplyChecked(std::int64_t& value, std::int64_t factor)
{
    return !__builtin_mul_overflow(value, factor, &value);
}

// Fills the blanks deal by deal on one board buffer, with one used flag per unseen card.
class Dealer {
public:
    Dealer(Board board, std::span<const Card> unseen, const std::function<void(std::span<const Card>)>& visit)
        : mUnseen(unseen), mBlanks(blankPositions(board)), mUsed(unseen.size(), false), mVisit(visit)
    {
        mCards.reserve(board.size());
        for (const auto& entry : board)
            mCards.push_back(entry.value_or(Card::fromIndex(0)));
        mFlopBlanks = int(std::count_if(mBlanks.begin(), mBlanks.end(), [](int p) { return p < int(FLOP_SIZE); }));
    }

    void run() { fill(0, 0); }

private:
    // Flop blanks take increasing positions of unseen from `from` on; later blanks take
    // every card not yet used.
    void fill(int blank, std::size_t from)
    {
        if (blank == int(mBlanks.size())) {
            mVisit(mCards);
            return;
        }
        const bool flop = blank < mFlopBlanks;
        for (std::size_t i = flop ? from : 0; i < mUnseen.size(); ++i) {
            if (mUsed[i])
                continue;
            mCards[mBlanks[blank]] = mUnseen[i];
            mUsed[i] = true;
            fill(blank + 1, i + 1);
            mUsed[i] = false;
        }
    }

    std::span<const Card> mUnseen;
    std::vector<Card> mCards;
    std::vector<int> mBlanks;
    std::vector<bool> mUsed;
    int mFlopBlanks = 0;
    const std::function<void(std::span<const Card>)>& mVisit;
};

HandStats categorized(std::span<const Card> cards, std::span<const WeightedCombo> combos)
{
    return BoardCategorizer::categorize(cards, {}, combos, false).stats;
}

std::vector<Card> knownOnly(Board board)
{
    std::vector<Card> cards;
    for (const auto& entry : board)
        if (entry)
            cards.push_back(*entry);
    return cards;
}

} // namespace

std::vector<Card> unseen(Board board, CardMask dead)
{
    const CardMask out = knownCards(board) | dead;
    std::vector<Card> cards;
    for (Card c : Deck::all)
        if (!(c.mask() & out))
            cards.push_back(c);
    return cards;
}

std::optional<std::int64_t> dealCount(Board board, int unseen)
{
    std::int64_t flop = 0, later = 0;
    for (std::size_t i = 0; i < board.size(); ++i)
        if (!board[i])
            ++(i < FLOP_SIZE ? flop : later);
    const std::int64_t u = unseen;
    if (u < flop + later)
        return 0;
    // C(u, flop) as a running product; each partial product is itself a binomial, so the
    // division is exact.
    std::int64_t count = 1;
    for (std::int64_t i = 1; i <= flop; ++i) {
        if (!multiplyChecked(count, u - i + 1))
            return std::nullopt;
        count /= i;
    }
    for (std::int64_t j = 0; j < later; ++j)
        if (!multiplyChecked(count, u - flop - j))
            return std::nullopt;
    return count;
}

Plan plan(int blanks, std::int64_t deals, std::int64_t liveCombos)
{
    if (blanks < 2)
        return Plan::exact(deals);
    std::int64_t pairs = deals;
    if (multiplyChecked(pairs, liveCombos) && pairs <= exactBudget)
        return Plan::exact(deals);
    return Plan::sampled(sampleFills);
}

void forEachDeal(Board board, std::span<const Card> unseen, const std::function<void(std::span<const Card>)>& visit)
{
    Dealer(board, unseen, visit).run();
}

HandStats detail::average(Board board, std::span<const WeightedCombo> combos, CardMask dead, const Shuffler& shuffler)
{
    const std::vector<int> blanks = blankPositions(board);
    const std::vector<Card> cards = unseen(board, dead);
    const std::optional<std::int64_t> deals = dealCount(board, int(cards.size()));
    const CardMask known = knownCards(board);
    const auto liveCombos =
        std::count_if(combos.begin(), combos.end(), [known](const auto& e) { return !(e.first.mask() & known); });
    // Without live combinations every deal totals zero, as do the known cards alone; this
    // also spares enumerating millions of empty deals.
    if (blanks.empty() || deals == 0 || liveCombos == 0)
        return categorized(knownOnly(board), combos);

    const Plan chosen = deals ? plan(int(blanks.size()), *deals, liveCombos) : Plan::sampled(sampleFills);
    HandStats sum;
    if (chosen.kind == Plan::Kind::exact) {
        std::int64_t visited = 0;
        forEachDeal(board, cards, [&](std::span<const Card> filled) {
            sum += categorized(filled, combos);
            ++visited;
        });
        return sum / double(visited);
    }

    std::vector<Card> filled(board.size(), Card::fromIndex(0));
    std::vector<Card> shuffled;
    for (int fill = 0; fill < sampleFills; ++fill) {
        shuffled = cards;
        shuffler(shuffled);
        std::size_t next = 0;
        for (std::size_t i = 0; i < board.size(); ++i)
            filled[i] = board[i] ? *board[i] : shuffled[next++];
        sum += categorized(filled, combos);
    }
    return sum / double(sampleFills);
}

HandStats stats(Board board, std::span<const WeightedCombo> combos, CardMask dead)
{
    SplitMix64 generator(sampleSeed);
    return stats(board, combos, dead, generator);
}

} // namespace corvane::BlankFill
