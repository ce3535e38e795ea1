#include "CorvaneCore/equity/EquityHeroVsRange.h"

#include "CorvaneCore/cards/Deck.h"
#include "CorvaneCore/equity/EquityTally.h"
#include "CorvaneCore/equity/RepeatedBoardEquity.h"
#include "CorvaneCore/eval/HandEvaluator.h"
#include "CorvaneCore/base/RandomSource.h"

#include <array>
#include <bit>
#include <cassert>
#include <stdexcept>
#include <vector>

namespace corvane {

namespace {

constexpr int FULL_BOARD = 5;

EvalHand handOf(std::span<const Card> cards)
{
    EvalHand hand;
    for (Card c : cards)
        hand += c;
    return hand;
}

// Cards in deck order, held on the stack.
struct CardList {
    std::array<Card, CARD_NB> cards = Deck::all;
    int size = 0;
    CardMask mask = 0;

    // The deck's cards outside the mask, in deck order.
    void fill(CardMask excluded)
    {
        mask = FULL_DECK & ~excluded;
        size = 0;
        for (CardMask m = mask; m;)
            cards[size++] = popLowest(m);
    }
};

constexpr int rankOf(Card c) { return c.index() / SUIT_NB; }

// The count word (see HandEvaluator) of a set of cards, its suits ignored.
std::uint64_t rankCounts(std::span<const Card> cards)
{
    std::uint64_t counts = 0, suits = 0;
    for (Card c : cards)
        HandEvaluator::addCard(counts, suits, c);
    return counts;
}

std::uint64_t withCard(std::uint64_t counts, Card card)
{
    std::uint64_t suits = 0;
    HandEvaluator::addCard(counts, suits, card);
    return counts;
}

// Rank pairs of a combination, higher rank first: 91 of them, numbered densely.
constexpr int RANK_PAIR_NB = RANK_NB * (RANK_NB + 1) / 2;

constexpr int rankPairIndex(int high, int low) { return high * (high + 1) / 2 + low; }

// A hand that cannot make a flush is worth what its rank counts are worth. So on all runouts
// of one rank pattern, every villain combination of one rank pair that does not flush has one
// value; a pattern's 91 values are computed the first time the pattern comes up.
class RankValueCache {
public:
    explicit RankValueCache(int patterns)
        : mValues(std::size_t(patterns) * RANK_PAIR_NB, 0), mDone(std::size_t(patterns), false)
    {
    }

    // The pattern's values by rank pair, given the count word of its five board cards.
    const HandValue* pattern(int pattern, std::uint64_t boardCounts)
    {
        HandValue* values = &mValues[std::size_t(pattern) * RANK_PAIR_NB];
        if (mDone[std::size_t(pattern)])
            return values;
        mDone[std::size_t(pattern)] = true;
        for (int high = 0; high < RANK_NB; ++high)
            for (int low = 0; low <= high; ++low) {
                std::uint64_t counts = boardCounts;
                // Rank pairs that would need a fifth card of a rank belong to no combination.
                if (addRank(counts, high) && addRank(counts, low))
                    values[rankPairIndex(high, low)] = pack(HandEvaluator::evaluateMasks(counts, 0));
            }
        return values;
    }

private:
    static bool addRank(std::uint64_t& counts, int rank)
    {
        if (counts & (std::uint64_t {1} << (48 + rank)))
            return false;
        counts = withCard(counts, Card(rankAt(rank), Suit::spades));
        return true;
    }

    std::vector<HandValue> mValues;
    std::vector<bool> mDone;
};

// A showdown's contribution to one entry's counts, packed so a block's sum stays exact: runouts
// in bits 0-7, wins in 8-15, ties in 16-23. A block holds at most 46 runouts: on the flop, the
// first runout card with each of the 46 other unseen cards.
constexpr std::uint32_t RUNOUT_COUNT = 1, WIN_COUNT = 1 << 8, TIE_COUNT = 1 << 16;
constexpr int BLOCK_MAX = CARD_NB - 2 - 3 - 1;
static_assert(BLOCK_MAX <= 0xFF,
              "a block's counts must not carry into the next field");

constexpr std::uint32_t showdownCount(HandValue hero, HandValue villain)
{
    return RUNOUT_COUNT + (hero > villain ? WIN_COUNT : 0) + (hero == villain ? TIE_COUNT : 0);
}

// Runouts between two stop tests, prepared once for every villain entry: for each runout and
// rank pair, what a villain of that pair without a flush adds to its counts. Runouts on which
// nobody can flush are kept apart, so that most of the work is a loop without branches.
struct RunoutBlock {
    struct Group {
        std::vector<CardMask> cards;
        std::vector<std::uint64_t> keys;  // the board's key word
        std::vector<EvalHand> boards;
        std::vector<HandValue> heroValues;
        std::vector<std::uint32_t> counts = std::vector<std::uint32_t>(RANK_PAIR_NB * BLOCK_MAX);  // pair-major

