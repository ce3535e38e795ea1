/*
 * Holds the grid of class weights, answers counts over it and optionally mirrors it in a key-value
 * store. Each edit follows one order: change the cells, emit the signal, write the whole grid.
 * Loading ends in applyWeights, so stored data meets the same shape check and clamping as a
 * caller's weights.
 */
#include "CorvaneCore/ranges/HandRange.h"

#include "CorvaneCore/base/KeyValueStore.h"

#include <nlohmann/json.hpp>

namespace corvane {

HandRange::HandRange(KeyValueStore* store) : mStore(store)
{
    // Cells derive their label and combinations from row and col, so these are set before a load,
    // which only replaces weights.
    for (int r = 0; r < GRID_SIZE; ++r)
        for (int c = 0; c < GRID_SIZE; ++c)
            mCells[r][c] = RangeCell{r, c, 0.0};
    if (mStore)
        loadState();
}

void HandRange::toggle(int row, int col)
{
    assert(isCellIndex(row, col));
    auto& cell = mCells[row][col];
    // A partial weight counts as selected: 0.3 goes to 0, and the next toggle gives 1, not 0.3.
    cell.weight = cell.weight > 0 ? 0.0 : 1.0;
    cellsChanged();
    saveState();
}

void HandRange::setWeight(double weight, int row, int col)
{
    assert(isCellIndex(row, col));
    mCells[row][col].weight = clampWeight(weight);
    cellsChanged();
    saveState();
}

void HandRange::assignAll(double weight)
{
    // The weight is not clamped here; the callers pass 0 or 1.
    for (auto& row : mCells)
        for (auto& cell : row)
            cell.weight = weight;
    cellsChanged();
    saveState();
}

void HandRange::selectAll()
{
    assignAll(1.0);
}

void HandRange::clearAll()
{
    assignAll(0.0);
}

void HandRange::applyWeights(const std::vector<std::vector<double>>& weights)
{
    if (weights.size() != GRID_SIZE)
        return;
    // All rows are checked before the first write, so a rejected input changes nothing and emits
    // nothing.
    for (const auto& row : weights)
        if (row.size() != GRID_SIZE)
            return;
    for (int r = 0; r < GRID_SIZE; ++r)
        for (int c = 0; c < GRID_SIZE; ++c)
            mCells[r][c].weight = clampWeight(weights[r][c]);
    cellsChanged();
    saveState();
}

std::vector<std::pair<HandCombo, double>> HandRange::allWeightedCombos() const
{
    std::vector<std::pair<HandCombo, double>> combos;
    for (const auto& row : mCells)
        for (const auto& cell : row) {
            if (!(cell.weight > 0))
                continue;
            for (const auto& combo : cell.allCombos())
                combos.emplace_back(combo, cell.weight);
        }
    return combos;
}

int HandRange::totalSelectedCombos() const
{
    int total = 0;
    for (const auto& row : mCells)
        for (const auto& cell : row)
            total += cell.selectedCombos();
    return total;
}

double HandRange::percentage() const
{
    return (static_cast<double>(totalSelectedCombos()) / COMBO_NB) * 100.0;
}

void HandRange::saveState() const
{
    if (!mStore)
        return;
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& row : mCells) {
        nlohmann::json values = nlohmann::json::array();
        for (const auto& cell : row)
            values.push_back(cell.weight);
        rows.push_back(std::move(values));
    }
    mStore->setData(stateKey, rows.dump());
}

void HandRange::loadState()
{
    if (!mStore)
        return;
    const auto bytes = mStore->data(stateKey);
    if (!bytes)
        return;
    // Unreadable JSON or a non-number returns early and leaves the grid as it was, never half
    // loaded.
    const auto json = nlohmann::json::parse(*bytes, nullptr, false);
    if (json.is_discarded() || !json.is_array())
        return;
    std::vector<std::vector<double>> weights;
    for (const auto& row : json) {
        if (!row.is_array())
            return;
        std::vector<double> values;
        for (const auto& v : row) {
            if (!v.is_number())
                return;
            values.push_back(v.get<double>());
        }
        weights.push_back(std::move(values));
    }
    // This also emits the signal and saves, so clamped weights are written back to the store.
    applyWeights(weights);
}

} // namespace corvane
