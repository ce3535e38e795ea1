#include "CorvaneCore/equity/EquityRangeVsRange.h"

#include "CorvaneCore/base/AliasTable.h"
#include "CorvaneCore/base/RandomSource.h"
#include "CorvaneCore/equity/EquityTally.h"
#include "CorvaneCore/equity/RepeatedBoardEquity.h"
#include "CorvaneCore/equity/RunoutDeal.h"
#include "CorvaneCore/equity/ShowdownRanks.h"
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
    AliasTable picks; // the weighted pick over drawWeights with totalWeight
    std::vector<CardMask> masks;
    std::vector<std::uint64_t> keys; // what the hand adds to a board's key word
    double totalWeight = 0;
    bool weightsDraw = true; // every weight is its own draw weight (none negative or not finite)

    // Refills the list from the input, keeping its storage.
    void assign(std::span<const std::pair<HandCombo, double>> input, CardMask dead)
    {
        combos.clear();
        weights.clear();
        drawWeights.clear();
        masks.clear();
        keys.clear();
        totalWeight = 0;
        weightsDraw = true;
        for (const auto& [combo, weight] : input) {
            if (combo.mask() & dead)
                continue;
            combos.push_back(combo);
            weights.push_back(weight);
            drawWeights.push_back(RandomSource::drawWeight(weight));
            weightsDraw = weightsDraw && drawWeights.back() == weight;
            masks.push_back(combo.mask());
            keys.push_back(EvalHand::keyOf(combo.card1()) + EvalHand::keyOf(combo.card2()));
            totalWeight += weight;
        }
        picks.assign(drawWeights, totalWeight);
    }

    int size() const { return int(weights.size()); }
};

// The villain entries that can meet each Hero combination: their count, the total of their
// weights, and how the villain is picked for it. Where the compatible entries hold at least half
// the villain list's draw weight, a pick over the whole list is drawn again until it is
// compatible: that picks each compatible entry as often as a pick among them alone, in fewer
// than two picks on average and with no table of its own. Their count and total are then the
// whole list's less what holds either card of the Hero combination, plus what holds both (taken
// off twice): a few additions per Hero combination once each card's share is summed, and with at
// least half the weight left, no cancellation to speak of. Otherwise the pick searches the
// running sums of the compatible entries' draw weights at every position of the villain list (a
// blocked entry repeats the sum before it). Those are worked out the first time a searching
// member of a group of LANES neighbouring Hero combinations is drawn, for the whole group: each
// sum is one long chain of additions, and the group's chains run side by side, their sums stored
// together position by position. All groups share a pool kept from call to call.
class CompatibleVillains {
public:
    static constexpr int LANES = 8;

    struct Entry {
        // Of the first running sum in the pool, the next LANES further; -1 until built, and 0 for
        // an entry picked by redraws, which has no sums.
        int begin = -1;
        int size = 0; // compatible entries
        double total = 0;
        // How far rounding can move a running sum or a running difference of the subtractions.
        double margin = 0;
        bool byRedraw = false; // picked over the whole list, drawn again while blocked
        bool picks = false;    // canPick, worked out once when built
    };
    // A power of two, so that an entry's place is its index shifted.
    static_assert(sizeof(Entry) == 32);

    // Forgets every entry; redraws are allowed when every villain weight is its own draw weight,
    // so that a pick over the whole list weighs each entry as a pick among the compatible ones.
    void reset(int heroCount, const ComboList& villains, bool redrawsAllowed)
    {
        mEntries.assign(std::size_t(heroCount), Entry{});
        mUsed = 0;
        mRedrawsAllowed = redrawsAllowed;
        if (!redrawsAllowed)
            return;
        // What holds each card, and what holds each pair of cards, in villain order.
        mByCard.fill({});
        mByCombo.assign(std::size_t(COMBO_NB), {});
        for (int i = 0; i < villains.size(); ++i) {
            const HandCombo v = villains.combos[std::size_t(i)];
            const double w = villains.weights[std::size_t(i)];
            for (Held* held : {&mByCard[std::size_t(v.card1().index())], &mByCard[std::size_t(v.card2().index())],
                               &mByCombo[std::size_t(v.index())]}) {
                held->weight += w;
                ++held->count;
            }
        }
    }

