/*
 * Compares Hero's hand with villain holdings by adding cards one by one to a pair of mask words
 * and evaluating those words for each hand. Both engines first drop holdings that touch a dead
 * card, then complete the board from the unseen cards. A single Hero holding is sampled on boards
 * of one or two entries and enumerated otherwise, while two ranges are sampled throughout.
 * Showdowns gather in an EquityTally that fills the result, so a stop request still yields what
 * was counted until then.
 */
#include "CorvaneCore/equity/RepeatedBoardEquity.h"

#include "CorvaneCore/base/RandomSource.h"
#include "CorvaneCore/cards/CardMask.h"
#include "CorvaneCore/cards/Deck.h"
#include "CorvaneCore/equity/EquityHeroVsRange.h"
#include "CorvaneCore/equity/EquityRangeVsRange.h"
#include "CorvaneCore/equity/EquityTally.h"
#include "CorvaneCore/equity/RunoutDeal.h"
#include "CorvaneCore/eval/HandEvaluator.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace corvane {

namespace {

constexpr int FULL_BOARD = 5;

// The evaluator's two mask words of a set of cards, repeats included.
struct MaskWords {
    std::uint64_t counts = 0;
    std::uint64_t suits = 0;

    void add(Card c) { HandEvaluator::addCard(counts, suits, c); }

    HandValue valueWith(HandCombo hole) const
    {
        // Works on a copy, so one runout's words can be valued with many holdings in turn.
        MaskWords w = *this;
        w.add(hole.card1());
        w.add(hole.card2());
        return pack(HandEvaluator::evaluateMasks(w.counts, w.suits));
    }
};

MaskWords wordsOf(std::span<const Card> cards)
{
    MaskWords w;
    for (Card c : cards)
        w.add(c);
    return w;
}

// The deck's cards outside the mask, in deck order.
std::vector<Card> cardsOutside(CardMask excluded)
{
    std::vector<Card> cards;
    for (Card c : Deck::all)
        if (!(c.mask() & excluded))
            cards.push_back(c);
    return cards;
}

// Draws k different cards from the list, as the engines do.
MaskWords drawRunout(MaskWords board, const std::vector<Card>& available, int k, RandomSource& random)
{
    // The dealt mask marks positions in the list, not cards: 0b10100 adds available[2], then
    // available[4], as each step clears the lowest set bit. Callers must make sure the list holds
    // at least k cards.
    for (CardMask taken = dealRunout(random, k, available.size()); taken; taken &= taken - 1)
        board.add(available[std::size_t(std::countr_zero(taken))]);
    return board;
}

// Counts are from Hero's side and unweighted; a loss raises only runouts.
struct Villain {
    HandCombo combo;
    double weight;
    int wins = 0, ties = 0, runouts = 0;

    void count(HandValue hero, HandValue villain)
    {
        ++runouts;
        wins += hero > villain;
        ties += hero == villain;
    }
};

} // namespace