        int size() const { return int(cards.size()); }
        const std::uint32_t* countsOf(int rankPair) const { return &counts[std::size_t(rankPair * BLOCK_MAX)]; }
    };

    Group plain;
    Group mayFlush;

    void clear()
    {
        for (Group* group : {&plain, &mayFlush}) {
            group->cards.clear();
            group->keys.clear();
            group->boards.clear();
            group->heroValues.clear();
        }
    }

    void add(const EvalHand& board, CardMask cards, HandValue hero, const HandValue* rankValues)
    {
        // Suit counters start at 3; adding 2 reaches the flush bit from 3 board cards on.
        Group& group = (board.key() + (EvalHand::FLUSH_BITS >> 2)) & EvalHand::FLUSH_BITS ? mayFlush : plain;
        const int j = group.size();
        assert(j < BLOCK_MAX);
        group.cards.push_back(cards);
        group.keys.push_back(board.key());
        group.boards.push_back(board);
        group.heroValues.push_back(hero);
        for (int pair = 0; pair < RANK_PAIR_NB; ++pair)
            group.counts[std::size_t(pair * BLOCK_MAX + j)] = showdownCount(hero, rankValues[pair]);
    }
};

// The villain list with its per-entry counters, indexed alike.
struct Villains {
    std::vector<HandCombo> combos;
    std::vector<double> weights;
    std::vector<double> drawWeights;
    std::vector<CardMask> masks;
    std::vector<EvalHand> hands;
    std::vector<std::uint64_t> keys;  // what the hand adds to a board's key word
    std::vector<std::uint8_t> rankPairs;
    std::vector<int> wins, ties, runouts;
    double totalWeight = 0;

    int size() const { return int(combos.size()); }

    void add(HandCombo combo, double weight)
    {
        combos.push_back(combo);
        weights.push_back(weight);
        drawWeights.push_back(RandomSource::drawWeight(weight));
        masks.push_back(combo.mask());
        hands.push_back(EvalHand::of(combo.card1()) + combo.card2());
        keys.push_back(hands.back().key() - EvalHand().key());
        rankPairs.push_back(std::uint8_t(rankPairIndex(rankOf(combo.card1()), rankOf(combo.card2()))));
        totalWeight += weight;
    }

    void resetCounters()
    {
        wins.assign(combos.size(), 0);
        ties.assign(combos.size(), 0);
        runouts.assign(combos.size(), 0);
    }

    void count(int i, HandValue hero, HandValue villain)
    {
        ++runouts[i];
        wins[i] += hero > villain;
        ties[i] += hero == villain;
    }

