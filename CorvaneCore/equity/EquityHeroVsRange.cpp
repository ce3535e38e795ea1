#include "CorvaneCore/equity/EquityHeroVsRange.h"

#include "CorvaneCore/base/AliasTable.h"
#include "CorvaneCore/base/RandomSource.h"
#include "CorvaneCore/cards/Deck.h"
#include "CorvaneCore/equity/EquityTally.h"
#include "CorvaneCore/equity/RepeatedBoardEquity.h"
#include "CorvaneCore/equity/RunoutDeal.h"
#include "CorvaneCore/equity/ShowdownRanks.h"
#include "CorvaneCore/eval/HandEvaluator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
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

constexpr int rankOf(Card c)
{
    return c.index() / SUIT_NB;
}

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

constexpr int rankPairIndex(int high, int low)
{
    return high * (high + 1) / 2 + low;
}

// A hand that cannot make a flush is worth what its rank counts are worth. So on all runouts
// of one rank pattern, every villain combination of one rank pair that does not flush has one
// value; a pattern's 91 values are computed the first time the pattern comes up.
class RankValueCache {
public:
    // Forgets every pattern and makes room for the given number, keeping the storage.
    void reset(int patterns)
    {
        mValues.resize(std::size_t(patterns) * RANK_PAIR_NB);
        mDone.assign(std::size_t(patterns), false);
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
        if (counts & (std::uint64_t{1} << (48 + rank)))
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
static_assert(BLOCK_MAX <= 0xFF, "a block's counts must not carry into the next field");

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
        std::vector<std::uint64_t> keys; // the board's key word
        std::vector<EvalHand> boards;
        std::vector<HandValue> heroValues;
        std::vector<std::uint32_t> counts = std::vector<std::uint32_t>(RANK_PAIR_NB * BLOCK_MAX); // pair-major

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
    std::vector<std::uint64_t> keys; // what the hand adds to a board's key word
    std::vector<std::uint8_t> rankPairs;
    std::vector<int> wins, ties, runouts;
    double totalWeight = 0;

    int size() const { return int(combos.size()); }

    // Empties the list, keeping its storage.
    void clear()
    {
        combos.clear();
        weights.clear();
        drawWeights.clear();
        masks.clear();
        hands.clear();
        keys.clear();
        rankPairs.clear();
        totalWeight = 0;
    }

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

void enumerateOneCard(std::span<const Card> board, EvalHand heroHand, const CardList& unseen, Villains& villains,
                      RankValueCache& known, RunoutBlock& block, std::stop_token stop)
{
    const EvalHand boardHand = handOf(board);
    const std::uint64_t boardCounts = rankCounts(board);
    known.reset(RANK_NB);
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

void enumerateTwoCards(std::span<const Card> board, EvalHand heroHand, const CardList& unseen, Villains& villains,
                       RankValueCache& known, RunoutBlock& block, std::stop_token stop)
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
    known.reset(RANK_NB * RANK_NB);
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

// Heads-up before the flop: every five-card board of the cards neither player holds. A board on
// which nobody flushes is worth what its ranks are worth, so the boards are counted by rank
// multiset, each weighing the number of ways the live cards deal it (a product of binomials).
// A flush needs three board cards of its suit, so at most one suit per board can make one; the
// boards on which someone flushes are then dealt suit by suit, the suit's own cards one by one
// and the others again by rank, and each moves its count from its ranks' outcome to its own.
class HeadsUpBoards {
public:
    HeadsUpBoards(EvalHand heroHand, EvalHand villainHand, CardMask live)
        : mHero(heroHand), mVillain(villainHand), mLive(live)
    {
    }

    void countByRanks()
    {
        walkRanks(mLive, 0, FULL_BOARD, EvalHand(), 1, [&](const EvalHand& board, long long ways) {
            const HandRank h = HandEvaluator::rank7IgnoringSuits((board + mHero).key());
            const HandRank v = HandEvaluator::rank7IgnoringSuits((board + mVillain).key());
            runouts += ways;
            wins += h > v ? ways : 0;
            ties += h == v ? ways : 0;
        });
    }

    // The boards of exactly m cards of one suit, m from the fewest that let a player flush.
    void correctFlushes(int suit)
    {
        const CardMask suitCards = SUIT_CARDS << suit;
        const int held = std::max(popCount(mHero.cards() & suitCards), popCount(mVillain.cards() & suitCards));
        CardList inSuit;
        inSuit.fill(~(mLive & suitCards));
        for (int m = std::max(3, FULL_BOARD - held); m <= std::min(FULL_BOARD, inSuit.size); ++m)
            forEachSubset(inSuit.cards.data(), inSuit.size, m, EvalHand(), [&](const EvalHand& suited) {
                // The other cards cannot flush, so only their ranks count.
                walkRanks(mLive & ~suitCards, 0, FULL_BOARD - m, suited, 1,
                          [&](const EvalHand& board, long long ways) { correct(board, ways); });
            });
    }

    long long wins = 0, ties = 0, runouts = 0;

private:
    static constexpr CardMask SUIT_CARDS = 0x1111111111111;

    // C(n, k) for the at most four live cards of a rank.
    static constexpr std::array<std::array<int, FULL_BOARD + 1>, SUIT_NB + 1> BINOMIAL = {{
        {1, 0, 0, 0, 0, 0},
        {1, 1, 0, 0, 0, 0},
        {1, 2, 1, 0, 0, 0},
        {1, 3, 3, 1, 0, 0},
        {1, 4, 6, 4, 1, 0},
    }};

    // Calls visit(hand + cards, ways) once per multiset of `left` ranks that the cards of the
    // mask can deal from `rank` up, with the mask's lowest cards of each rank standing for all.
    template<typename Visit>
    static void walkRanks(CardMask cards, int rank, int left, const EvalHand& hand, long long ways, const Visit& visit)
    {
        if (left == 0) {
            visit(hand, ways);
            return;
        }
        if (rank == RANK_NB)
            return;
        CardMask ofRank = (cards >> (SUIT_NB * rank) & 0xF) << (SUIT_NB * rank);
        const int live = popCount(ofRank);
        EvalHand more = hand;
        for (int c = 0;; ++c) {
            walkRanks(cards, rank + 1, left - c, more, ways * BINOMIAL[std::size_t(live)][std::size_t(c)], visit);
            if (c == std::min(left, live))
                break;
            more += popLowest(ofRank);
        }
    }

    void correct(const EvalHand& board, long long ways)
    {
        const EvalHand hero = board + mHero, villain = board + mVillain;
        const HandRank h = HandEvaluator::rank7(hero), v = HandEvaluator::rank7(villain);
        const HandRank hRanks = HandEvaluator::rank7IgnoringSuits(hero.key());
        const HandRank vRanks = HandEvaluator::rank7IgnoringSuits(villain.key());
        wins += ways * (int(h > v) - int(hRanks > vRanks));
        ties += ways * (int(h == v) - int(hRanks == vRanks));
    }

    // Calls visit(hand + subset) for every k-subset of the first n cards.
    template<typename Visit>
    static void forEachSubset(const Card* cards, int n, int k, const EvalHand& hand, const Visit& visit)
    {
        if (k == 0) {
            visit(hand);
            return;
        }
        for (int i = k - 1; i < n; ++i)
            forEachSubset(cards, i, k - 1, hand + cards[i], visit);
    }

    EvalHand mHero, mVillain;
    CardMask mLive;
};

void enumerateFiveCards(EvalHand heroHand, const CardList& unseen, Villains& villains, std::stop_token stop)
{
    if (stop.stop_requested())
        return;
    HeadsUpBoards boards(heroHand, villains.hands[0], unseen.mask & ~villains.masks[0]);
    boards.countByRanks();
    for (int suit = 0; suit < SUIT_NB; ++suit) {
        if (stop.stop_requested())
            break;
        boards.correctFlushes(suit);
    }
    villains.wins[0] += int(boards.wins);
    villains.ties[0] += int(boards.ties);
    villains.runouts[0] += int(boards.runouts);
}

// A sampled showdown's contribution to one entry's counts, in one word so that a showdown updates
// one counter: runouts in bits 0-20, wins in 21-41, ties in 42-62. A run holds fewer than 2^21.
constexpr int SAMPLED_FIELD_BITS = 21;
static_assert(HERO_VS_RANGE_SAMPLES < 1 << SAMPLED_FIELD_BITS, "a run's counts must not carry into the next field");

// One batch of samples, stage by stage: first every draw of the batch, in the order one sample
// after the other takes them, then the showdowns. The showdowns are independent of one another,
// so their table lookups overlap instead of waiting on the generator and on the draws' branches.
// Each stage is a function of its own, so each loop gets the registers to itself.
struct HeroSampleBatch {
    static constexpr int SIZE = 64;

    const Villains& villains;
    // The pick over unequal weights; without it every entry weighs the same.
    const AliasTable* unequal;
    const int availableCount;
    int drawn = 0;
    std::array<int, SIZE> villainOf{};
    std::array<std::uint64_t, SIZE> deals{}; // the drawn values the runouts are dealt from (see drawDeal)

    // Draws the samples of the next SIZE iterations (fewer at the run's end), counting them in
    // `iteration`; true when the run ends (a stop request, or no villain combination to pick).
    // Over equal weights one uniform index picks both the villain entry and the deal, both read
    // from the drawn value with the showdowns; otherwise the alias table picks every iteration's
    // villain first, then their deals are drawn.
    template<int K, bool Equal>
    [[gnu::noinline]] bool draw(RandomSource& random, int& iteration, const std::stop_token& stop)
    {
        drawn = 0;
        if (stop.stop_requested() || (!Equal && !unequal->picks()))
            return true;
        const int iterations = std::min(SIZE, HERO_VS_RANGE_SAMPLES - iteration);
        iteration += iterations;
        // Local copies, which the loop's stores cannot change, so they stay in registers.
        const std::uint64_t entries = std::uint64_t(villains.size());
        const std::uint64_t n = std::uint64_t(availableCount);
        const bool dealable = availableCount >= K;
        int* __restrict villainOut = villainOf.data();
        std::uint64_t* __restrict dealOut = deals.data();
        random.withLocalState([&](RandomSource & draws) __attribute__((always_inline)) {
            if constexpr (Equal) {
                if (!dealable) {
                    for (int i = 0; i < iterations; ++i)
                        draws.uniformIndex(entries);
                    return;
                }
                const std::uint64_t count = dealCount<K>(n, entries);
                for (int i = 0; i < iterations; ++i)
                    dealOut[i] = drawDeal(draws, count);
            } else {
                const AliasTable::Picks table = unequal->view();
                for (int i = 0; i < iterations; ++i)
                    villainOut[i] = int(table.pick(draws));
                if (!dealable)
                    return;
                const std::uint64_t count = dealCount<K>(n, 1);
                for (int i = 0; i < iterations; ++i)
                    dealOut[i] = drawDeal(draws, count);
            }
        });
        drawn = dealable ? iterations : 0;
        return false;
    }

    // The showdowns of the drawn samples, counted for each villain entry (packed, see
    // SAMPLED_FIELD_BITS) and for Hero.
    template<int K, DepositMethod Method, bool Equal>
    [[gnu::noinline]] void showdowns(EvalHand boardHand, EvalHand heroHand, CardMask unseen,
                                     std::uint64_t* __restrict counts, EquityTally& tally)
    {
        using Cards = ShowdownRanks<SIZE>::Cards;
        const Cards hero{heroHand.key() - EvalHand().key(), heroHand.cards()};
        const std::uint64_t entries = std::uint64_t(villains.size());
        const std::uint64_t n = std::uint64_t(availableCount);
        for (int i = 0; i < drawn; ++i) {
            std::uint64_t deal = deals[std::size_t(i)];
            if constexpr (Equal)
                villainOf[std::size_t(i)] = int(leadingPick(deal, entries));
            const int v = villainOf[std::size_t(i)];
            // The available list is the unseen cards less the villain's, in index order.
            const CardMask available = unseen & ~villains.masks[std::size_t(v)];
            Cards board = Cards::of(boardHand);
            board.mask |= dealCards<K, Method>(deal, n, available, [&](CardMask card) { board.addKey(card); });
            ranks.set(i, board, hero, Cards{villains.keys[std::size_t(v)], villains.masks[std::size_t(v)]});
        }
        ranks.rank(HandEvaluator::tables(), drawn);
        int won = 0, tied = 0;
        for (int i = 0; i < drawn; ++i) {
            const HandRank heroValue = ranks.hero(i), villainValue = ranks.villain(i);
            const bool wins = heroValue > villainValue, ties = heroValue == villainValue;
            counts[villainOf[std::size_t(i)]] +=
                1 + (std::uint64_t(wins) << SAMPLED_FIELD_BITS) + (std::uint64_t(ties) << 2 * SAMPLED_FIELD_BITS);
            won += wins;
            tied += ties;
        }
        // Whole numbers, so their sums are exact in any order.
        tally.counted += drawn;
        tally.won += won;
        tally.tied += tied;
    }

    ShowdownRanks<SIZE> ranks{};
};

template<int K, bool Equal>
void sampleRunouts(HeroSampleBatch& batch, EvalHand boardHand, EvalHand heroHand, CardMask unseen,
                   std::uint64_t* counts, RandomSource& random, EquityTally& tally, const std::stop_token& stop)
{
    const DepositMethod method = depositMethod();
    bool ended = false;
    for (int iteration = 0; iteration < HERO_VS_RANGE_SAMPLES && !ended;) {
        ended = batch.draw<K, Equal>(random, iteration, stop);
        if (method == DepositMethod::instruction)
            batch.showdowns<K, DepositMethod::instruction, Equal>(boardHand, heroHand, unseen, counts, tally);
        else
            batch.showdowns<K, DepositMethod::search, Equal>(boardHand, heroHand, unseen, counts, tally);
    }
}

template<int K>
void sampleRunouts(HeroSampleBatch& batch, EvalHand boardHand, EvalHand heroHand, CardMask unseen,
                   std::uint64_t* counts, RandomSource& random, EquityTally& tally, const std::stop_token& stop)
{
    if (batch.unequal)
        sampleRunouts<K, false>(batch, boardHand, heroHand, unseen, counts, random, tally, stop);
    else
        sampleRunouts<K, true>(batch, boardHand, heroHand, unseen, counts, random, tally, stop);
}

void sample(HandCombo hero, std::span<const Card> board, const CardList& unseen, Villains& villains, AliasTable& table,
            std::vector<std::uint64_t>& counts, RandomSource& random, EquityTally& tally, std::stop_token stop)
{
    const EvalHand boardHand = handOf(board);
    const EvalHand heroHand = EvalHand::of(hero.card1()) + hero.card2();
    const std::vector<double>& weights = villains.drawWeights;
    counts.assign(std::size_t(villains.size()), 0);
    // No pick can be made, so nothing is drawn.
    if (!(villains.totalWeight > 0) || !std::isfinite(villains.totalWeight))
        return;
    // Equal weights pick every entry alike; the others go by the alias table.
    const AliasTable* unequal = nullptr;
    if (!(weights[0] > 0 && std::all_of(weights.begin(), weights.end(), [&](double w) { return w == weights[0]; }))) {
        table.assign(weights, villains.totalWeight);
        unequal = &table;
    }
    // Both villain cards are unseen, so the sample's cards are the unseen ones less two.
    HeroSampleBatch batch{villains, unequal, unseen.size - 2};
    switch (FULL_BOARD - int(board.size())) {
    case 5: sampleRunouts<5>(batch, boardHand, heroHand, unseen.mask, counts.data(), random, tally, stop); break;
    case 4: sampleRunouts<4>(batch, boardHand, heroHand, unseen.mask, counts.data(), random, tally, stop); break;
    default: sampleRunouts<3>(batch, boardHand, heroHand, unseen.mask, counts.data(), random, tally, stop); break;
    }
    constexpr std::uint64_t FIELD = (std::uint64_t{1} << SAMPLED_FIELD_BITS) - 1;
    for (int i = 0; i < villains.size(); ++i) {
        villains.runouts[i] = int(counts[std::size_t(i)] & FIELD);
        villains.wins[i] = int(counts[std::size_t(i)] >> SAMPLED_FIELD_BITS & FIELD);
        villains.ties[i] = int(counts[std::size_t(i)] >> 2 * SAMPLED_FIELD_BITS);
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
    result.perCombo.reserve(std::size_t(
        std::count_if(villains.runouts.begin(), villains.runouts.end(), [](int runouts) { return runouts > 0; })));
    for (int i = 0; i < villains.size(); ++i) {
        if (villains.runouts[i] == 0)
            continue;
        const VillainComboEquity entry{villains.combos[i], villains.weights[i], villains.wins[i], villains.ties[i],
                                       villains.runouts[i]};
        result.equityDistribution[entry.bucket()] += 1;
        result.weightedDistribution[entry.bucket()] += entry.weight;
        result.perCombo.push_back(entry);
    }
    return result;
}

// Buffers kept from one call to the next on each thread, so a warm engine allocates nothing.
struct Scratch {
    Villains villains;
    RunoutBlock block;
    RankValueCache known;
    AliasTable unequalPicks;
    std::vector<std::uint64_t> sampledCounts;
};

Scratch& scratch()
{
    thread_local Scratch s;
    return s;
}

} // namespace

EquityResult equityHeroVsRange(HandCombo hero, std::span<const std::pair<HandCombo, double>> villainCombos,
                               std::span<const Card> board, std::span<const Card> excluding, RandomSource& random,
                               std::stop_token stop)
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
    Scratch& buffers = scratch();
    Villains& villains = buffers.villains;
    villains.clear();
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
        sample(hero, board, unseen, villains, buffers.unequalPicks, buffers.sampledCounts, random, tally, stop);
        return finish(villains, tally, true);
    }

    const EvalHand heroHand = EvalHand::of(hero.card1()) + hero.card2();
    switch (FULL_BOARD - int(board.size())) {
    case 5: enumerateFiveCards(heroHand, unseen, villains, stop); break;
    case 2: enumerateTwoCards(board, heroHand, unseen, villains, buffers.known, buffers.block, stop); break;
    case 1: enumerateOneCard(board, heroHand, unseen, villains, buffers.known, buffers.block, stop); break;
    default: enumerateFullBoard(hero, board, villains); break;
    }
    for (int i = 0; i < villains.size(); ++i) {
        tally.won += villains.weights[i] * villains.wins[i];
        tally.tied += villains.weights[i] * villains.ties[i];
        tally.counted += villains.weights[i] * villains.runouts[i];
    }
    return finish(villains, tally, false);
}

} // namespace corvane
