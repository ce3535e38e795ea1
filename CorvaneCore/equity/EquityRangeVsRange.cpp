#include "CorvaneCore/equity/EquityRangeVsRange.h"

#include "CorvaneCore/equity/EquityTally.h"
#include "CorvaneCore/equity/RepeatedBoardEquity.h"
#include "CorvaneCore/eval/HandEvaluator.h"
#include "CorvaneCore/base/RandomSource.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace corvane {

namespace {

constexpr int FULL_BOARD = 5;
constexpr int SAMPLE_BATCH = 64;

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
    RunningSums drawSums;  // of drawWeights, for the log-time pick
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
        drawSums.assign(drawWeights);
    }

    int size() const { return int(weights.size()); }
};

// The villain entries that can meet each Hero combination: every villain entry but the few
// that share a card with it. Built the first time the combination is drawn, as the blocked
// entries' positions with the running sums of their draw weights, the top of the compatible
// running sums in each gap between them, and the total weight of the others; all lists share
// pools kept from call to call.
class CompatibleVillains {
public:
    struct Entry {
        int begin = -1;  // in the blocked pools; -1 until built
        int size = 0;
        int topsBegin = 0;  // size + 1 gap tops and an infinity, and their guide table
        double topsScale = 0;
        double total = 0;
    };

    void reset(int heroCount)
    {
        mEntries.assign(std::size_t(heroCount), Entry {});
        mBlockedUsed = 0;
        mTops.clear();
    }

    const Entry& of(int hero, const ComboList& villains, CardMask heroMask)
    {
        Entry& entry = mEntries[std::size_t(hero)];
        if (entry.begin >= 0)
            return entry;
        const int count = villains.size();
        // The pools only grow, so a warm run neither allocates nor clears them.
        const std::size_t begin = mBlockedUsed;
        if (mBlocked.size() < begin + std::size_t(count)) {
            mBlocked.resize(begin + std::size_t(count));
            mBlockedSums.resize(begin + std::size_t(count));
        }
        // Without branches: every entry is written and only a blocked one advances. Adding 0
        // leaves both sums as the skipping loop leaves them (neither ever holds -0).
        int size = 0;
        double blockedSum = 0, total = 0;
        for (int i = 0; i < count; ++i) {
            const bool blocked = villains.masks[std::size_t(i)] & heroMask;
            blockedSum += blocked ? villains.drawWeights[std::size_t(i)] : 0.0;
            total += blocked ? 0.0 : villains.weights[std::size_t(i)];
            mBlocked[begin + std::size_t(size)] = i;
            mBlockedSums[begin + std::size_t(size)] = blockedSum;
            size += blocked;
        }
        mBlockedUsed = begin + std::size_t(size);
        entry = {int(begin), size, int(mTops.size()), 0, total};

        // An empty gap repeats the top before it, so the tops never fall but by rounding.
        const double* sums = villains.drawSums.sums().data();
        double before = 0, top = -std::numeric_limits<double>::infinity();
        int start = 0;
        for (int k = 0; k <= size; ++k) {
            const int end = k < size ? mBlocked[begin + std::size_t(k)] : count;
            if (start < end)
                top = sums[end - 1] - before;
            mTops.push_back(top);
            if (k < size) {
                before = mBlockedSums[begin + std::size_t(k)];
                start = end + 1;
            }
        }
        const std::size_t tops = std::size_t(size) + 1;
        mTops.push_back(std::numeric_limits<double>::infinity());
        entry.topsScale = GuideTable::scaleOf(top, tops);
        if (mTopsGuide.size() < mTops.size())
            mTopsGuide.resize(mTops.size());
        GuideTable::build(mTops.data() + entry.topsBegin, tops, entry.topsScale, mTopsGuide.data() + entry.topsBegin);
        return entry;
    }

    // Whether the entry has a compatible villain to pick; the pick takes a draw only then.
    static bool canPick(const Entry& e, const ComboList& villains)
    {
        return villains.size() - e.size > 0 && e.total > 0 && std::isfinite(e.total);
    }

    // The villain entry that the weighted pick over the compatible entries' draw weights picks
    // for a draw r in [0, e.total) of an entry that canPick, exactly as subtracting them in order
    // picks it. The compatible running sums are the villain list's less the blocked ones: a
    // search over the gap tops and one within the gap settle every draw clear of a boundary by
    // more than rounding can move (a gap found wrongly because rounding made two tops fall lies
    // that close to one); the others replay the subtractions.
    int pick(const Entry& e, const ComboList& villains, CardMask heroMask, double r) const
    {
        const int count = villains.size();
        const double* sums = villains.drawSums.sums().data();
        const int* blocked = mBlocked.data() + e.begin;
        const double* blockedSums = mBlockedSums.data() + e.begin;
        const double* tops = mTops.data() + e.topsBegin;
        const double margin = 8 * double(count + 2) * 0x1p-53 * std::max(e.total, sums[count - 1]);
        const int k = int(GuideTable::firstNotBelow(tops, std::size_t(e.size) + 1, e.topsScale,
                                                     mTopsGuide.data() + e.topsBegin, r));
        if (k <= e.size) {
            const int start = k > 0 ? blocked[k - 1] + 1 : 0;
            const int end = k < e.size ? blocked[k] : count;
            const double before = k > 0 ? blockedSums[k - 1] : 0;
            // The sums rise over the whole list, so the gap's first is the list's, kept in the gap.
            const int i = std::clamp(int(villains.drawSums.firstNotBelow(r + before)), start, end);
            const double previous = i == start ? (k > 0 ? tops[k - 1] : -std::numeric_limits<double>::infinity())
                                               : sums[i - 1] - before;
            if (i < end && r < sums[i] - before - margin && r > previous + margin)
                return i;
        }
        double left = r;
        int last = -1;
        for (int i = 0; i < count; ++i) {
            if (villains.masks[std::size_t(i)] & heroMask)
                continue;
            last = i;
            left -= villains.drawWeights[std::size_t(i)];
            if (left <= 0)
                return i;
        }
        return last;
    }

