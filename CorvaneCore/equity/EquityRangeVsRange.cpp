#include "CorvaneCore/equity/EquityRangeVsRange.h"

#include "CorvaneCore/base/RandomSource.h"
#include "CorvaneCore/equity/EquityTally.h"
#include "CorvaneCore/equity/RepeatedBoardEquity.h"
#include "CorvaneCore/equity/RunoutDeal.h"
#include "CorvaneCore/eval/HandEvaluator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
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
    RunningSums drawSums; // of drawWeights, for the log-time pick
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

// The villain entries that can meet each Hero combination: the running sums of the compatible
// entries' draw weights at every position of the villain list (a blocked entry repeats the sum
// before it), their count and the total of their weights. Built the first time one of a group of
// LANES neighbouring Hero combinations is drawn, for the whole group: each sum is one long chain
// of additions, and the group's chains run side by side, their sums stored together position by
// position. All groups share a pool kept from call to call.
class CompatibleVillains {
public:
    static constexpr int LANES = 8;

    struct Entry {
        int begin = -1; // of the first running sum in the pool, the next LANES further; -1 until built
        int size = 0;   // compatible entries
        double total = 0;
        // How far rounding can move a running sum or a running difference of the subtractions.
        double margin = 0;
    };

    void reset(int heroCount)
    {
        mEntries.assign(std::size_t(heroCount), Entry{});
        mUsed = 0;
    }

    const Entry& of(int hero, const ComboList& heroes, const ComboList& villains)
    {
        const Entry& entry = mEntries[std::size_t(hero)];
        return entry.begin >= 0 ? entry : build(hero, heroes, villains);
    }

    const Entry& built(int hero) const { return mEntries[std::size_t(hero)]; }

    // Whether the entry has a compatible villain to pick; the pick takes a draw only then.
    static bool canPick(const Entry& e) { return e.size > 0 && e.total > 0 && std::isfinite(e.total); }

    // The villain entries that the weighted pick over the compatible entries' draw weights picks
    // for draws r[i] in [0, total) of built entries that canPick, exactly as subtracting them in
    // order picks them. The first running sum not below a draw is at a compatible entry, unless
    // the draw is 0; a search settles every draw clear of a boundary by more than rounding can
    // move, the others replay the subtractions. The searches take the same steps for every entry
    // and go a few abreast, so their loads overlap.
    void pick(std::span<const int> heroes, std::span<const double> r, const ComboList& villains,
              const ComboList& heroList, std::span<int> picked) const
    {
        constexpr std::size_t ABREAST = 16;
        const int count = villains.size();
        const int steps = std::bit_width(unsigned(count));
        for (std::size_t first = 0; first < heroes.size(); first += ABREAST) {
            const double* sums[ABREAST];
            double draw[ABREAST];
            int last[ABREAST];
            for (std::size_t l = 0; l < ABREAST; ++l) {
                // A short group repeats its last draw.
                const std::size_t i = std::min(first + l, heroes.size() - 1);
                sums[l] = mSums.data() + mEntries[std::size_t(heroes[i])].begin;
                draw[l] = r[i];
                last[l] = -1; // the last position whose sum is below the draw
            }
            for (int step = 1 << (steps - 1); step > 0; step >>= 1)
                for (std::size_t l = 0; l < ABREAST; ++l) {
                    const int next = std::min(last[l] + step, count);
                    last[l] += sums[l][std::size_t(next) * LANES] < draw[l] ? step : 0;
                }
            for (std::size_t l = 0; l < ABREAST && first + l < heroes.size(); ++l) {
                const int h = heroes[first + l];
                const Entry& e = mEntries[std::size_t(h)];
                const int j = last[l] + 1;
                const double* s = sums[l];
                const double d = draw[l];
                const bool clear = j < count && d < s[std::size_t(j) * LANES] - e.margin &&
                                   (j == 0 || d > s[std::size_t(j - 1) * LANES] + e.margin);
                picked[first + l] = clear ? j : bySubtraction(villains, heroList.masks[std::size_t(h)], d);
            }
        }
    }

private:
    // Out of line, so the draw loop that looks entries up holds no call but on a first draw.
    [[gnu::noinline]] const Entry& build(int hero, const ComboList& heroes, const ComboList& villains)
    {
        const int first = hero - hero % LANES;
        const int members = std::min(LANES, heroes.size() - first);
        const int count = villains.size();
        const std::size_t rows = std::size_t(count) + 1;
        // The pool only grows, so a warm run neither allocates nor clears it.
        const std::size_t begin = mUsed;
        if (mSums.size() < begin + rows * LANES)
            mSums.resize(begin + rows * LANES);
        // The lanes are a vector (lowered to what the processor has), and a blocked entry's
        // weight is masked off by its bits, so nothing branches on the cards. Adding 0 leaves
        // both sums as the skipping loop leaves them (neither ever holds -0). A lane without a
        // Hero combination blocks every entry.
        using Bits = std::uint64_t __attribute__((vector_size(8 * LANES)));
        using Reals = double __attribute__((vector_size(8 * LANES)));
        Bits heroMask;
        for (int l = 0; l < LANES; ++l)
            heroMask[l] = l < members ? heroes.masks[std::size_t(first + l)] : ~CardMask{0};
        Reals sum = {}, total = {};
        Bits open = {};
        double* row = mSums.data() + begin;
        for (int i = 0; i < count; ++i, row += LANES) {
            const Bits compatible = (heroMask & villains.masks[std::size_t(i)]) == 0;
            // A cast between vectors of one size keeps the bits.
            sum += (Reals)(compatible & std::bit_cast<std::uint64_t>(villains.drawWeights[std::size_t(i)]));
            total += (Reals)(compatible & std::bit_cast<std::uint64_t>(villains.weights[std::size_t(i)]));
            open -= compatible;
            std::memcpy(row, &sum, sizeof sum);
        }
        // An infinity after the sums ends every search there.
        for (int l = 0; l < LANES; ++l)
            row[l] = std::numeric_limits<double>::infinity();
        mUsed = begin + rows * LANES;
        for (int l = 0; l < members; ++l) {
            const double scale = std::max(total[l], sum[l]);
            mEntries[std::size_t(first + l)] = {int(begin) + l, int(open[l]), total[l],
                                                4 * double(count + 2) * 0x1p-53 * scale};
        }
        return mEntries[std::size_t(hero)];
    }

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
    std::vector<double> mSums;
    std::size_t mUsed = 0; // of the pool; the rest is spare room
};

