#include "CorvaneCore/equity/EquityRangeVsRange.h"

#include "CorvaneCore/equity/EquityTally.h"
#include "CorvaneCore/equity/RepeatedBoardEquity.h"
#include "CorvaneCore/eval/HandEvaluator.h"
#include "CorvaneCore/base/RandomSource.h"

#include <algorithm>
#include <array>
#include <bit>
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

// x when the condition holds, else +0, without a branch.
double onlyIf(bool condition, double x)
{
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) & (0 - std::uint64_t(condition)));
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

// The villain entries that can meet each Hero combination, in list order, with the running sums
// of their draw weights and the total of their weights. Built the first time the combination is
// drawn; all lists share pools kept from call to call.
class CompatibleVillains {
public:
    struct Entry {
        int begin = -1;  // in the pools; -1 until built
        int size = 0;
        double total = 0;
    };

    void reset(int heroCount)
    {
        mEntries.assign(std::size_t(heroCount), Entry {});
        mUsed = 0;
    }

    const Entry& of(int hero, const ComboList& villains, CardMask heroMask)
    {
        Entry& entry = mEntries[std::size_t(hero)];
        if (entry.begin >= 0)
            return entry;
        const int count = villains.size();
        // The pools only grow, so a warm run neither allocates nor clears them.
        const std::size_t begin = mUsed;
        if (mIndices.size() < begin + std::size_t(count) + 1) {
            mIndices.resize(begin + std::size_t(count) + 1);
            mSums.resize(begin + std::size_t(count) + 1);
        }
        int* indices = mIndices.data() + begin;
        double* sums = mSums.data() + begin;
        // Without branches: every entry is written and only a compatible one advances. Adding 0
        // leaves both sums as the skipping loop leaves them (neither ever holds -0).
        int size = 0;
        double sum = 0, total = 0;
        for (int i = 0; i < count; ++i) {
            const bool open = !(villains.masks[std::size_t(i)] & heroMask);
            sum += open ? villains.drawWeights[std::size_t(i)] : 0.0;
            total += open ? villains.weights[std::size_t(i)] : 0.0;
            indices[size] = i;
            sums[size] = sum;
            size += open;
        }
        // An infinity after the sums ends every search there.
        sums[size] = std::numeric_limits<double>::infinity();
        mUsed = begin + std::size_t(size) + 1;
        entry = {int(begin), size, total};
        return entry;
    }

    // Whether the entry has a compatible villain to pick; the pick takes a draw only then.
    static bool canPick(const Entry& e) { return e.size > 0 && e.total > 0 && std::isfinite(e.total); }

    // The villain entries that the weighted pick over the compatible entries' draw weights picks
    // for draws r[i] in [0, total) of built entries that canPick, exactly as subtracting them in
    // order picks them: a search of the running sums settles every draw clear of a boundary by
    // more than rounding can move; the others replay the subtractions. The searches take the same
    // steps for every entry and go a few abreast, so their loads overlap.
    void pick(std::span<const int> heroes, std::span<const double> r, const ComboList& villains,
              const ComboList& heroList, std::span<int> picked) const
    {
        constexpr std::size_t ABREAST = 8;
        const int steps = std::bit_width(unsigned(villains.size()));
        for (std::size_t first = 0; first < heroes.size(); first += ABREAST) {
            const double* sums[ABREAST];
            int size[ABREAST];
            double draw[ABREAST];
            int last[ABREAST];
            for (std::size_t l = 0; l < ABREAST; ++l) {
                // A short group repeats its last draw.
                const std::size_t i = std::min(first + l, heroes.size() - 1);
                const Entry& e = mEntries[std::size_t(heroes[i])];
                sums[l] = mSums.data() + e.begin;
                size[l] = e.size;
                draw[l] = r[i];
                last[l] = -1;  // the last sum below the draw
            }
            for (int step = 1 << (steps - 1); step > 0; step >>= 1)
                for (std::size_t l = 0; l < ABREAST; ++l) {
                    const int next = std::min(last[l] + step, size[l]);
                    last[l] += sums[l][next] < draw[l] ? step : 0;
                }
            for (std::size_t l = 0; l < ABREAST && first + l < heroes.size(); ++l) {
                const int h = heroes[first + l];
                const Entry& e = mEntries[std::size_t(h)];
                const std::size_t n = std::size_t(e.size);
                const std::size_t j = std::size_t(last[l] + 1);
                const double* s = sums[l];
                const double margin = 4 * double(n + 2) * 0x1p-53 * std::max(e.total, s[n - 1]);
                const double d = draw[l];
                picked[first + l] = j < n && d < s[j] - margin && (j == 0 || d > s[j - 1] + margin)
                    ? mIndices[std::size_t(e.begin) + j]
                    : bySubtraction(villains, heroList.masks[std::size_t(h)], d);
            }
        }
    }

