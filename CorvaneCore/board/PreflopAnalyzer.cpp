#include "CorvaneCore/board/PreflopAnalyzer.h"

#include "CorvaneCore/base/ThreadPool.h"
#include "CorvaneCore/board/BoardCategorizer.h"
#include "CorvaneCore/board/CategoryMap.h"
#include "CorvaneCore/board/StatFilter.h"
#include "CorvaneCore/cards/Deck.h"
#include "CorvaneCore/ranges/HandRange.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace corvane::PreflopAnalyzer {

namespace {

using BoardCategorizer::WeightedCombo;
using Flop = std::array<Card, 3>;

constexpr int FLOP_NB = 22100;
constexpr int TOTAL_COMBOS_SLOT = fieldIndex(&HandStats::totalCombos);

// Every flop of the deck in a < b < c order, and which flops a change of suits turns into
// one another: a range that weighs by hand class and the flop categories do not tell such
// flops apart, so one flop of each class stands for all of them.
struct FlopTable {
    std::vector<Flop> flops;
    std::array<std::uint16_t, FLOP_NB> classOf;
    std::vector<int> representatives;
};

CardMask withSuits(CardMask cards, const std::array<int, SUIT_NB>& suits)
{
    CardMask result = 0;
    while (cards) {
        const int i = popLowest(cards).index();
        result |= CardMask{1} << (i / SUIT_NB * SUIT_NB + suits[i % SUIT_NB]);
    }
    return result;
}

const FlopTable& flopTable()
{
    static const FlopTable table = [] {
        std::vector<std::array<int, SUIT_NB>> permutations;
        std::array<int, SUIT_NB> suits{0, 1, 2, 3};
        do
            permutations.push_back(suits);
        while (std::next_permutation(suits.begin(), suits.end()));

        FlopTable t{};
        t.flops.reserve(FLOP_NB);
        std::unordered_map<CardMask, int> classByMask;
        int f = 0;
        for (int a = 0; a < CARD_NB; ++a)
            for (int b = a + 1; b < CARD_NB; ++b)
                for (int c = b + 1; c < CARD_NB; ++c, ++f) {
                    t.flops.push_back({Deck::all[a], Deck::all[b], Deck::all[c]});
                    const CardMask mask = Deck::all[a].mask() | Deck::all[b].mask() | Deck::all[c].mask();
                    CardMask canonical = mask;
                    for (const auto& p : permutations)
                        canonical = std::min(canonical, withSuits(mask, p));
                    const auto [it, added] = classByMask.emplace(canonical, int(t.representatives.size()));
                    if (added)
                        t.representatives.push_back(f);
                    t.classOf[f] = std::uint16_t(it->second);
                }
        // The published count of flops distinct up to a change of suits.
        assert(f == FLOP_NB && t.representatives.size() == 1755);
        return t;
    }();
    return table;
}

// Calls fn(i) for i in [0, count): on the pool when there is one, else in order here.
template<typename Fn>
void forEachIndex(ThreadPool* pool, int count, Fn&& fn)
{
    if (pool) {
        pool->parallelFor(count, fn);
        return;
    }
    for (int i = 0; i < count; ++i)
        fn(i);
}

// Per combination and field, the number of flops on which the combination lands there.
struct FieldCounts {
    explicit FieldCounts(std::size_t combos) : fields(combos), flops(combos, 0) {}

    std::vector<std::array<int, HAND_STATS_FIELD_NB>> fields;
    std::vector<int> flops;
};

// The average of each combination at weight 1 over the flops of the cards it does not hold.
// One categorisation per flop serves every combination, each read back from the member sets;
// the counts are whole numbers, so their sum is exact in any order.
std::vector<HandStats> comboAverages(const std::vector<HandCombo>& combos, ThreadPool* pool,
                                     const std::stop_token& stop)
{
    if (combos.empty())
        return {};
    std::vector<WeightedCombo> weighted;
    std::array<int, COMBO_NB> position;
    position.fill(-1);
    for (std::size_t i = 0; i < combos.size(); ++i) {
        weighted.emplace_back(combos[i], 1.0);
        position[combos[i].index()] = int(i);
    }

    const FlopTable& table = flopTable();
    // One block of flops per first card.
    std::vector<FieldCounts> partial(CARD_NB - 2, FieldCounts(combos.size()));
    forEachIndex(pool, CARD_NB - 2, [&](int a) {
        FieldCounts& counts = partial[a];
        int f = 0;
        for (int x = 0; x < a; ++x)
            f += (CARD_NB - 1 - x) * (CARD_NB - 2 - x) / 2;
        const int end = f + (CARD_NB - 1 - a) * (CARD_NB - 2 - a) / 2;
        for (; f < end && !stop.stop_requested(); ++f) {
            const auto result = BoardCategorizer::categorize(table.flops[f], {}, weighted, true);
            for (const auto& [combo, weight] : result.validCombos)
                ++counts.flops[position[combo.index()]];
            for (int slot = 0; slot < HAND_STATS_FIELD_NB; ++slot)
                if (slot != TOTAL_COMBOS_SLOT)
                    for (HandCombo combo : result.members.atSlot(slot))
                        ++counts.fields[position[combo.index()]][slot];
        }
    });

    std::vector<HandStats> averages(combos.size());
    for (std::size_t i = 0; i < combos.size(); ++i) {
        HandStats& stats = averages[i];
        int flops = 0;
        for (const FieldCounts& counts : partial) {
            flops += counts.flops[i];
            for (int slot = 0; slot < HAND_STATS_FIELD_NB; ++slot)
                stats.*handStatsFields[slot].member += counts.fields[i][slot];
        }
        stats.totalCombos = flops;
        if (flops > 0)
            stats /= double(flops);
    }
    return averages;
}

} // namespace

