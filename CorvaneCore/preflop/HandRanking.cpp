/*
 * Orders the 169 starting-hand classes from strongest to weakest and turns a percentage of all
 * hands into grid weights. Each value table is built from constant entries on first use, then read
 * by label while a sort gathers one key per class. The resulting order is what topPercentWeights
 * expects to walk, since it takes classes from the front until its quota is full. The ranking mode
 * also converts to and from JSON.
 */
#include "CorvaneCore/preflop/HandRanking.h"

#include "CorvaneCore/base/Error.h"
#include "CorvaneCore/preflop/HandRankingTables.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace corvane {

void to_json(nlohmann::json& j, HandRankingMode mode)
{
    j = rawValue(mode);
}

void from_json(const nlohmann::json& j, HandRankingMode& mode)
{
    // Testing for a string first sends other JSON types to the same DataCorrupted error, instead
    // of letting get_ref throw the library's own; mode stays untouched on failure.
    const auto parsed = j.is_string() ? handRankingModeFromRaw(j.get_ref<const std::string&>()) : std::nullopt;
    if (!parsed)
        throw DataCorrupted("A hand ranking mode must be \"sklanskyChubukov\" or \"equityVsRandom\".");
    mode = *parsed;
}

namespace HandRanking {

namespace {

template<std::size_t N>
ValueTable makeTable(const std::array<HandRankingTables::Entry, N>& entries)
{
    ValueTable table;
    table.reserve(N);
    for (const auto& entry : entries)
        table.emplace(entry.label, entry.value);
    return table;
}

// A class with the values its mode compares, looked up once per sort.
struct Keyed {
    HandClassRef ref;
    double primary;
    double secondary;
};

std::vector<HandClassRef> sorted(const ValueTable& primary, const ValueTable* secondary)
{
    std::vector<Keyed> keyed;
    keyed.reserve(CLASS_NB);
    for (int row = 0; row < GRID_SIZE; ++row)
        for (int col = 0; col < GRID_SIZE; ++col) {
            const HandClassRef ref{row, col};
            const std::string label = ref.label();
            // Without a secondary table every tiebreak key is 0.0, so equal primaries fall through
            // to grid order.
            keyed.push_back({ref, valueOf(primary, label), secondary ? valueOf(*secondary, label) : 0.0});
        }
    // Stable, so classes of equal values keep row-major (cell index) order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.primary != b.primary)
            return a.primary > b.primary;
        return a.secondary > b.secondary;
    });
    std::vector<HandClassRef> refs;
    refs.reserve(keyed.size());
    for (const auto& k : keyed)
        refs.push_back(k.ref);
    return refs;
}

} // namespace

const ValueTable& sklanskyChubukovValue()
{
    // Initialised once, even with concurrent first calls, so the returned reference stays valid
    // for later callers.
    static const ValueTable table = makeTable(HandRankingTables::sklanskyChubukov);
    return table;
}

const ValueTable& sklanskyChubukovPreciseValue()
{
    static const ValueTable table = makeTable(HandRankingTables::sklanskyChubukovPrecise);
    return table;
}

const ValueTable& equityVsRandomEquity()
{
    static const ValueTable table = makeTable(HandRankingTables::equityVsRandom);
    return table;
}

double valueOf(const ValueTable& table, std::string_view label)
{
    const auto it = table.find(label);
    // An unknown label counts as 0.0 rather than failing, so a class absent from a table still
    // gets a place in the order.
    return it == table.end() ? 0.0 : it->second;
}

std::vector<HandClassRef> order(HandRankingMode mode)
{
    if (mode == HandRankingMode::sklanskyChubukov)
        return sorted(sklanskyChubukovValue(), &sklanskyChubukovPreciseValue());
    return sorted(equityVsRandomEquity(), nullptr);
}

std::vector<HandClassRef> sklanskyChubukovOrder()
{
    return order(HandRankingMode::sklanskyChubukov);
}

std::vector<HandClassRef> equityVsRandomOrder()
{
    return order(HandRankingMode::equityVsRandom);
}

std::vector<std::vector<double>> topPercentWeights(double percent, std::span<const HandClassRef> order)
{
    std::vector<std::vector<double>> weights(GRID_SIZE, std::vector<double>(GRID_SIZE, 0.0));
    // Not a number selects everything, as 100 % does.
    long long target = totalCombos;
    // Negative percentages clamp to 0, which leaves every weight at zero. The target is a whole
    // number of combinations: 1 % of 1326 is 13.26, rounded to 13.
    if (percent < 100)
        target = std::llround(std::max(percent, 0.0) / 100 * totalCombos);

    long long taken = 0;
    for (const HandClassRef& ref : order) {
        if (taken >= target)
            break;
        const int count = ref.comboCount();
        const long long missing = target - taken;
        if (missing < count) {
            // The class that crosses the target gets only a fraction, so the weighted combinations
            // add up to it. With target 13 and three pairs leading, two take 12 and the third gets
            // 1/6.
            weights[ref.row][ref.col] = double(missing) / count;
            break;
        }
        weights[ref.row][ref.col] = 1.0;
        taken += count;
    }
    return weights;
}

} // namespace HandRanking

} // namespace corvane