// One batch of samples, stage by stage. Each stage is a function of its own, so each loop gets
// the registers to itself: the draws keep the generator's state in them.
struct SampleBatch {
    static constexpr int SIZE = 64;

    const ComboList& heroes;
    const ComboList& villains;
    CompatibleVillains& compatible;
    const int k; // the cards to come, below 0 on a board of more than five
    const int availableCount;
    int drawn = 0;
    std::array<int, SIZE> heroOf{};
    std::array<double, SIZE> villainDraw{};
    std::array<std::uint64_t, SIZE> taken{}; // the dealt positions in the available list
    std::array<int, SIZE> villainOf{};

    // Draws up to SIZE samples of K runout cards, counting the iterations in `iteration`; true
    // when the run ends (a stop request, or no Hero combination to pick).
    template<int K, DepositMethod Method>
    [[gnu::noinline]] bool draw(RandomSource& random, int& iteration, const std::stop_token& stop)
    {
        bool ended = false;
        int count = 0;
        int done = iteration;
        const RandomSource::GuidedPick heroPicks(heroes.drawWeights, heroes.drawSums, heroes.totalWeight);
        // Local copies, which the loop's stores cannot change, so they stay in registers.
        const int n = availableCount;
        const bool dealable = availableCount >= k;
        int* __restrict heroOut = heroOf.data();
        double* __restrict villainDrawOut = villainDraw.data();
        std::uint64_t* __restrict takenOut = taken.data();
        random.withLocalState([&](RandomSource & draws) __attribute__((always_inline)) {
            for (; count < SIZE && done < RANGE_VS_RANGE_SAMPLES; ++done) {
                if (stop.stop_requested()) {
                    ended = true;
                    break;
                }
                const auto heroPick = draws.weightedPick(heroPicks);
                if (!heroPick) {
                    ended = true;
                    break;
                }
                const int h = int(*heroPick);
                const CompatibleVillains::Entry& villainsOfHero = compatible.of(h, heroes, villains);
                if (!CompatibleVillains::canPick(villainsOfHero))
                    continue;
                heroOut[count] = h;
                villainDrawOut[count] = draws.uniformReal(villainsOfHero.total);
                if (!dealable)
                    continue;
                takenOut[count] = dealRunout<K, Method>(draws, std::uint64_t(n));
                ++count;
            }
        });
        drawn = count;
        iteration = done;
        return ended;
    }