EquityResult repeatedBoardHeroVsRange(HandCombo hero, std::span<const std::pair<HandCombo, double>> villainCombos,
                                      std::span<const Card> board, std::span<const Card> excluding,
                                      RandomSource& random, std::stop_token stop)
{
    const CardMask excluded = maskOf(excluding);
    // Only excluded cards are refused here. A Hero card that is also on the board passes and
    // enters the mask words a second time.
    if (hero.mask() & excluded)
        return {};
    const CardMask dead = hero.mask() | maskOf(board) | excluded;
    std::vector<Villain> villains;
    std::vector<double> drawWeights;
    double total = 0;
    for (const auto& [combo, weight] : villainCombos)
        if (!(combo.mask() & dead)) {
            // The two vectors grow together, so an index picked from the draw weights also names
            // its villain.
            villains.push_back({combo, weight});
            drawWeights.push_back(RandomSource::drawWeight(weight));
            total += weight;
        }
    // Written as a negation so that a NaN total is turned away too, along with an empty or fully
    // blocked range.
    if (!(total > 0))
        return {};

    const bool isMonteCarlo = board.size() == 1 || board.size() == 2;
    // The size becomes an int before the subtraction, which could otherwise wrap; boards of more
    // than five entries need no further cards.
    const int k = std::max(0, FULL_BOARD - int(board.size()));
    // A repeated card is one bit in the mask, so a three-entry board with one card twice, plus two
    // other Hero cards, leaves 48 unseen cards, not 47.
    const std::vector<Card> unseen = cardsOutside(dead);
    const MaskWords boardWords = wordsOf(board);
    EquityTally tally;

    if (isMonteCarlo) {
        std::vector<Card> available;
        for (int iteration = 0; iteration < HERO_VS_RANGE_SAMPLES; ++iteration) {
            if (stop.stop_requested())
                break;
            const auto pick = random.weightedPick(drawWeights, total);
            if (!pick)
                break;
            Villain& v = villains[*pick];
            available.clear();
            std::copy_if(unseen.begin(), unseen.end(), std::back_inserter(available),
                         [&](Card c) { return !(c.mask() & v.combo.mask()); });
            // The deal requires k positions to exist, so a short list is passed over uncounted.
            if (int(available.size()) < k)
                continue;
            const MaskWords runout = drawRunout(boardWords, available, k, random);
            const HandValue heroValue = runout.valueWith(hero), villainValue = runout.valueWith(v.combo);
            v.count(heroValue, villainValue);
            // Each sample counts as one because the weights already steered the pick; weighting
            // again would apply them twice.
            tally.counted += 1;
            tally.won += heroValue > villainValue;
            tally.tied += heroValue == villainValue;
        }
    } else {
        // Every set of k unseen cards in index order; a board of this kind holds three or more
        // entries, so k is 0, 1 or 2, with the stop tests of the fast engine.
        const auto showdown = [&](const MaskWords& runout, CardMask cards) {
            // Hero's value is shared by all villains on this runout. Those holding one of its
            // cards are skipped, so with 48 unseen cards and k = 2 there are 1128 runouts, but
            // each villain meets only 1035.
            const HandValue heroValue = runout.valueWith(hero);
            for (Villain& v : villains)
                if (!(v.combo.mask() & cards))
                    v.count(heroValue, runout.valueWith(v.combo));
        };
        const int n = int(unseen.size());
        if (k == 0) {
            showdown(boardWords, 0);
        } else if (k == 1) {
            for (int a = 0; a < n && !stop.stop_requested(); ++a) {
                MaskWords runout = boardWords;
                runout.add(unseen[a]);
                showdown(runout, unseen[a].mask());
            }
        } else {
            // A stop is noticed between values of a, so a row of pairs once begun is finished.
            for (int a = 0; a < n && !stop.stop_requested(); ++a)
                for (int b = a + 1; b < n; ++b) {
                    MaskWords runout = boardWords;
                    runout.add(unseen[a]);
                    runout.add(unseen[b]);
                    showdown(runout, unseen[a].mask() | unseen[b].mask());
                }
        }
        for (const Villain& v : villains) {
            // Enumeration meets every villain regardless of weight, so the weight enters here.
            tally.won += v.weight * v.wins;
            tally.tied += v.weight * v.ties;
            tally.counted += v.weight * v.runouts;
        }
    }

    EquityResult result;
    result.combos = total;
    result.isMonteCarlo = isMonteCarlo;
    if (!(tally.counted > 0))
        return result;
    tally.fill(result);
    for (const Villain& v : villains) {
        // Villains never met, through sampling or an early stop, stay out of the distributions and
        // the list.
        if (v.runouts == 0)
            continue;
        const VillainComboEquity entry{v.combo, v.weight, v.wins, v.ties, v.runouts};
        // One distribution counts combinations, the other sums weights. With 3 wins and 1 tie in 8
        // runouts, the bucket is 70 / 16, rounded down to 4.
        result.equityDistribution[entry.bucket()] += 1;
        result.weightedDistribution[entry.bucket()] += entry.weight;
        result.perCombo.push_back(entry);
    }
    return result;
}

