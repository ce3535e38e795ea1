#include "CorvaneCore/equity/EquityRangeVsRange.h"

#include "CorvaneCore/cards/Deck.h"
#include "CorvaneCore/equity/EquityTally.h"
#include "CorvaneCore/equity/RepeatedBoardEquity.h"
#include "CorvaneCore/eval/HandEvaluator.h"
#include "CorvaneCore/base/RandomSource.h"

#include <array>
#include <optional>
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
    std::vector<CardMask> masks;
    std::vector<EvalHand> hands;
    double totalWeight = 0;

    ComboList(std::span<const std::pair<HandCombo, double>> input, CardMask dead)
    {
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
    }

    int size() const { return int(weights.size()); }
};

// The villain entries that can meet one Hero combination (their weights as draw weights).
struct CompatibleVillains {
    std::vector<int> indices;
    std::vector<double> weights;
    double total = 0;

    CompatibleVillains(const ComboList& villains, CardMask hero)
    {
        for (int i = 0; i < villains.size(); ++i) {
            if (villains.masks[i] & hero)
                continue;
            indices.push_back(i);
            weights.push_back(villains.drawWeights[i]);
            total += villains.weights[i];
        }
    }
};

} // namespace

EquityResult equityRangeVsRange(std::span<const std::pair<HandCombo, double>> heroCombos,
                                std::span<const std::pair<HandCombo, double>> villainCombos,
                                std::span<const Card> board, std::span<const Card> excluding,
                                RandomSource& random, std::stop_token stop)
{
    const CardMask boardMask = maskOf(board);
    // The evaluator's tables hold distinct cards only.
    if (std::size_t(popCount(boardMask)) != board.size())
        return repeatedBoardRangeVsRange(heroCombos, villainCombos, board, excluding, random, std::move(stop));

    EquityResult result;
    result.isMonteCarlo = true;
    const CardMask dead = boardMask | maskOf(excluding);
    const ComboList heroes(heroCombos, dead);
    const ComboList villains(villainCombos, dead);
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
    std::vector<std::optional<CompatibleVillains>> compatible(std::size_t(heroes.size()));
    std::array<Card, CARD_NB> unseenCards = Deck::all;
    int unseenCount = 0;
    for (CardMask m = unseen; m;)
        unseenCards[std::size_t(unseenCount++)] = popLowest(m);
    EquityTally tally;

    for (int iteration = 0; iteration < RANGE_VS_RANGE_SAMPLES; ++iteration) {
        if (stop.stop_requested())
            break;
        const auto heroPick = random.weightedPick(heroes.drawWeights, heroes.totalWeight);
        if (!heroPick)
            break;
        const int h = int(*heroPick);
        auto& villainsOfHero = compatible[std::size_t(h)];
        if (!villainsOfHero)
            villainsOfHero.emplace(villains, heroes.masks[std::size_t(h)]);
        const auto villainPick = random.weightedPick(villainsOfHero->weights, villainsOfHero->total);
        if (!villainPick)
            continue;
        const int v = villainsOfHero->indices[*villainPick];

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
                                              : HandEvaluator::value7(runoutBoard + heroes.hands[std::size_t(h)]);
        const HandValue villainValue = fullBoard
            ? valueOn(board, villains.combos[std::size_t(v)])
            : HandEvaluator::value7(runoutBoard + villains.hands[std::size_t(v)]);
        tally.counted += villainsOfHero->total;
        if (heroValue > villainValue)
            tally.won += villainsOfHero->total;
        else if (heroValue == villainValue)
            tally.tied += villainsOfHero->total;
    }

    if (tally.counted > 0) {
        tally.fill(result);
        result.combos = villainWeight;
    }
    return result;
}

} // namespace corvane