    // The same for the batch's number of cards to come; a board of five or more cards leaves
    // nothing to deal.
    template<DepositMethod Method>
    bool draw(RandomSource& random, int& iteration, const std::stop_token& stop)
    {
        switch (std::max(k, 0)) {
        case 5: return draw<5, Method>(random, iteration, stop);
        case 4: return draw<4, Method>(random, iteration, stop);
        case 3: return draw<3, Method>(random, iteration, stop);
        case 2: return draw<2, Method>(random, iteration, stop);
        case 1: return draw<1, Method>(random, iteration, stop);
        default: return draw<0, Method>(random, iteration, stop);
        }
    }

    [[gnu::noinline]] void pickVillains()
    {
        compatible.pick(std::span(heroOf).first(std::size_t(drawn)), std::span(villainDraw).first(std::size_t(drawn)),
                        villains, heroes, villainOf);
    }

    // The showdowns of the drawn samples on a board of at most five cards.
    template<DepositMethod Method>
    [[gnu::noinline]] void showdowns(EvalHand boardHand, CardMask unseen, EquityTally& tally) const
    {
        const HandEvaluatorTables& evaluator = HandEvaluator::tables();
        EquityTally sums = tally;
        for (int i = 0; i < drawn; ++i) {
            const int h = heroOf[std::size_t(i)];
            const int v = villainOf[std::size_t(i)];
            // The cards available to the sample are the unseen ones less the four hole cards, in
            // index order.
            const CardMask available = unseen & ~(heroes.masks[std::size_t(h)] | villains.masks[std::size_t(v)]);
            EvalHand runoutBoard = boardHand;
            for (CardMask dealt = cardsAtPositionsBy<Method>(available, taken[std::size_t(i)]); dealt;)
                runoutBoard += popLowest(dealt);
            const HandRank heroValue = HandEvaluator::rank7(evaluator, runoutBoard + heroes.hands[std::size_t(h)]);
            const HandRank villainValue = HandEvaluator::rank7(evaluator, runoutBoard + villains.hands[std::size_t(v)]);
            count(sums, compatible.built(h).total, heroValue, villainValue);
        }
        tally = sums;
    }

    // The same on a board of more than five cards, which leaves nothing to deal.
    void showdownsOn(std::span<const Card> board, EquityTally& tally) const
    {
        for (int i = 0; i < drawn; ++i) {
            const int h = heroOf[std::size_t(i)];
            const int v = villainOf[std::size_t(i)];
            count(tally, compatible.built(h).total, valueOn(board, heroes.combos[std::size_t(h)]),
                  valueOn(board, villains.combos[std::size_t(v)]));
        }
    }

    // Adding 0 leaves a total as it was (none is ever -0). A branch on the showdown would be
    // mispredicted half the time and end the overlap of the samples' loads, so the total's bits
    // are masked by the outcome instead.
    static void count(EquityTally& tally, double total, HandValue hero, HandValue villain)
    {
        tally.counted += total;
        tally.won += onlyIf(hero > villain, total);
        tally.tied += onlyIf(hero == villain, total);
    }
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
                                std::span<const Card> board, std::span<const Card> excluding, RandomSource& random,
                                std::stop_token stop)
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
    SampleBatch batch{heroes, villains, compatible, k, availableCount};
    const DepositMethod method = depositMethod();
    bool ended = false;
    for (int iteration = 0; iteration < RANGE_VS_RANGE_SAMPLES && !ended;) {
        ended = method == DepositMethod::instruction ? batch.draw<DepositMethod::instruction>(random, iteration, stop)
                                                     : batch.draw<DepositMethod::search>(random, iteration, stop);
        batch.pickVillains();
        if (fullBoard)
            batch.showdownsOn(board, tally);
        else if (method == DepositMethod::instruction)
            batch.showdowns<DepositMethod::instruction>(boardHand, unseen, tally);
        else
            batch.showdowns<DepositMethod::search>(boardHand, unseen, tally);
    }

    if (tally.counted > 0) {
        tally.fill(result);
        result.combos = villainWeight;
    }
    return result;
}

} // namespace corvane
