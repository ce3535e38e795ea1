#include "CorvaneCore/equity/EquityRangeVsRange.h"

#include "CorvaneCore/cards/Deck.h"
#include "CorvaneCore/equity/EquityTally.h"
#include "CorvaneCore/eval/HandEvaluator.h"
#include "CorvaneCore/base/RandomSource.h"

#include <array>
#include <vector>

namespace corvane {

namespace {

constexpr int FULL_BOARD = 5;

HandValue valueOn(std::span<const Card> board, HandCombo combo)
{
    const Card hole[] = {combo.card1(), combo.card2()};
    return pack(HandEvaluator::evaluate(hole, board));
}

// One side's combinations that hold no dead card, in input order.
struct ComboList {
    std::vector<HandCombo> combos;
    std::vector<double> weights;
    std::vector<double> drawWeights;
    std::vector<double> drawSums;  // running sums of drawWeights, for the log-time pick
    std::vector<CardMask> masks;
    std::vector<EvalHand> hands;
    double totalWeight = 0;

    // Refills the list from the input, keeping its storage.
    void assign(std::span<const std::pair<HandCombo, double>> input, CardMask dead)
    {
        combos.clear();
        weights.clear();
        drawWeights.clear();
        masks.clear();
        hands.clear();
        totalWeight = 0;
        for (const auto& [combo, weight] : input) {
            if (combo.mask() & dead)
                continue;
            combos.push_back(combo);
            weights.push_back(weight);
            drawWeights.push_back(RandomSource::drawWeight(weight));
            masks.push_back(combo.mask());
            hands.push_back(EvalHand::of(combo.card1()) + combo.card2());
            totalWeight += weight;
        }
        drawSums.resize(drawWeights.size());
        RandomSource::runningSums(drawWeights, drawSums);
    }

    int size() const { return int(weights.size()); }
};

// The villain entries that can meet each Hero combination, built the first time that
// combination is drawn: their positions in the villain list, their draw weights with running
// sums, and the total of their weights. All lists share one pool, kept from call to call.
class CompatibleVillains {
public:
    struct Entry {
        int begin = -1;  // in the pool; -1 until built
        int size = 0;
        double total = 0;
    };

    void reset(int heroCount)
    {
        mEntries.assign(std::size_t(heroCount), Entry {});
        mIndices.clear();
        mWeights.clear();
        mSums.clear();
    }

    const Entry& of(int hero, const ComboList& villains, CardMask heroMask)
    {
        Entry& entry = mEntries[std::size_t(hero)];
        if (entry.begin >= 0)
            return entry;
        entry.begin = int(mIndices.size());
        double sum = 0;
        for (int i = 0; i < villains.size(); ++i) {
            if (villains.masks[std::size_t(i)] & heroMask)
                continue;
            mIndices.push_back(i);
            mWeights.push_back(villains.drawWeights[std::size_t(i)]);
            mSums.push_back(sum += villains.drawWeights[std::size_t(i)]);
            entry.total += villains.weights[std::size_t(i)];
        }
        entry.size = int(mIndices.size()) - entry.begin;
        return entry;
    }

