#include "CorvaneCore/board/BlankFill.h"

#include "CorvaneCore/board/BoardCategorizer.h"
#include "CorvaneCore/cards/Deck.h"
#include "CorvaneCore/base/ThreadPool.h"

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

// Fills the blanks deal by deal on one board buffer, with one used flag per unseen card. All
// storage is set up once; a deal only writes cards into the buffer.
class Dealer {
public:
    Dealer(Board board, std::span<const Card> unseen, std::stop_token stop = {})
        : mUnseen(unseen), mBlanks(blankPositions(board)), mUsed(unseen.size(), 0), mStop(std::move(stop))
    {
        mCards.reserve(board.size());
        for (const auto& entry : board)
            mCards.push_back(entry.value_or(Card::fromIndex(0)));
        mFlopBlanks = int(std::count_if(mBlanks.begin(), mBlanks.end(), [](int p) { return p < int(FLOP_SIZE); }));
    }

    // Every deal in enumeration order.
    template<typename Visit>
    void run(Visit&& visit)
    {
        fill(0, 0, visit);
    }

    // The deals whose first blank holds unseen[first], in enumeration order: the deals of all
    // first cards, taken in turn, are every deal once.
    template<typename Visit>
    void runFrom(std::size_t first, Visit&& visit)
    {
        if (mBlanks.empty())
            return;
        mCards[mBlanks[0]] = mUnseen[first];
        mUsed[first] = 1;
        fill(1, first + 1, visit);
        mUsed[first] = 0;
    }

private:
    // Flop blanks take increasing positions of unseen from `from` on; later blanks take
    // every card not yet used. A stop request ends the walk at the next deal.
    template<typename Visit>
    void fill(int blank, std::size_t from, Visit& visit)
    {
        if (blank == int(mBlanks.size())) {
            if (mStop.stop_requested())
                mStopped = true;
            else
                visit(std::span<const Card>(mCards));
            return;
        }
        const bool flop = blank < mFlopBlanks;
        for (std::size_t i = flop ? from : 0; i < mUnseen.size() && !mStopped; ++i) {
            if (mUsed[i])
                continue;
            mCards[mBlanks[blank]] = mUnseen[i];
            mUsed[i] = 1;
            fill(blank + 1, i + 1, visit);
            mUsed[i] = 0;
        }
    }

    std::span<const Card> mUnseen;
    std::vector<Card> mCards;
    std::vector<int> mBlanks;
    std::vector<std::uint8_t> mUsed;
    int mFlopBlanks = 0;
    std::stop_token mStop;
    bool mStopped = false;
};

std::vector<Card> knownOnly(Board board)
{
    std::vector<Card> cards;
    for (const auto& entry : board)
        if (entry)
            cards.push_back(*entry);
    return cards;
}

// Calls fn(i) for i in [0, count): on the pool when there is one, else in order here.
template<typename Fn>
void forEachIndex(ThreadPool* pool, int count, Fn&& fn)
{
    if (pool && count > 1) {
        pool->parallelFor(count, fn);
        return;
    }
    for (int i = 0; i < count; ++i)
        fn(i);
}

// The partial sums of an exact run: one block per card of the first blank.
struct Block {
    HandStats sum;
    std::int64_t deals = 0;
};

HandStats exactMean(Board board, std::span<const WeightedCombo> combos, std::span<const Card> cards,
                    ThreadPool* pool, const std::stop_token& stop)
{
    std::vector<Block> blocks(cards.size());
    forEachIndex(pool, int(cards.size()), [&](int first) {
        Dealer dealer(board, cards, stop);
        Block& block = blocks[std::size_t(first)];
        dealer.runFrom(std::size_t(first), [&](std::span<const Card> filled) {
            block.sum += BoardCategorizer::stats(filled, combos);
            ++block.deals;
        });
    });
    HandStats sum;
    std::int64_t deals = 0;
    for (const Block& block : blocks) {
        sum += block.sum;
        deals += block.deals;
    }
    return sum / double(deals);
}

HandStats sampledMean(Board board, std::span<const WeightedCombo> combos, std::span<const Card> cards,
                      const detail::Shuffler& shuffler, ThreadPool* pool, const std::stop_token& stop)
{
    // The fills are drawn in order from the one generator, then categorised anywhere and
    // summed in order.
    const std::vector<int> blanks = blankPositions(board);
    std::vector<Card> filled(std::size_t(sampleFills) * board.size(), Card::fromIndex(0));
    std::vector<Card> shuffled;
    for (int fill = 0; fill < sampleFills; ++fill) {
        shuffled.assign(cards.begin(), cards.end());
        shuffler(shuffled);
        Card* out = &filled[std::size_t(fill) * board.size()];
        std::size_t next = 0;
        for (std::size_t i = 0; i < board.size(); ++i)
            out[i] = board[i] ? *board[i] : shuffled[next++];
    }
    std::vector<HandStats> totals(sampleFills);
    forEachIndex(pool, sampleFills, [&](int fill) {
        if (stop.stop_requested())
            return;
        totals[std::size_t(fill)] =
            BoardCategorizer::stats(std::span<const Card>(&filled[std::size_t(fill) * board.size()], board.size()), combos);
    });
    HandStats sum;
    for (const HandStats& t : totals)
        sum += t;
    return sum / double(sampleFills);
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
    Dealer(board, unseen).run(visit);
}

HandStats detail::average(Board board, std::span<const WeightedCombo> combos, CardMask dead, const Shuffler& shuffler,
                          ThreadPool* pool, std::stop_token stop)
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
        return BoardCategorizer::stats(knownOnly(board), combos);

    const Plan chosen = deals ? plan(int(blanks.size()), *deals, liveCombos) : Plan::sampled(sampleFills);
    if (chosen.kind == Plan::Kind::exact)
        return exactMean(board, combos, cards, pool, stop);
    return sampledMean(board, combos, cards, shuffler, pool, stop);
}

HandStats stats(Board board, std::span<const WeightedCombo> combos, CardMask dead, ThreadPool* pool,
                std::stop_token stop)
{
    SplitMix64 generator(sampleSeed);
    return stats(board, combos, dead, generator, pool, std::move(stop));
}

} // namespace corvane::BlankFill