    // Builds the entry of a Hero combination drawn for the first time (begin still -1), with
    // those of its group. Out of line, so the draw loop that looks entries up holds no call but on
    // a first draw.
    [[gnu::noinline]] const Entry& build(int hero, const ComboList& heroes, const ComboList& villains)
    {
        if (const std::optional<Entry> redrawn = byRedraw(heroes.combos[std::size_t(hero)], villains))
            return mEntries[std::size_t(hero)] = settled(*redrawn);
        const int first = hero - hero % LANES;
        const int members = std::min(LANES, heroes.size() - first);
        const std::size_t rows = std::size_t(villains.size()) + 1;
        // The pool only grows, so a warm run neither allocates nor clears it.
        const std::size_t begin = mUsed;
        if (mSums.size() < begin + rows * LANES)
            mSums.resize(begin + rows * LANES);
        const Sums group = sum(first, members, heroes, villains, mSums.data() + begin);
        mUsed = begin + rows * LANES;
        for (int l = 0; l < members; ++l) {
            const int member = first + l;
            const std::optional<Entry> redrawn = byRedraw(heroes.combos[std::size_t(member)], villains);
            mEntries[std::size_t(member)] = settled(redrawn ? *redrawn
                                                            : Entry{int(begin) + l, int(group.open[l]), group.total[l],
                                                                    margin(group, l, villains.size()), false});
        }
        return mEntries[std::size_t(hero)];
    }

    const Entry& built(int hero) const { return mEntries[std::size_t(hero)]; }

    // Every entry by Hero combination, in place until the next reset: building one writes it
    // where it is.
    const Entry* entries() const { return mEntries.data(); }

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
    static Entry settled(Entry e)
    {
        e.picks = canPick(e);
        return e;
    }

    // The entry of a Hero combination whose compatible villains hold at least half the weight.
    std::optional<Entry> byRedraw(HandCombo hero, const ComboList& villains) const
    {
        if (!mRedrawsAllowed)
            return std::nullopt;
        const Held& first = mByCard[std::size_t(hero.card1().index())];
        const Held& second = mByCard[std::size_t(hero.card2().index())];
        const Held& both = mByCombo[std::size_t(hero.index())];
        const double total = villains.totalWeight - first.weight - second.weight + both.weight;
        // Redraws are allowed only where every weight is its own draw weight, so the list's
        // total is its draw weights' too.
        if (!(total >= 0.5 * villains.totalWeight))
            return std::nullopt;
        return Entry{0, villains.size() - first.count - second.count + both.count, total, 0, true};
    }

    using Bits = std::uint64_t __attribute__((vector_size(8 * LANES)));
    using Reals = double __attribute__((vector_size(8 * LANES)));

    struct Sums {
        Reals sum, total;
        Bits open;
    };

    static double margin(const Sums& group, int lane, int count)
    {
        return 4 * double(count + 2) * 0x1p-53 * std::max(group.total[lane], group.sum[lane]);
    }

    // The running sums of a group of members starting at Hero entry `first`, stored position by
    // position from `rows` on, and the group's totals.
    static Sums sum(int first, int members, const ComboList& heroes, const ComboList& villains, double* rows)
    {
        const int count = villains.size();
        // The lanes are a vector (lowered to what the processor has), and a blocked entry's
        // weight is masked off by its bits, so nothing branches on the cards. Adding 0 leaves
        // both sums as the skipping loop leaves them (neither ever holds -0). A lane without a
        // Hero combination blocks every entry.
        Bits heroMask;
        for (int l = 0; l < LANES; ++l)
            heroMask[l] = l < members ? heroes.masks[std::size_t(first + l)] : ~CardMask{0};
        Sums s{{}, {}, {}};
        for (int i = 0; i < count; ++i) {
            const Bits compatible = (heroMask & villains.masks[std::size_t(i)]) == 0;
            // A cast between vectors of one size keeps the bits.
            s.sum += (Reals)(compatible & std::bit_cast<std::uint64_t>(villains.drawWeights[std::size_t(i)]));
            s.total += (Reals)(compatible & std::bit_cast<std::uint64_t>(villains.weights[std::size_t(i)]));
            s.open -= compatible;
            std::memcpy(rows + std::size_t(i) * LANES, &s.sum, sizeof s.sum);
        }
        // An infinity after the sums ends every search there.
        for (int l = 0; l < LANES; ++l)
            rows[std::size_t(count) * LANES + std::size_t(l)] = std::numeric_limits<double>::infinity();
        return s;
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

    // The villain entries that hold a card, or a pair of cards.
    struct Held {
        double weight = 0;
        int count = 0;
    };

    std::vector<Entry> mEntries;
    std::array<Held, 52> mByCard{};
    std::vector<Held> mByCombo;
    std::vector<double> mSums;
    std::size_t mUsed = 0; // of the pool; the rest is spare room
    bool mRedrawsAllowed = false;
};

// One batch of samples, stage by stage. Each stage is a function of its own, so each loop gets
// the registers to itself: the draws keep the generator's state in them.
struct SampleBatch {
    static constexpr int SIZE = 64;
    // A drawn sample's villain until the search finds it.
    static constexpr int SEARCHED = -1;

