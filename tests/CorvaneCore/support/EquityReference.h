#pragma once

// Brute-force equity written straight from the definitions, to check the engines against:
// every runout, every villain combination, the reference evaluator, ties counted half.

#include "CorvaneCore/base/AliasTable.h"
#include "CorvaneCore/base/RandomSource.h"
#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/cards/Deck.h"
#include "CorvaneCore/cards/HandCombo.h"
#include "CorvaneCore/equity/EquityResult.h"
#include "CorvaneCore/eval/HandEvaluator.h"
#include "tests/CorvaneCore/support/CardText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvane::test {

using Combos = std::vector<std::pair<HandCombo, double>>;

// Every combination, each with the same weight.
inline Combos everyCombo(double weight = 1.0)
{
    Combos all;
    for (int i = 0; i < COMBO_NB; ++i)
        all.emplace_back(HandCombo::fromIndex(i), weight);
    return all;
}

// Combinations with weights, from texts such as "AhKh".
inline Combos weighted(std::initializer_list<std::pair<const char*, double>> list)
{
    Combos result;
    for (const auto& [text, weight] : list)
        result.emplace_back(combo(text), weight);
    return result;
}

inline bool holdsAny(HandCombo c, const std::vector<Card>& set)
{
    for (Card x : set)
        if (x == c.card1() || x == c.card2())
            return true;
    return false;
}

struct ShowdownCounts {
    long long wins = 0;
    long long ties = 0;
    long long runouts = 0;
};

// Calls visit(fullBoard) for every way to complete the board from the cards neither
// player holds and nobody excluded.
inline void forEachRunout(HandCombo hero, HandCombo villain, const std::vector<Card>& board,
                          const std::vector<Card>& excluded, const std::function<void(const std::vector<Card>&)>& visit)
{
    std::vector<Card> live;
    for (Card c : Deck::all) {
        bool dead = c == hero.card1() || c == hero.card2() || c == villain.card1() || c == villain.card2();
        for (Card x : board)
            dead = dead || x == c;
        for (Card x : excluded)
            dead = dead || x == c;
        if (!dead)
            live.push_back(c);
    }
    const int k = std::max(0, 5 - int(board.size()));
    std::vector<Card> full = board;
    std::function<void(std::size_t, int)> deal = [&](std::size_t from, int left) {
        if (left == 0) {
            visit(full);
            return;
        }
        for (std::size_t i = from; i < live.size(); ++i) {
            full.push_back(live[i]);
            deal(i + 1, left - 1);
            full.pop_back();
        }
    };
    deal(0, k);
}

// 1 for a Hero win, 0.5 for a tie, 0 for a loss.
inline double outcome(HandCombo hero, HandCombo villain, const std::vector<Card>& fullBoard)
{
    const Card h[] = {hero.card1(), hero.card2()};
    const Card v[] = {villain.card1(), villain.card2()};
    const HandResult a = HandEvaluator::evaluate(h, fullBoard);
    const HandResult b = HandEvaluator::evaluate(v, fullBoard);
    return a > b ? 1.0 : a == b ? 0.5 : 0.0;
}

inline ShowdownCounts showdowns(HandCombo hero, HandCombo villain, const std::vector<Card>& board,
                                const std::vector<Card>& excluded)
{
    ShowdownCounts counts;
    forEachRunout(hero, villain, board, excluded, [&](const std::vector<Card>& full) {
        const double o = outcome(hero, villain, full);
        ++counts.runouts;
        counts.wins += o == 1.0;
        counts.ties += o == 0.5;
    });
    return counts;
}

