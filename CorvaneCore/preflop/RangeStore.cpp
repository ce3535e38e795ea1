/*
 * Keeps the saved ranges in memory and mirrors them as JSON in a key-value store. Construction
 * loads the list; save and remove change it, emit the signal and then write the whole list, while
 * setSavedRanges stops after the signal. Presets are parsed from notation through a temporary grid
 * and do not enter the list by themselves. A flag set by a failed load decides whether an empty
 * list may be written.
 */
#include "CorvaneCore/preflop/RangeStore.h"

#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvaneCore/ranges/HandRange.h"
#include "CorvaneCore/ranges/RangeParser.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace corvane {

namespace {

struct Preset {
    std::string_view name;
    std::string_view range;
};

constexpr Preset openRaisePresets[] = {
    {"BTN Open ~45%", "22+, A2s+, K2s+, Q4s+, J6s+, T6s+, 96s+, 86s+, 76s, 65s, 54s, A2o+, K9o+, QTo+, JTo"},
    {"CO Open ~28%", "22+, A2s+, K8s+, Q9s+, JTs, T9s, 98s, ATo+, KJo+, QJo"},
    {"MP Open ~20%", "44+, A8s+, KTs+, QTs+, JTs, AJo+, KQo"},
    {"UTG Open ~15%", "77+, ATs+, KQs, AJo+, KQo"},
};

constexpr Preset defensePresets[] = {
    {"BB Defend vs BTN ~55%", "22+, A2s+, K2s+, Q2s+, J2s+, T2s+, 92s+, 82s+, 72s+, 62s+, 52s+, 42s+, 32s, "
                              "A2o+, K9o+, Q9o+, J9o+, T9o, 98o, 87o, 76o"},
    {"BTN vs CO 3bet Call", "TT-77, AQs-AJs, KQs, AQo"},
};

std::vector<std::vector<double>> weightsOf(const HandRange& range)
{
    std::vector<std::vector<double>> weights(GRID_SIZE, std::vector<double>(GRID_SIZE));
    for (int row = 0; row < GRID_SIZE; ++row)
        for (int col = 0; col < GRID_SIZE; ++col)
            weights[row][col] = range.cell(row, col).weight;
    return weights;
}

// The compact JSON of the list; nothing when a name is not valid UTF-8 or a weight is not
// finite (JSON has no form for it, and reading it back would fail for the whole list).
std::optional<std::string> encode(const std::vector<SavedRange>& ranges)
{
    for (const auto& range : ranges)
        for (const auto& row : range.weights)
            if (!std::all_of(row.begin(), row.end(), [](double w) { return std::isfinite(w); }))
                return std::nullopt;
    try {
        // dump() throws on a string that is not valid UTF-8, which is how a bad name ends up in
        // the catch.
        return nlohmann::json(ranges).dump();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

std::optional<std::vector<SavedRange>> decode(const std::string& bytes)
{
    // With exceptions switched off, broken syntax gives a discarded value; errors in the entries
    // throw during the conversion below, where one bad entry rejects the whole list.
    const auto json = nlohmann::json::parse(bytes, nullptr, false);
    if (json.is_discarded() || !json.is_array())
        return std::nullopt;
    try {
        return json.get<std::vector<SavedRange>>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

RangeStore::RangeStore(KeyValueStore& store) : mStore(store)
{
    // The signal this may emit comes before any caller can connect, so read savedRanges() after
    // construction.
    load();
}

void RangeStore::setSavedRanges(std::vector<SavedRange> ranges)
{
    // The new list still reaches the store with the next save or remove, because persist encodes
    // the whole list.
    mSavedRanges = std::move(ranges);
    savedRangesChanged();
}

std::vector<SavedRange> RangeStore::openRaises()
{
    std::vector<SavedRange> presets;
    for (const Preset& p : openRaisePresets)
        presets.push_back(makePreset(p.name, p.range));
    return presets;
}

std::vector<SavedRange> RangeStore::defenseRanges()
{
    std::vector<SavedRange> presets;
    for (const Preset& p : defensePresets)
        presets.push_back(makePreset(p.name, p.range));
    return presets;
}

SavedRange RangeStore::makePreset(std::string_view name, std::string_view range)
{
    // The grid has no store, so parsing a preset leaves the persisted grid state alone.
    HandRange grid;
    RangeParser::parse(range, grid);
    return SavedRange{Uuid::random(), std::string(name), weightsOf(grid)};
}

void RangeStore::save(std::string name, const HandRange& range)
{
    mSavedRanges.push_back(SavedRange{Uuid::random(), std::move(name), weightsOf(range)});
    // Listeners run before the write: they see the new list while the store still holds the old
    // one.
    savedRangesChanged();
    persist();
}

void RangeStore::apply(const SavedRange& saved, HandRange& target)
{
    target.applyWeights(saved.weights);
}

void RangeStore::remove(const SavedRange& saved)
{
    // An id that is not in the list erases nothing, but the signal and the write still follow.
    std::erase_if(mSavedRanges, [&saved](const SavedRange& r) { return r.id == saved.id; });
    savedRangesChanged();
    persist();
}

void RangeStore::persist()
{
    // Only an empty list is held back. After a failed load, the first successful write of a
    // non-empty list replaces the stored value and clears the flag.
    if (mStoredValueUnread && mSavedRanges.empty())
        return;
    // When encoding fails, the store keeps its previous value and the list in memory stays as it
    // is.
    if (auto bytes = encode(mSavedRanges)) {
        mStore.setData(udKey, std::move(*bytes));
        mStoredValueUnread = false;
    }
}

void RangeStore::load()
{
    const auto bytes = mStore.data(udKey);
    // A missing value is not a failed read: the flag stays false and an empty list may be written
    // later.
    if (!bytes)
        return;
    auto ranges = decode(*bytes);
    if (!ranges) {
        mStoredValueUnread = true;
        return;
    }
    mSavedRanges = std::move(*ranges);
    savedRangesChanged();
}

} // namespace corvane