    const Entry& built(int hero) const { return mEntries[std::size_t(hero)]; }

private:
    static int bySubtraction(const ComboList& villains, CardMask heroMask, double r)
    {
        int last = -1;
        for (int i = 0; i < villains.size(); ++i) {
            if (villains.masks[std::size_t(i)] & heroMask)
                continue;
            last = i;
            r -= villains.drawWeights[std::size_t(i)];
            if (r <= 0)
                return i;
        }
        return last;
    }

    std::vector<Entry> mEntries;
    std::vector<int> mIndices;
    std::vector<double> mSums;
    std::size_t mUsed = 0;  // of both pools; the rest is spare room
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
    const HandEvaluatorTables& evaluator = HandEvaluator::tables();

    // Samples go in batches: first every draw of the batch, in the order one sample after the
    // other takes them, then the villain picks, then the showdowns. A later stage's samples are
    // independent of one another, so their table lookups overlap instead of waiting in turn.
    std::array<int, SAMPLE_BATCH> heroOf;
    std::array<double, SAMPLE_BATCH> villainDraw;
    std::array<std::uint64_t, SAMPLE_BATCH> taken;  // the dealt positions in the available list
    std::array<int, SAMPLE_BATCH> villainOf;
    bool ended = false;
    for (int iteration = 0; iteration < RANGE_VS_RANGE_SAMPLES && !ended;) {
        int drawn = 0;
        random.withLocalState([&](RandomSource& draws) __attribute__((always_inline)) {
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
                if (!CompatibleVillains::canPick(villainsOfHero))
                    continue;
                heroOf[std::size_t(drawn)] = h;
                villainDraw[std::size_t(drawn)] = draws.uniformReal(villainsOfHero.total);
                if (availableCount < k)
                    continue;
                taken[std::size_t(drawn)] = dealsCards ? draws.distinctIndexes(k, std::uint64_t(availableCount)) : 0;
                ++drawn;
            }
        });

        compatible.pick(std::span(heroOf).first(std::size_t(drawn)), std::span(villainDraw).first(std::size_t(drawn)),
                        villains, heroes, villainOf);

        for (int i = 0; i < drawn; ++i) {
            const int h = heroOf[std::size_t(i)];
            const int v = villainOf[std::size_t(i)];
            // The cards available to the sample are the unseen ones less the four hole cards, in
            // index order.
            const CardMask available = unseen & ~(heroes.masks[std::size_t(h)] | villains.masks[std::size_t(v)]);
            EvalHand runoutBoard = boardHand;
            for (CardMask dealt = cardsAtPositions(available, taken[std::size_t(i)]); dealt;)
                runoutBoard += popLowest(dealt);
            const HandValue heroValue = fullBoard ? valueOn(board, heroes.combos[std::size_t(h)])
                                                  : HandEvaluator::rank7(evaluator, runoutBoard + heroes.hands[std::size_t(h)]);
            const HandValue villainValue = fullBoard
                ? valueOn(board, villains.combos[std::size_t(v)])
                : HandEvaluator::rank7(evaluator, runoutBoard + villains.hands[std::size_t(v)]);
            // Adding 0 leaves a total as it was (none is ever -0). A branch on the showdown would be
            // mispredicted half the time and end the overlap of the samples' loads, so the total's
            // bits are masked by the outcome instead.
            const double total = compatible.built(h).total;
            tally.counted += total;
            tally.won += onlyIf(heroValue > villainValue, total);
            tally.tied += onlyIf(heroValue == villainValue, total);
        }
    }

    if (tally.counted > 0) {
        tally.fill(result);
        result.combos = villainWeight;
    }
    return result;
}

} // namespace corvane