// The exact Hero-against-range result, weighting each villain combination by weight x runouts.
inline EquityResult exactHeroVsRange(HandCombo hero, const std::vector<std::pair<HandCombo, double>>& villains,
                                     const std::vector<Card>& board, const std::vector<Card>& excluded)
{
    std::vector<Card> dead = board;
    dead.insert(dead.end(), excluded.begin(), excluded.end());
    dead.push_back(hero.card1());
    dead.push_back(hero.card2());
    EquityResult expected;
    double won = 0, tied = 0, counted = 0;
    for (const auto& [v, w] : villains) {
        if (holdsAny(v, dead))
            continue;
        expected.combos += w;
        const ShowdownCounts c = showdowns(hero, v, board, excluded);
        if (c.runouts == 0)
            continue;
        const VillainComboEquity entry{v, w, int(c.wins), int(c.ties), int(c.runouts)};
        expected.perCombo.push_back(entry);
        expected.equityDistribution[entry.bucket()] += 1;
        expected.weightedDistribution[entry.bucket()] += w;
        won += w * double(c.wins);
        tied += w * double(c.ties);
        counted += w * double(c.runouts);
    }
    if (counted > 0) {
        expected.win = won / counted * 100;
        expected.tie = tied / counted * 100;
        expected.loss = std::max(0.0, 100 - expected.win - expected.tie);
        expected.equity = expected.win + expected.tie * 0.5;
    }
    return expected;
}

// What a sampler that draws (Hero, villain) pairs by weight converges to, in percent, and
// the standard error of its estimate after `samples` draws. Each draw of a Hero combination
// counts with the weight of its compatible villains (that makes the pair weights multiply).
struct SampledTarget {
    double equity = 0;
    double standardError = 0;
};

inline SampledTarget sampledTarget(const std::vector<std::pair<HandCombo, double>>& heroes,
                                   const std::vector<std::pair<HandCombo, double>>& villains,
                                   const std::vector<Card>& board, const std::vector<Card>& excluded, int samples)
{
    std::vector<Card> dead = board;
    dead.insert(dead.end(), excluded.begin(), excluded.end());
    struct Pair {
        double heroWeight, villainWeight, compatible, mean;
        std::vector<double> outcomes;
    };
    std::vector<Pair> pairs;
    double heroTotal = 0;
    for (const auto& [h, hw] : heroes)
        if (!holdsAny(h, dead))
            heroTotal += hw;
    for (const auto& [h, hw] : heroes) {
        if (holdsAny(h, dead))
            continue;
        double compatible = 0;
        for (const auto& [v, vw] : villains)
            if (!holdsAny(v, dead) && !holdsAny(v, {h.card1(), h.card2()}))
                compatible += vw;
        for (const auto& [v, vw] : villains) {
            if (holdsAny(v, dead) || holdsAny(v, {h.card1(), h.card2()}))
                continue;
            Pair p{hw, vw, compatible, 0, {}};
            forEachRunout(h, v, board, excluded,
                          [&](const std::vector<Card>& full) { p.outcomes.push_back(outcome(h, v, full)); });
            for (double o : p.outcomes)
                p.mean += o / double(p.outcomes.size());
            pairs.push_back(std::move(p));
        }
    }
    // Ratio estimator sum(t X) / sum(t): mean E[tX]/E[t]; variance E[t^2 (X - mean)^2] / (N E[t]^2).
    double et = 0, etx = 0;
    for (const auto& p : pairs) {
        const double probability = p.heroWeight / heroTotal * p.villainWeight / p.compatible;
        et += probability * p.compatible;
        etx += probability * p.compatible * p.mean;
    }
    const double mean = etx / et;
    double spread = 0;
    for (const auto& p : pairs) {
        const double probability = p.heroWeight / heroTotal * p.villainWeight / p.compatible;
        double squares = 0;
        for (double o : p.outcomes)
            squares += (o - mean) * (o - mean) / double(p.outcomes.size());
        spread += probability * p.compatible * p.compatible * squares;
    }
    return {mean * 100, std::sqrt(spread / double(samples)) / et * 100};
}

// A runout's positions in a list of n cards as the rules deal k of them: one uniform index over
// the ordered deals, read as digits (the first of base n, the last of base n - k + 1), each
// picking among the positions not taken before it.
// The sampling engines' batch: how many iterations draw their picks before their deals.
constexpr int SAMPLE_BATCH = 64;

inline std::uint64_t orderedDeals(int k, std::size_t n)
{
    std::uint64_t deals = 1;
    for (int i = 0; i < k; ++i)
        deals *= n - std::size_t(i);
    return deals;
}