    const ComboList& heroes;
    const ComboList& villains;
    CompatibleVillains& compatible;
    const int k; // the cards to come, below 0 on a board of more than five
    const int availableCount;
    int drawn = 0;
    int searched = 0; // drawn samples whose villain the search finds
    std::array<int, SIZE> heroOf{};
    std::array<double, SIZE> villainDraw{};
    std::array<std::uint64_t, SIZE> deals{}; // the drawn values the runouts are dealt from (see drawDeal)
    std::array<int, SIZE> villainOf{};
    ShowdownRanks<SIZE> ranks{};

    // Draws the samples of the next SIZE iterations (fewer at the run's end), counting them in
    // `iteration`, in stages: the Hero picks of every iteration, then the villain picks of those
    // whose Hero combination meets a villain, then their deals. Each stage's draws are independent
    // of one another, so the processor overlaps them where one sample after the other would wait
    // on each pick's loads. True when the run ends (a stop request, or no Hero combination to
    // pick); samples that meet no villain or have too few cards to deal count nothing.
    template<int K>
    [[gnu::noinline]] bool draw(RandomSource& random, int& iteration, const std::stop_token& stop)
    {
        drawn = 0;
        searched = 0;
        if (stop.stop_requested() || !heroes.picks.picks())
            return true;
        const AliasTable::Picks heroPicks = heroes.picks.view();
        const int iterations = std::min(SIZE, RANGE_VS_RANGE_SAMPLES - iteration);
        iteration += iterations;
        int* __restrict heroOut = heroOf.data();
        random.withLocalState([&](RandomSource & draws) __attribute__((always_inline)) {
            for (int i = 0; i < iterations; ++i)
                heroOut[i] = int(heroPicks.pick(draws));
        });

        // The samples that meet a villain, kept without a branch; an entry is built on its
        // Hero combination's first draw. The entries are read through a pointer of the loop's
        // own, which the stores to the samples leave in its register.
        const CompatibleVillains::Entry* entries = compatible.entries();
        int count = 0;
        for (int i = 0; i < iterations; ++i) {
            const int h = heroOut[i];
            heroOut[count] = h;
            const CompatibleVillains::Entry& entry = entries[h];
            count += (entry.begin >= 0 ? entry : compatible.build(h, heroes, villains)).picks;
        }
        const AliasTable::Picks villainPicks = villains.picks.view();
        const CardMask* heroMasks = heroes.masks.data();
        const CardMask* villainMasks = villains.masks.data();
        int* __restrict villainOut = villainOf.data();
        double* __restrict r = villainDraw.data();
        // A pick over the whole villain list that meets a card of its Hero combination is drawn
        // again, in rounds after every sample's first pick, so no pick waits on the test of the
        // one before it (the test only notes the sample, without a branch). The searched picks
        // keep their draw for the search.
        std::array<int, SIZE> blocked;
        int blockedCount = 0;
        int searchedCount = 0;
        random.withLocalState([&](RandomSource & draws) __attribute__((always_inline)) {
            for (int i = 0; i < count; ++i) {
                const int h = heroOut[i];
                const CompatibleVillains::Entry& villainsOfHero = compatible.built(h);
                if (villainsOfHero.byRedraw) {
                    const int v = int(villainPicks.pick(draws));
                    villainOut[i] = v;
                    blocked[std::size_t(blockedCount)] = i;
                    blockedCount += (villainMasks[v] & heroMasks[h]) != 0;
                } else {
                    r[i] = draws.uniformReal(villainsOfHero.total);
                    villainOut[i] = SEARCHED;
                    ++searchedCount;
                }
            }
        });
        searched = searchedCount;
        while (blockedCount > 0) {
            random.withLocalState([&](RandomSource & draws) __attribute__((always_inline)) {
                for (int j = 0; j < blockedCount; ++j)
                    villainOut[blocked[std::size_t(j)]] = int(villainPicks.pick(draws));
            });
            int still = 0;
            for (int j = 0; j < blockedCount; ++j) {
                const int i = blocked[std::size_t(j)];
                blocked[std::size_t(still)] = i;
                still += (villainMasks[villainOut[i]] & heroMasks[heroOut[i]]) != 0;
            }
            blockedCount = still;
        }

        if (availableCount < k)
            return false;
        // The cards are read from the drawn values with the showdowns, where the available list
        // is known; a board of five cards deals none, so nothing is drawn for it.
        if constexpr (K > 0) {
            const std::uint64_t ordered = dealCount<K>(std::uint64_t(availableCount), 1);
            std::uint64_t* __restrict dealOut = deals.data();
            random.withLocalState([&](RandomSource & draws) __attribute__((always_inline)) {
                for (int i = 0; i < count; ++i)
                    dealOut[i] = drawDeal(draws, ordered);
            });
        }
        drawn = count;
        return false;
    }

