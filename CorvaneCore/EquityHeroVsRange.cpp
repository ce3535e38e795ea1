#include "CorvaneCore/EquityHeroVsRange.h"

#include "CorvaneCore/Deck.h"
#include "CorvaneCore/EquityHand.h"
#include "CorvaneCore/EquityTally.h"
#include "CorvaneCore/RandomSource.h"

#include <array>
#include <vector>

namespace corvane {

namespace {

constexpr int FULL_BOARD = 5;

CardMask maskOf(std::span<const Card> cards)
{
    CardMask m = 0;
    for (Card c : cards)
        m |= c.mask();
    return m;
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

// The villain list with its per-entry counters, indexed alike.
struct Villains {
    std::vector<HandCombo> combos;
    std::vector<double> weights;
    std::vector<CardMask> masks;
    std::vector<EquityHand> hands;
    std::vector<int> wins, ties, runouts;
    double totalWeight = 0;

    int size() const { return int(combos.size()); }

    void add(HandCombo combo, double weight)
    {
        combos.push_back(combo);
        weights.push_back(weight);
        masks.push_back(combo.mask());
        hands.push_back(EquityHand {} + combo.card1() + combo.card2());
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

    // Every entry that takes part in the runout (shares no card with it) meets Hero on it.
    void showdown(EquityHand runoutBoard, CardMask runout, HandValue hero)
    {
        const int n = size();
        for (int i = 0; i < n; ++i)
            if (!(masks[i] & runout))
                count(i, hero, (runoutBoard + hands[i]).value());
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

void enumerateOneCard(EquityHand boardHand, EquityHand heroHand, const CardList& unseen,
                      Villains& villains, std::stop_token stop)
{
    for (int a = 0; a < unseen.size; ++a) {
        if (stop.stop_requested())
            return;
        const EquityHand runoutBoard = boardHand + unseen.cards[a];
        villains.showdown(runoutBoard, unseen.cards[a].mask(), (runoutBoard + heroHand).value());
    }
}

void enumerateTwoCards(EquityHand boardHand, EquityHand heroHand, const CardList& unseen,
                       Villains& villains, std::stop_token stop)
{
    if (stop.stop_requested())
        return;
    for (int a = 0; a < unseen.size; ++a) {
        const EquityHand first = boardHand + unseen.cards[a];
        for (int b = a + 1; b < unseen.size; ++b) {
            const EquityHand runoutBoard = first + unseen.cards[b];
            const CardMask runout = unseen.cards[a].mask() | unseen.cards[b].mask();
            villains.showdown(runoutBoard, runout, (runoutBoard + heroHand).value());
        }
        if (stop.stop_requested())
            return;
    }
}

// Heads-up before the flop: every five-card board of the cards neither player holds.
void enumerateFiveCards(EquityHand heroHand, const CardList& unseen, Villains& villains, std::stop_token stop)
{
    CardList live;
    live.fill(~unseen.mask | villains.masks[0]);
    const EquityHand villainHand = villains.hands[0];
    const int n = live.size;
    const Card* c = live.cards.data();
    for (int i1 = 0; i1 < n; ++i1)
        for (int i2 = i1 + 1; i2 < n; ++i2) {
            if (stop.stop_requested())
                return;
            const EquityHand b2 = EquityHand {} + c[i1] + c[i2];
            for (int i3 = i2 + 1; i3 < n; ++i3) {
                const EquityHand b3 = b2 + c[i3];
                for (int i4 = i3 + 1; i4 < n; ++i4) {
                    const EquityHand b4 = b3 + c[i4];
                    for (int i5 = i4 + 1; i5 < n; ++i5) {
                        const EquityHand b5 = b4 + c[i5];
                        villains.count(0, (b5 + heroHand).value(), (b5 + villainHand).value());
                    }
                }
            }
        }
}

void sample(HandCombo hero, std::span<const Card> board, const CardList& unseen, Villains& villains,
            RandomSource& random, EquityTally& tally, std::stop_token stop)
{
    const int k = FULL_BOARD - int(board.size());
    const EquityHand boardHand {maskOf(board)};
    const EquityHand heroHand = EquityHand {} + hero.card1() + hero.card2();
    CardList available;
    for (int iteration = 0; iteration < HERO_VS_RANGE_SAMPLES; ++iteration) {
        if (stop.stop_requested())
            return;
        const auto pick = random.weightedPick(villains.weights, villains.totalWeight);
        if (!pick)
            return;
        const int v = int(*pick);
        available.fill(~unseen.mask | villains.masks[v]);
        if (available.size < k)
            continue;
        EquityHand runoutBoard = boardHand;
        std::uint64_t taken = 0;
        for (int drawn = 0; drawn < k;) {
            const auto index = random.uniformIndex(std::uint64_t(available.size));
            if (taken & (std::uint64_t {1} << index))
                continue;
            taken |= std::uint64_t {1} << index;
            runoutBoard = runoutBoard + available.cards[index];
            ++drawn;
        }
        const HandValue heroValue = (runoutBoard + heroHand).value();
        const HandValue villainValue = (runoutBoard + villains.hands[v]).value();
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
    if (hero.mask() & excluded)
        return {};
    // A repeated card leaves no real deal to count.
    if (std::size_t(popCount(boardMask)) != board.size() || (hero.mask() & boardMask))
        return {};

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

    const EquityHand boardHand {boardMask};
    const EquityHand heroHand = EquityHand {} + hero.card1() + hero.card2();
    switch (FULL_BOARD - int(board.size())) {
    case 5:
        enumerateFiveCards(heroHand, unseen, villains, stop);
        break;
    case 2:
        enumerateTwoCards(boardHand, heroHand, unseen, villains, stop);
        break;
    case 1:
        enumerateOneCard(boardHand, heroHand, unseen, villains, stop);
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