// The positions that an index over the ordered deals of k of n stands for.
inline std::vector<std::size_t> dealOfIndex(std::uint64_t index, int k, std::size_t n)
{
    std::vector<std::size_t> digits(static_cast<std::size_t>(k));
    for (int i = k - 1; i >= 0; --i) {
        digits[std::size_t(i)] = index % (n - std::size_t(i));
        index /= n - std::size_t(i);
    }
    std::vector<std::size_t> open(n), taken;
    for (std::size_t i = 0; i < n; ++i)
        open[i] = i;
    for (std::size_t digit : digits) {
        taken.push_back(open[digit]);
        open.erase(open.begin() + long(digit));
    }
    return taken;
}

inline std::vector<std::size_t> dealByTheRules(RandomSource& random, int k, std::size_t n)
{
    if (k <= 0)
        return {};
    return dealOfIndex(random.uniformIndex(orderedDeals(k, n)), k, n);
}

// Range against range sampled step by step as the rules say: the Hero pick by an AliasTable over
// the Hero weights, the villain pick among the combinations compatible with it by the
// subtractions of RandomSource or by an AliasTable over the whole villain list, the runout by
// dealByTheRules, a fresh list of compatible villains and available cards per sample.
// The engine must draw the same and count the same, to the last bit.
inline EquityResult rangeVsRangeByTheRules(const Combos& heroCombos, const Combos& villainCombos,
                                           const std::vector<Card>& board, const std::vector<Card>& excluded,
                                           RandomSource& random, int samples)
{
    std::vector<Card> dead = board;
    dead.insert(dead.end(), excluded.begin(), excluded.end());
    std::vector<Card> unseen;
    for (Card c : Deck::all)
        if (std::find(dead.begin(), dead.end(), c) == dead.end())
            unseen.push_back(c);
    Combos heroes, villains;
    double heroWeight = 0, villainWeight = 0;
    for (const auto& [h, w] : heroCombos)
        if (!holdsAny(h, dead)) {
            heroes.emplace_back(h, w);
            heroWeight += w;
        }
    for (const auto& [v, w] : villainCombos)
        if (!holdsAny(v, dead)) {
            villains.emplace_back(v, w);
            villainWeight += w;
        }
    EquityResult result;
    result.isMonteCarlo = true;
    if (!(heroWeight > 0) || !(villainWeight > 0))
        return result;
    const double villainWeightBeforeHero = villainWeight;
    if (heroes.size() == 1) {
        villainWeight = 0;
        for (const auto& [v, w] : villains)
            if (!holdsAny(v, {heroes[0].first.card1(), heroes[0].first.card2()}))
                villainWeight += w;
    }
    const int k = 5 - int(board.size());
    std::vector<double> heroDrawWeights, villainDrawWeights;
    for (const auto& [h, w] : heroes)
        heroDrawWeights.push_back(RandomSource::drawWeight(w));
    // Redraws over the whole villain list stand in for a pick among the compatible combinations
    // only where both weigh each combination alike: no weight is negative or not finite.
    bool villainsRedraw = std::isfinite(villainWeightBeforeHero);
    double villainDrawTotal = 0;
    for (const auto& [v, w] : villains) {
        villainDrawWeights.push_back(RandomSource::drawWeight(w));
        villainsRedraw = villainsRedraw && villainDrawWeights.back() == w;
        villainDrawTotal += villainDrawWeights.back();
    }
    // What holds each card and each pair of cards, in villain order: a Hero combination that
    // leaves at least half the weight takes its compatible total as the whole less those.
    std::vector<double> byCard(52, 0.0), byCombo(COMBO_NB, 0.0);
    for (const auto& [v, w] : villains) {
        byCard[std::size_t(v.card1().index())] += w;
        byCard[std::size_t(v.card2().index())] += w;
        byCombo[std::size_t(v.index())] += w;
    }
    AliasTable heroTable, villainTable;
    heroTable.assign(heroDrawWeights, heroWeight);
    villainTable.assign(villainDrawWeights, villainWeightBeforeHero);
    struct Sample {
        HandCombo hero, villain;
        double total;
    };
    double won = 0, tied = 0, counted = 0;
    // The iterations go in batches: the Hero picks of the batch, then the villain picks of those
    // that meet a villain, then their deals.
    for (int first = 0; first < samples; first += SAMPLE_BATCH) {
        if (!std::isfinite(heroWeight))
            break;
        const int iterations = std::min(SAMPLE_BATCH, samples - first);
        std::vector<HandCombo> heroPicks;
        for (int i = 0; i < iterations; ++i)
            heroPicks.push_back(heroes[heroTable.pick(random)].first);
        std::vector<Sample> picked;
        for (HandCombo hero : heroPicks) {
            const std::vector<Card> heroCards = {hero.card1(), hero.card2()};
            std::vector<std::size_t> indices;
            std::vector<double> drawWeights;
            double total = 0;
            for (std::size_t i = 0; i < villains.size(); ++i)
                if (!holdsAny(villains[i].first, heroCards)) {
                    indices.push_back(i);
                    drawWeights.push_back(RandomSource::drawWeight(villains[i].second));
                    total += villains[i].second;
                }
            if (indices.empty() || !(total > 0) || !std::isfinite(total))
                continue;
            // Most of the villain weight is compatible: a pick over the whole list, drawn again
            // below while it shares a card with the Hero combination.
            const double left = villainWeightBeforeHero - byCard[std::size_t(hero.card1().index())] -
                                byCard[std::size_t(hero.card2().index())] + byCombo[std::size_t(hero.index())];
            const bool redraw = villainsRedraw && left >= 0.5 * villainDrawTotal;
            if (redraw)
                total = left;
            const std::size_t villainIndex =
                redraw ? villainTable.pick(random) : indices[*random.weightedPick(drawWeights, total)];
            picked.push_back({hero, villains[villainIndex].first, total});
        }
        // The blocked picks draw again in rounds, each round in sample order.
        for (;;) {
            std::vector<Sample*> blocked;
            for (Sample& sample : picked)
                if (sample.villain.mask() & sample.hero.mask())
                    blocked.push_back(&sample);
            if (blocked.empty())
                break;
            for (Sample* sample : blocked)
                sample->villain = villains[villainTable.pick(random)].first;
        }
        // Four hole cards are off the unseen ones in every sample.
        if (int(unseen.size()) - 4 < k)
            continue;
        for (const Sample& sample : picked) {
            std::vector<Card> available;
            for (Card c : unseen)
                if (!holdsAny(sample.hero, {c}) && !holdsAny(sample.villain, {c}))
                    available.push_back(c);
            std::vector<Card> full = board;
            if (board.size() <= 4)
                for (std::size_t position : dealByTheRules(random, k, available.size()))
                    full.push_back(available[position]);
            const Card heroHole[] = {sample.hero.card1(), sample.hero.card2()};
            const Card villainHole[] = {sample.villain.card1(), sample.villain.card2()};
            const HandResult heroResult = HandEvaluator::evaluate(heroHole, full);
            const HandResult villainResult = HandEvaluator::evaluate(villainHole, full);
            counted += sample.total;
            if (heroResult > villainResult)
                won += sample.total;
            else if (heroResult == villainResult)
                tied += sample.total;
        }
    }
    if (counted > 0) {
        result.win = won / counted * 100;
        result.tie = tied / counted * 100;
        result.loss = std::max(0.0, 100 - result.win - result.tie);
        result.equity = result.win + result.tie * 0.5;
        result.combos = villainWeight;
    }
    return result;
}