    // The same for the batch's number of cards to come; a board of five or more cards leaves
    // nothing to deal.
    bool draw(RandomSource& random, int& iteration, const std::stop_token& stop)
    {
        switch (std::max(k, 0)) {
        case 5: return draw<5>(random, iteration, stop);
        case 4: return draw<4>(random, iteration, stop);
        case 3: return draw<3>(random, iteration, stop);
        case 2: return draw<2>(random, iteration, stop);
        case 1: return draw<1>(random, iteration, stop);
        default: return draw<0>(random, iteration, stop);
        }
    }

    // The villains of the samples whose Hero combination searches for them.
    [[gnu::noinline]] void pickVillains()
    {
        if (searched == 0)
            return;
        std::array<int, SIZE> at, searchHeroes, found;
        std::array<double, SIZE> searchDraws;
        int n = 0;
        for (int i = 0; i < drawn; ++i) {
            at[std::size_t(n)] = i;
            searchHeroes[std::size_t(n)] = heroOf[std::size_t(i)];
            searchDraws[std::size_t(n)] = villainDraw[std::size_t(i)];
            n += villainOf[std::size_t(i)] == SEARCHED;
        }
        if (n == 0)
            return;
        compatible.pick(std::span(searchHeroes).first(std::size_t(n)), std::span(searchDraws).first(std::size_t(n)),
                        villains, heroes, found);
        for (int j = 0; j < n; ++j)
            villainOf[std::size_t(at[std::size_t(j)])] = found[std::size_t(j)];
    }

    // The showdowns of the drawn samples on a board of at most five cards, K of them dealt.
    template<int K, DepositMethod Method>
    [[gnu::noinline]] void showdowns(EvalHand boardHand, CardMask unseen, EquityTally& tally)
    {
        using Cards = ShowdownRanks<SIZE>::Cards;
        const std::uint64_t n = std::uint64_t(availableCount);
        for (int i = 0; i < drawn; ++i) {
            const int h = heroOf[std::size_t(i)];
            const int v = villainOf[std::size_t(i)];
            // The cards available to the sample are the unseen ones less the four hole cards, in
            // index order.
            const CardMask available = unseen & ~(heroes.masks[std::size_t(h)] | villains.masks[std::size_t(v)]);
            Cards board = Cards::of(boardHand);
            board.mask |=
                dealCards<K, Method>(deals[std::size_t(i)], n, available, [&](CardMask card) { board.addKey(card); });
            ranks.set(i, board, Cards{heroes.keys[std::size_t(h)], heroes.masks[std::size_t(h)]},
                      Cards{villains.keys[std::size_t(v)], villains.masks[std::size_t(v)]});
        }
        ranks.rank(HandEvaluator::tables(), drawn);
        EquityTally sums = tally;
        for (int i = 0; i < drawn; ++i)
            count(sums, compatible.built(heroOf[std::size_t(i)]).total, ranks.hero(i), ranks.villain(i));
        tally = sums;
    }

    // The same for the batch's number of cards to come.
    template<DepositMethod Method>
    void showdowns(EvalHand boardHand, CardMask unseen, EquityTally& tally)
    {
        switch (k) {
        case 5: return showdowns<5, Method>(boardHand, unseen, tally);
        case 4: return showdowns<4, Method>(boardHand, unseen, tally);
        case 3: return showdowns<3, Method>(boardHand, unseen, tally);
        case 2: return showdowns<2, Method>(boardHand, unseen, tally);
        case 1: return showdowns<1, Method>(boardHand, unseen, tally);
        default: return showdowns<0, Method>(boardHand, unseen, tally);
        }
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
    compatible.reset(heroes.size(), villains, villains.weightsDraw && std::isfinite(villains.totalWeight));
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
        ended = batch.draw(random, iteration, stop);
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