HandStats averagedStats(HandCombo combo, ThreadPool* pool, std::stop_token stop)
{
    return comboAverages({combo}, pool, stop).front();
}

HandStats averagedStats(const HandRange& range, ThreadPool* pool, std::stop_token stop)
{
    const auto combos = range.allWeightedCombos();
    // The classes in the order the range first lists them, each averaged once through the
    // first of its combinations.
    std::array<int, CLASS_NB> classPosition;
    classPosition.fill(-1);
    std::vector<HandCombo> representatives;
    for (const auto& [combo, weight] : combos) {
        int& position = classPosition[classIndexOf(combo)];
        if (weight > 0 && position < 0) {
            position = int(representatives.size());
            representatives.push_back(combo);
        }
    }
    const std::vector<HandStats> averages = comboAverages(representatives, pool, stop);

    HandStats sum;
    for (const auto& [combo, weight] : combos) {
        if (!(weight > 0))
            continue;
        const HandStats& average = averages[classPosition[classIndexOf(combo)]];
        sum += std::abs(weight - 1) < 1e-12 ? average : average / (1 / weight);
    }
    return sum;
}

double hitPercent(const HandRange& range, const std::set<std::string>& keeping, ThreadPool* pool, std::stop_token stop)
{
    StatFilter filter;
    for (const auto& key : keeping)
        filter.set(StatFilterMode::keep, key);
    const auto keepKeys = filter.keys(StatFilterMode::keep);
    std::vector<int> keptSlots;
    for (std::string_view key : keepKeys)
        if (const auto slot = CategoryMap::slotOf(key))
            keptSlots.push_back(*slot);

    const auto combos = range.allWeightedCombos();
    std::array<double, CLASS_NB> classWeight{};
    for (const auto& [combo, weight] : combos)
        classWeight[classIndexOf(combo)] = weight;

    // Per class of flops: the weight that stays live and the weight the filter keeps, each
    // summed class by class of hands so that flops of one class give the very same figures.
    struct Tally {
        double hits = 0;
        double total = 0;
    };
    const FlopTable& table = flopTable();
    std::vector<Tally> perClass(table.representatives.size());
    forEachIndex(pool, int(perClass.size()), [&](int k) {
        if (stop.stop_requested())
            return;
        const auto result = BoardCategorizer::categorize(table.flops[table.representatives[k]], {}, combos, true);
        std::array<int, CLASS_NB> live{}, kept{};
        for (const auto& [combo, weight] : result.validCombos) {
            const int cls = classIndexOf(combo);
            ++live[cls];
            // Kept when in any kept key; without keys everything is kept.
            if (keepKeys.empty() || std::any_of(keptSlots.begin(), keptSlots.end(),
                                                [&](int slot) { return result.members.atSlot(slot).contains(combo); }))
                ++kept[cls];
        }
        for (int cls = 0; cls < CLASS_NB; ++cls) {
            perClass[k].total += classWeight[cls] * live[cls];
            perClass[k].hits += classWeight[cls] * kept[cls];
        }
    });

    Tally sum;
    for (int f = 0; f < FLOP_NB; ++f) {
        sum.hits += perClass[table.classOf[f]].hits;
        sum.total += perClass[table.classOf[f]].total;
    }
    return sum.total > 0 ? sum.hits * 100 / sum.total : 0;
}

} // namespace corvane::PreflopAnalyzer