    // Every entry meets Hero on each runout of the block that shares no card with it. The
    // entry's counts stay in a register across the block; only a flushing hand is evaluated.
    // Kept out of line, so the hot loop gets registers of its own.
    [[gnu::noinline]] void meet(const RunoutBlock& block)
    {
        const RunoutBlock::Group& plain = block.plain;
        const RunoutBlock::Group& mayFlush = block.mayFlush;
        for (int i = 0; i < size(); ++i) {
            const CardMask mask = masks[i];
            std::uint32_t sum = 0;
            const std::uint32_t* counts = plain.countsOf(rankPairs[i]);
            for (int j = 0; j < plain.size(); ++j)
                sum += counts[j] & (0u - std::uint32_t(!(plain.cards[std::size_t(j)] & mask)));
            counts = mayFlush.countsOf(rankPairs[i]);
            for (int j = 0; j < mayFlush.size(); ++j) {
                if (mayFlush.cards[std::size_t(j)] & mask)
                    continue;
                const bool flushes = (mayFlush.keys[std::size_t(j)] + keys[i]) & EvalHand::FLUSH_BITS;
                sum += flushes ? flushingCount(mayFlush, j, i) : counts[j];
            }
            runouts[i] += int(sum & 0xFF);
            wins[i] += int((sum >> 8) & 0xFF);
            ties[i] += int(sum >> 16);
        }
    }

private:
    [[gnu::noinline]] std::uint32_t flushingCount(const RunoutBlock::Group& group, int runout, int entry) const
    {
        return showdownCount(group.heroValues[std::size_t(runout)],
                             HandEvaluator::value7(group.boards[std::size_t(runout)] + hands[std::size_t(entry)]));
    }
};

void enumerateFullBoard(HandCombo hero, std::span<const Card> board, Villains& villains)
{
    const Card heroCards[] = {hero.card1(), hero.card2()};
    const HandResult heroResult = HandEvaluator::evaluate(heroCards, board);
    const HandValue heroValue = pack(heroResult);
    for (int i = 0; i < villains.size(); ++i) {
        const Card cards[] = {villains.combos[i].card1(), villains.combos[i].card2()};
        villains.count(i, heroValue, pack(HandEvaluator::evaluate(cards, board)));
    }
}

void enumerateOneCard(std::span<const Card> board, EvalHand heroHand, const CardList& unseen,
                      Villains& villains, std::stop_token stop)
{
    const EvalHand boardHand = handOf(board);
    const std::uint64_t boardCounts = rankCounts(board);
    RankValueCache known(RANK_NB);
    RunoutBlock block;
    for (int a = 0; a < unseen.size; ++a) {
        if (stop.stop_requested())
            return;
        const Card card = unseen.cards[a];
        const EvalHand runoutBoard = boardHand + card;
        block.clear();
        block.add(runoutBoard, card.mask(), HandEvaluator::value7(runoutBoard + heroHand),
                  known.pattern(rankOf(card), withCard(boardCounts, card)));
        villains.meet(block);
    }
}

void enumerateTwoCards(std::span<const Card> board, EvalHand heroHand, const CardList& unseen,
                       Villains& villains, std::stop_token stop)
{
    // A block holds the runouts of one first card, so at most unseen.size - 1 of them; more
    // would overrun the block's count table. The entry's checks (three distinct board cards,
    // two distinct Hero cards off the board) make this hold; a future caller must too.
    if (unseen.size > BLOCK_MAX + 1)
        throw std::logic_error("enumerateTwoCards: more unseen cards than a runout block holds");
    if (stop.stop_requested())
        return;
    const EvalHand boardHand = handOf(board);
    const std::uint64_t boardCounts = rankCounts(board);
    RankValueCache known(RANK_NB * RANK_NB);
    RunoutBlock block;
    for (int a = 0; a < unseen.size; ++a) {
        const Card first = unseen.cards[a];
        const EvalHand firstBoard = boardHand + first;
        const std::uint64_t firstCounts = withCard(boardCounts, first);
        block.clear();
        for (int b = a + 1; b < unseen.size; ++b) {
            const Card second = unseen.cards[b];
            const EvalHand runoutBoard = firstBoard + second;
            block.add(runoutBoard, first.mask() | second.mask(), HandEvaluator::value7(runoutBoard + heroHand),
                      known.pattern(rankOf(first) * RANK_NB + rankOf(second), withCard(firstCounts, second)));
        }
        villains.meet(block);
        if (stop.stop_requested())
            return;
    }
}

// Heads-up before the flop: every five-card board of the cards neither player holds. Boards
// on which neither player can make a flush are settled by their ranks alone, once per rank
// pattern; the cards come in index order, so a board's ranks arrive sorted, and the last card
// is taken a rank at a time: all its suits that make no flush share one outcome. When no last
// card can make a flush, the ranks above the fourth card's add up to a sum kept per pattern.
void enumerateFiveCards(EvalHand heroHand, const CardList& unseen, Villains& villains, std::stop_token stop)
{
    enum Outcome : std::uint8_t { unknown, loss, tie, win };
    struct Tail {
        bool known = false;
        int wins = 0, ties = 0;
    };
    constexpr int PATTERN4_NB = RANK_NB * RANK_NB * RANK_NB * RANK_NB;
    std::vector<std::uint8_t> outcomes(std::size_t(PATTERN4_NB) * RANK_NB, unknown);
    std::vector<Tail> tails(PATTERN4_NB);
    CardList live;
    live.fill(~unseen.mask | villains.masks[0]);
    const EvalHand villainHand = villains.hands[0];
    const int n = live.size;
    const Card* c = live.cards.data();
    // Live cards of each rank, and of all ranks above it.
    std::array<int, RANK_NB + 1> above {};
    for (int r = RANK_NB - 1; r >= 0; --r)
        above[r] = above[r + 1] + (r + 1 < RANK_NB ? popCount((live.mask >> (SUIT_NB * (r + 1))) & 0xF) : 0);
    long long wins = 0, ties = 0, runouts = 0;
    const auto showdown = [&](const EvalHand& board) {
        const HandValue h = HandEvaluator::value7(board + heroHand), v = HandEvaluator::value7(board + villainHand);
        return std::uint8_t(h > v ? win : h == v ? tie : loss);
    };
    const auto add = [&](std::uint8_t outcome, long long boards) {
        runouts += boards;
        wins += outcome == win ? boards : 0;
        ties += outcome == tie ? boards : 0;
    };
    const auto finish = [&] {
        villains.wins[0] += int(wins);
        villains.ties[0] += int(ties);
        villains.runouts[0] += int(runouts);
    };
    // One more card of every suit: a suit whose flush bit then shows is a suit to flush in.
    constexpr std::uint64_t ONE_EACH = EvalHand::FLUSH_BITS >> 3;
    for (int i1 = 0; i1 < n; ++i1)
        for (int i2 = i1 + 1; i2 < n; ++i2) {
            if (stop.stop_requested())
                return finish();
            const EvalHand b2 = EvalHand::of(c[i1]) + c[i2];
            const int p2 = rankOf(c[i1]) * RANK_NB + rankOf(c[i2]);
            for (int i3 = i2 + 1; i3 < n; ++i3) {
                const EvalHand b3 = b2 + c[i3];
                const int p3 = p2 * RANK_NB + rankOf(c[i3]);
                for (int i4 = i3 + 1; i4 < n; ++i4) {
                    const Card fourth = c[i4];
                    const EvalHand b4 = b3 + fourth;
                    const std::uint64_t heroKey = (b4 + heroHand).key(), villainKey = (b4 + villainHand).key();
                    const std::uint64_t flushBits =
                        ((heroKey + ONE_EACH) | (villainKey + ONE_EACH)) & EvalHand::FLUSH_BITS;
                    const int r4 = rankOf(fourth);
                    const int p4 = p3 * RANK_NB + r4;
                    std::uint8_t* patterns = &outcomes[std::size_t(p4 * RANK_NB)];
                    const auto outcomeOf = [&](int r, unsigned suits) {
                        std::uint8_t& slot = patterns[r];
                        if (slot == unknown)
                            slot = showdown(b4 + Card::fromIndex(SUIT_NB * r + std::countr_zero(suits)));
                        return slot;
                    };
                    // The live suits of the fourth card's rank that come after it.
                    const unsigned sameRank = unsigned(live.mask >> (SUIT_NB * r4)) & 0xF &
                                              (0xFu << (fourth.index() % SUIT_NB + 1));
                    if (!flushBits) {
                        if (sameRank)
                            add(outcomeOf(r4, sameRank), std::popcount(sameRank));
                        Tail& tail = tails[std::size_t(p4)];
                        if (!tail.known) {
                            tail.known = true;
                            for (int r = r4 + 1; r < RANK_NB; ++r) {
                                const unsigned suits = unsigned(live.mask >> (SUIT_NB * r)) & 0xF;
                                if (!suits)
                                    continue;
                                const std::uint8_t outcome = outcomeOf(r, suits);
                                tail.wins += outcome == win ? std::popcount(suits) : 0;
                                tail.ties += outcome == tie ? std::popcount(suits) : 0;
                            }
                        }
                        runouts += above[r4];
                        wins += tail.wins;
                        ties += tail.ties;
                        continue;
                    }
                    // A player who already holds five of a suit flushes whatever comes last.
                    unsigned flushSuits = 0xF;
                    if (!((heroKey | villainKey) & EvalHand::FLUSH_BITS)) {
                        flushSuits = 0;
                        for (int suit = 0; suit < SUIT_NB; ++suit)
                            if (flushBits & (std::uint64_t {8} << (EvalHand::SUIT_SHIFT + 4 * suit)))
                                flushSuits |= 1u << suit;
                    }
                    for (int r = r4; r < RANK_NB; ++r) {
                        const unsigned after = r == r4 ? sameRank : unsigned(live.mask >> (SUIT_NB * r)) & 0xF;
                        for (unsigned f = after & flushSuits; f; f &= f - 1)
                            add(showdown(b4 + Card::fromIndex(SUIT_NB * r + std::countr_zero(f))), 1);
                        if (const unsigned plain = after & ~flushSuits)
                            add(outcomeOf(r, plain), std::popcount(plain));
                    }
                }
            }
        }
    finish();
}

void sample(HandCombo hero, std::span<const Card> board, const CardList& unseen, Villains& villains,
            RandomSource& random, EquityTally& tally, std::stop_token stop)
{
    const int k = FULL_BOARD - int(board.size());
    const EvalHand boardHand = handOf(board);
    const EvalHand heroHand = EvalHand::of(hero.card1()) + hero.card2();
    CardList available;
    for (int iteration = 0; iteration < HERO_VS_RANGE_SAMPLES; ++iteration) {
        if (stop.stop_requested())
            return;
        const auto pick = random.weightedPick(villains.drawWeights, villains.totalWeight);
        if (!pick)
            return;
        const int v = int(*pick);
        available.fill(~unseen.mask | villains.masks[v]);
        if (available.size < k)
            continue;
        EvalHand runoutBoard = boardHand;
        std::uint64_t taken = 0;
        for (int drawn = 0; drawn < k;) {
            const auto index = random.uniformIndex(std::uint64_t(available.size));
            if (taken & (std::uint64_t {1} << index))
                continue;
            taken |= std::uint64_t {1} << index;
            runoutBoard += available.cards[index];
            ++drawn;
        }
        const HandValue heroValue = HandEvaluator::value7(runoutBoard + heroHand);
        const HandValue villainValue = HandEvaluator::value7(runoutBoard + villains.hands[v]);
        villains.count(v, heroValue, villainValue);
        tally.counted += 1;
        tally.won += heroValue > villainValue;
        tally.tied += heroValue == villainValue;
    }
}

EquityResult finish(const Villains& villains, const EquityTally& tally, bool isMonteCarlo)
{
    EquityResult result;
    result.combos = villains.totalWeight;
    result.isMonteCarlo = isMonteCarlo;
    if (!(tally.counted > 0))
        return result;
    tally.fill(result);
    for (int i = 0; i < villains.size(); ++i) {
        if (villains.runouts[i] == 0)
            continue;
        const VillainComboEquity entry {villains.combos[i], villains.weights[i], villains.wins[i],
                                        villains.ties[i], villains.runouts[i]};
        result.equityDistribution[entry.bucket()] += 1;
        result.weightedDistribution[entry.bucket()] += entry.weight;
        result.perCombo.push_back(entry);
    }
    return result;
}

} // namespace

EquityResult equityHeroVsRange(HandCombo hero, std::span<const std::pair<HandCombo, double>> villainCombos,
                               std::span<const Card> board, std::span<const Card> excluding,
                               RandomSource& random, std::stop_token stop)
{
    const CardMask excluded = maskOf(excluding);
    const CardMask boardMask = maskOf(board);
    // A Hero holding one card twice or a card of the board is refused before calling; what
    // the engine gives for it is open, and here it is the empty result.
    if ((hero.mask() & excluded) || popCount(hero.mask()) != 2 || (hero.mask() & boardMask))
        return {};
    // The evaluator's tables hold distinct cards only.
    if (std::size_t(popCount(boardMask)) != board.size())
        return repeatedBoardHeroVsRange(hero, villainCombos, board, excluding, random, std::move(stop));

    const CardMask dead = hero.mask() | boardMask | excluded;
    Villains villains;
    villains.combos.reserve(villainCombos.size());
    for (const auto& [combo, weight] : villainCombos)
        if (!(combo.mask() & dead))
            villains.add(combo, weight);
    if (!(villains.totalWeight > 0))
        return {};

    const bool isMonteCarlo = (board.empty() && villains.size() != 1) || board.size() == 1 || board.size() == 2;
    CardList unseen;
    unseen.fill(dead);
    villains.resetCounters();

    EquityTally tally;
    if (isMonteCarlo) {
        sample(hero, board, unseen, villains, random, tally, stop);
        return finish(villains, tally, true);
    }

    const EvalHand heroHand = EvalHand::of(hero.card1()) + hero.card2();
    switch (FULL_BOARD - int(board.size())) {
    case 5:
        enumerateFiveCards(heroHand, unseen, villains, stop);
        break;
    case 2:
        enumerateTwoCards(board, heroHand, unseen, villains, stop);
        break;
    case 1:
        enumerateOneCard(board, heroHand, unseen, villains, stop);
        break;
    default:
        enumerateFullBoard(hero, board, villains);
        break;
    }
    for (int i = 0; i < villains.size(); ++i) {
        tally.won += villains.weights[i] * villains.wins[i];
        tally.tied += villains.weights[i] * villains.ties[i];
        tally.counted += villains.weights[i] * villains.runouts[i];
    }
    return finish(villains, tally, false);
}

} // namespace corvane