    std::span<const double> weights(const Entry& e) const { return {mWeights.data() + e.begin, std::size_t(e.size)}; }
    std::span<const double> sums(const Entry& e) const { return {mSums.data() + e.begin, std::size_t(e.size)}; }
    int index(const Entry& e, std::size_t pick) const { return mIndices[std::size_t(e.begin) + pick]; }

private:
    std::vector<Entry> mEntries;
    std::vector<int> mIndices;
    std::vector<double> mWeights;
    std::vector<double> mSums;
};

// Buffers kept from one call to the next on each thread, so a warm engine allocates nothing.
struct Scratch {
    ComboList heroes;
    ComboList villains;
    CompatibleVillains compatible;
};

Scratch& scratch()
{
    thread_local Scratch s;
    return s;
}

} // namespace

EquityResult equityRangeVsRange(std::span<const std::pair<HandCombo, double>> heroCombos,
                                std::span<const std::pair<HandCombo, double>> villainCombos,
                                std::span<const Card> board, std::span<const Card> excluding,
                                RandomSource& random, std::stop_token stop)
{
    EquityResult result;
    result.isMonteCarlo = true;

    const CardMask boardMask = maskOf(board);
    // A repeated card leaves no real deal to count.
    if (std::size_t(popCount(boardMask)) != board.size())
        return result;
    const CardMask dead = boardMask | maskOf(excluding);
    Scratch& buffers = scratch();
    ComboList& heroes = buffers.heroes;
    ComboList& villains = buffers.villains;
    heroes.assign(heroCombos, dead);
    villains.assign(villainCombos, dead);
    if (!(heroes.totalWeight > 0) || !(villains.totalWeight > 0))
        return result;

    double villainWeight = villains.totalWeight;
    if (heroes.size() == 1) {
        villainWeight = 0;
        for (int i = 0; i < villains.size(); ++i)
            if (!(villains.masks[i] & heroes.masks[0]))
                villainWeight += villains.weights[i];
    }

    const int k = FULL_BOARD - int(board.size());
    const bool dealsCards = board.size() <= 4;
    const CardMask unseen = FULL_DECK & ~dead;
    // More than five board cards leave no runout to deal; the reference evaluator takes any number.
    const bool fullBoard = board.size() > std::size_t(FULL_BOARD);
    EvalHand boardHand;
    if (!fullBoard)
        for (Card c : board)
            boardHand += c;
    CompatibleVillains& compatible = buffers.compatible;
    compatible.reset(heroes.size());
    std::array<Card, CARD_NB> unseenCards = Deck::all;
    int unseenCount = 0;
    for (CardMask m = unseen; m;)
        unseenCards[std::size_t(unseenCount++)] = popLowest(m);
    EquityTally tally;

    for (int iteration = 0; iteration < RANGE_VS_RANGE_SAMPLES; ++iteration) {
        if (stop.stop_requested())
            break;
        const auto heroPick = random.weightedPick(heroes.drawWeights, heroes.drawSums, heroes.totalWeight);
        if (!heroPick)
            break;
        const int h = int(*heroPick);
        const CompatibleVillains::Entry& villainsOfHero = compatible.of(h, villains, heroes.masks[std::size_t(h)]);
        const auto villainPick = random.weightedPick(compatible.weights(villainsOfHero), compatible.sums(villainsOfHero),
                                                     villainsOfHero.total);
        if (!villainPick)
            continue;
        const int v = compatible.index(villainsOfHero, *villainPick);

        // The cards available to the sample are the unseen ones less the four hole cards; the
        // list is read through the hole cards' positions among the unseen cards, not rebuilt.
        std::array<int, 4> holes {};
        int holeCount = 0;
        for (CardMask m = heroes.masks[std::size_t(h)] | villains.masks[std::size_t(v)]; m;) {
            const Card hole = popLowest(m);
            holes[std::size_t(holeCount++)] = popCount(unseen & (hole.mask() - 1));
        }
        const int availableCount = unseenCount - holeCount;
        if (availableCount < k)
            continue;

        EvalHand runoutBoard = boardHand;
        if (dealsCards) {
            std::uint64_t taken = 0;
            for (int drawn = 0; drawn < k;) {
                const auto index = random.uniformIndex(std::uint64_t(availableCount));
                if (taken & (std::uint64_t {1} << index))
                    continue;
                taken |= std::uint64_t {1} << index;
                // Holes ascend, so each one at or before the position pushes it one further.
                int position = int(index);
                for (int i = 0; i < holeCount; ++i)
                    position += holes[std::size_t(i)] <= position;
                runoutBoard += unseenCards[std::size_t(position)];
                ++drawn;
            }
        }
        const HandValue heroValue = fullBoard ? valueOn(board, heroes.combos[std::size_t(h)])
                                              : HandEvaluator::rank7(runoutBoard + heroes.hands[std::size_t(h)]);
        const HandValue villainValue = fullBoard
            ? valueOn(board, villains.combos[std::size_t(v)])
            : HandEvaluator::rank7(runoutBoard + villains.hands[std::size_t(v)]);
        tally.counted += villainsOfHero.total;
        if (heroValue > villainValue)
            tally.won += villainsOfHero.total;
        else if (heroValue == villainValue)
            tally.tied += villainsOfHero.total;
    }

    if (tally.counted > 0) {
        tally.fill(result);
        result.combos = villainWeight;
    }
    return result;
}

} // namespace corvane