// One Hero hand against a range, sampled step by step as the rules say: the villain pick by an
// AliasTable over the villain weights, or over equal weights by a uniform index, then the runout
// by dealByTheRules from a fresh list of available cards per sample. The engine must draw the
// same and count the same, to the last bit.
inline EquityResult heroVsRangeByTheRules(HandCombo hero, const Combos& villainCombos, const std::vector<Card>& board,
                                          const std::vector<Card>& excluded, RandomSource& random, int samples)
{
    std::vector<Card> dead = board;
    dead.insert(dead.end(), excluded.begin(), excluded.end());
    dead.push_back(hero.card1());
    dead.push_back(hero.card2());
    std::vector<Card> unseen;
    for (Card c : Deck::all)
        if (std::find(dead.begin(), dead.end(), c) == dead.end())
            unseen.push_back(c);
    Combos villains;
    std::vector<double> drawWeights;
    double total = 0;
    for (const auto& [v, w] : villainCombos)
        if (!holdsAny(v, dead)) {
            villains.emplace_back(v, w);
            drawWeights.push_back(RandomSource::drawWeight(w));
            total += w;
        }
    std::vector<int> wins(villains.size()), ties(villains.size()), runouts(villains.size());
    const int k = 5 - int(board.size());
    // Over equal weights one uniform index picks the entry and the deal, the entry its first digit.
    const bool equal =
        !drawWeights.empty() && drawWeights[0] > 0 && total > 0 && std::isfinite(total) &&
        std::all_of(drawWeights.begin(), drawWeights.end(), [&](double w) { return w == drawWeights[0]; });
    // Both villain cards are unseen, so every sample's available list is as long.
    const std::size_t availableCount = unseen.size() - 2;
    AliasTable table;
    table.assign(drawWeights, total);
    int won = 0, tied = 0, counted = 0;
    // The iterations go in batches: over equal weights each draws its villain and deal at once;
    // otherwise the batch's villain picks come first, then their deals.
    for (int first = 0; first < samples; first += SAMPLE_BATCH) {
        const int iterations = std::min(SAMPLE_BATCH, samples - first);
        const bool dealable = int(availableCount) >= k;
        std::vector<std::size_t> picks;
        std::vector<std::vector<std::size_t>> deals;
        if (equal) {
            const std::uint64_t dealCount = orderedDeals(k, availableCount);
            for (int i = 0; i < iterations; ++i) {
                if (!dealable) {
                    random.uniformIndex(villains.size());
                    continue;
                }
                const std::uint64_t index = random.uniformIndex(villains.size() * dealCount);
                picks.push_back(std::size_t(index / dealCount));
                deals.push_back(dealOfIndex(index % dealCount, k, availableCount));
            }
        } else {
            if (!table.picks())
                break;
            for (int i = 0; i < iterations; ++i)
                picks.push_back(table.pick(random));
            if (!dealable)
                continue;
            for (int i = 0; i < iterations; ++i)
                deals.push_back(dealByTheRules(random, k, availableCount));
        }
        for (std::size_t i = 0; i < deals.size(); ++i) {
            const std::size_t pick = picks[i];
            const HandCombo villain = villains[pick].first;
            std::vector<Card> available;
            for (Card c : unseen)
                if (!holdsAny(villain, {c}))
                    available.push_back(c);
            std::vector<Card> full = board;
            for (std::size_t position : deals[i])
                full.push_back(available[position]);
            const Card heroHole[] = {hero.card1(), hero.card2()};
            const Card villainHole[] = {villain.card1(), villain.card2()};
            const HandResult heroResult = HandEvaluator::evaluate(heroHole, full);
            const HandResult villainResult = HandEvaluator::evaluate(villainHole, full);
            ++counted;
            ++runouts[pick];
            if (heroResult > villainResult) {
                ++won;
                ++wins[pick];
            } else if (heroResult == villainResult) {
                ++tied;
                ++ties[pick];
            }
        }
    }
    EquityResult result;
    result.isMonteCarlo = true;
    result.combos = total;
    if (counted == 0)
        return result;
    result.win = double(won) / counted * 100;
    result.tie = double(tied) / counted * 100;
    result.loss = std::max(0.0, 100 - result.win - result.tie);
    result.equity = result.win + result.tie * 0.5;
    for (std::size_t i = 0; i < villains.size(); ++i) {
        if (runouts[i] == 0)
            continue;
        const VillainComboEquity entry{villains[i].first, villains[i].second, wins[i], ties[i], runouts[i]};
        result.equityDistribution[entry.bucket()] += 1;
        result.weightedDistribution[entry.bucket()] += entry.weight;
        result.perCombo.push_back(entry);
    }
    return result;
}

} // namespace corvane::test