    const Entry& built(int hero) const { return mEntries[std::size_t(hero)]; }

private:
    std::vector<Entry> mEntries;
    std::vector<int> mBlocked;
    std::vector<double> mBlockedSums;
    std::size_t mBlockedUsed = 0;  // of both pools; the rest is spare room
    std::vector<double> mTops;
    std::vector<std::uint32_t> mTopsGuide;  // beside mTops; only grows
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
    const CardMask boardMask = maskOf(board);
    // The evaluator's tables hold distinct cards only.
    if (std::size_t(popCount(boardMask)) != board.size())
        return repeatedBoardRangeVsRange(heroCombos, villainCombos, board, excluding, random, std::move(stop));

    EquityResult result;
    result.isMonteCarlo = true;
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
    // The two hands share no card and hold no dead card, so a sample's available list always
    // holds the unseen cards less four.
    const int availableCount = popCount(unseen) - 4;
    EquityTally tally;

    // Samples go in batches: first every draw of the batch, in the order one sample after the
    // other takes them, then the villain picks, then the showdowns. A later stage's samples are
    // independent of one another, so their table lookups overlap instead of waiting in turn.
    struct Sample {
        int hero;
        double villainDraw;
        std::uint64_t taken;  // the dealt positions in the available list
    };
    std::array<Sample, SAMPLE_BATCH> batch;
    std::array<int, SAMPLE_BATCH> villainOf;
    bool ended = false;
    for (int iteration = 0; iteration < RANGE_VS_RANGE_SAMPLES && !ended;) {
        int drawn = 0;
        random.withLocalState([&](RandomSource& draws) {
            for (; drawn < SAMPLE_BATCH && iteration < RANGE_VS_RANGE_SAMPLES; ++iteration) {
                if (stop.stop_requested()) {
                    ended = true;
                    break;
                }
                const auto heroPick =
                    draws.guidedWeightedPick(heroes.drawWeights, heroes.drawSums, heroes.totalWeight);
                if (!heroPick) {
                    ended = true;
                    break;
                }
                const int h = int(*heroPick);
                const CompatibleVillains::Entry& villainsOfHero =
                    compatible.of(h, villains, heroes.masks[std::size_t(h)]);
                if (!CompatibleVillains::canPick(villainsOfHero, villains))
                    continue;
                Sample& sample = batch[std::size_t(drawn)];
                sample.hero = h;
                sample.villainDraw = draws.uniformReal(villainsOfHero.total);
                if (availableCount < k)
                    continue;
                sample.taken = dealsCards ? draws.distinctIndexes(k, std::uint64_t(availableCount)) : 0;
                ++drawn;
            }
        });

        for (int i = 0; i < drawn; ++i) {
            const Sample& sample = batch[std::size_t(i)];
            villainOf[std::size_t(i)] = compatible.pick(compatible.built(sample.hero), villains,
                                                        heroes.masks[std::size_t(sample.hero)], sample.villainDraw);
        }

        for (int i = 0; i < drawn; ++i) {
            const Sample& sample = batch[std::size_t(i)];
            const int h = sample.hero;
            const int v = villainOf[std::size_t(i)];
            // The cards available to the sample are the unseen ones less the four hole cards, in
            // index order.
            const CardMask available = unseen & ~(heroes.masks[std::size_t(h)] | villains.masks[std::size_t(v)]);
            EvalHand runoutBoard = boardHand;
            for (CardMask dealt = cardsAtPositions(available, sample.taken); dealt;)
                runoutBoard += popLowest(dealt);
            const HandValue heroValue = fullBoard ? valueOn(board, heroes.combos[std::size_t(h)])
                                                  : HandEvaluator::rank7(runoutBoard + heroes.hands[std::size_t(h)]);
            const HandValue villainValue = fullBoard
                ? valueOn(board, villains.combos[std::size_t(v)])
                : HandEvaluator::rank7(runoutBoard + villains.hands[std::size_t(v)]);
            // Adding 0 leaves a total as it was (none is ever -0), and the showdown's branch would
            // be mispredicted half the time.
            const double total = compatible.built(h).total;
            tally.counted += total;
            tally.won += heroValue > villainValue ? total : 0.0;
            tally.tied += heroValue == villainValue ? total : 0.0;
        }
    }

    if (tally.counted > 0) {
        tally.fill(result);
        result.combos = villainWeight;
    }
    return result;
}

} // namespace corvane