EquityResult repeatedBoardRangeVsRange(std::span<const std::pair<HandCombo, double>> heroCombos,
                                       std::span<const std::pair<HandCombo, double>> villainCombos,
                                       std::span<const Card> board, std::span<const Card> excluding,
                                       RandomSource& random, std::stop_token stop)
{
    EquityResult result;
    result.isMonteCarlo = true;
    const CardMask dead = maskOf(board) | maskOf(excluding);
    struct Side {
        std::vector<HandCombo> combos;
        std::vector<double> weights;
        std::vector<double> drawWeights;
        double total = 0;
    };
    const auto live = [dead](std::span<const std::pair<HandCombo, double>> input) {
        Side side;
        for (const auto& [combo, weight] : input)
            if (!(combo.mask() & dead)) {
                side.combos.push_back(combo);
                side.weights.push_back(weight);
                side.drawWeights.push_back(RandomSource::drawWeight(weight));
                side.total += weight;
            }
        return side;
    };
    const Side heroes = live(heroCombos), villains = live(villainCombos);
    if (!(heroes.total > 0) || !(villains.total > 0))
        return result;

    double villainWeight = villains.total;
    // With one Hero holding, the reported villain weight leaves out combinations sharing a card
    // with it; with more, it is the whole live total.
    if (heroes.combos.size() == 1) {
        villainWeight = 0;
        for (std::size_t i = 0; i < villains.combos.size(); ++i)
            if (!(villains.combos[i].mask() & heroes.combos[0].mask()))
                villainWeight += villains.weights[i];
    }

    const int k = std::max(0, FULL_BOARD - int(board.size()));
    const std::vector<Card> unseen = cardsOutside(dead);
    const MaskWords boardWords = wordsOf(board);
    // Per Hero combination, built on first draw: the compatible villains and their weight.
    struct Compatible {
        // Set even when no villain fits, so an empty list is not searched for again.
        bool built = false;
        std::vector<std::size_t> indices;
        std::vector<double> weights;
        double total = 0;
    };
    std::vector<Compatible> compatible(heroes.combos.size());
    std::vector<Card> available;
    EquityTally tally;
    for (int iteration = 0; iteration < RANGE_VS_RANGE_SAMPLES; ++iteration) {
        if (stop.stop_requested())
            break;
        const auto heroPick = random.weightedPick(heroes.drawWeights, heroes.total);
        if (!heroPick)
            break;
        const HandCombo hero = heroes.combos[*heroPick];
        Compatible& c = compatible[*heroPick];
        if (!c.built) {
            c.built = true;
            for (std::size_t i = 0; i < villains.combos.size(); ++i)
                if (!(villains.combos[i].mask() & hero.mask())) {
                    // Maps a pick in the shortened list back to the full one: if villains 0 and 2
                    // fit, pick 1 means villain 2.
                    c.indices.push_back(i);
                    c.weights.push_back(villains.drawWeights[i]);
                    c.total += villains.weights[i];
                }
        }
        const auto villainPick = random.weightedPick(c.weights, c.total);
        // Another Hero holding may still have an opponent, so only this iteration is lost.
        if (!villainPick)
            continue;
        const HandCombo villain = villains.combos[c.indices[*villainPick]];
        available.clear();
        std::copy_if(unseen.begin(), unseen.end(), std::back_inserter(available),
                     [&](Card card) { return !(card.mask() & (hero.mask() | villain.mask())); });
        if (int(available.size()) < k)
            continue;
        const MaskWords runout = board.size() <= 4 ? drawRunout(boardWords, available, k, random) : boardWords;
        const HandValue heroValue = runout.valueWith(hero), villainValue = runout.valueWith(villain);
        // The villain was drawn from this Hero's compatible weight alone, so the showdown is
        // scaled by that weight. With totals of 10 and 5, the second Hero's pairs would otherwise
        // count double relative to the first's.
        tally.counted += c.total;
        if (heroValue > villainValue)
            tally.won += c.total;
        else if (heroValue == villainValue)
            tally.tied += c.total;
    }
    // If nothing was counted, combos keeps its default, unlike in the single-Hero engine.
    if (tally.counted > 0) {
        tally.fill(result);
        result.combos = villainWeight;
    }
    return result;
}

} // namespace corvane
