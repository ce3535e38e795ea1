#pragma once

#include "CorvaneCore/base/Signal.h"
#include "CorvaneCore/ranges/RangeCell.h"

#include <array>
#include <cassert>
#include <string_view>
#include <utility>
#include <vector>

namespace corvane {

class KeyValueStore;

// The observable 13x13 grid with one weight per hand class. Every change emits
// cellsChanged once: per cell for single-cell edits, once for whole-grid assignments.
class HandRange {
public:
    using Grid = std::array<std::array<RangeCell, GRID_SIZE>, GRID_SIZE>;

    static constexpr std::string_view stateKey = "handRange_v1";

    // With a store the grid loads from it at once and saves to it on every change; without
    // one it is not persisted.
    explicit HandRange(KeyValueStore* store = nullptr);

    const Grid& cells() const { return mCells; }
    // Row and column 0...12 (see RangeCell).
    const RangeCell& cell(int row, int col) const
    {
        assert(isCellIndex(row, col));
        return mCells[row][col];
    }
    bool persistState() const { return mStore != nullptr; }

    void toggle(int row, int col);
    void setWeight(double weight, int row, int col);
    void selectAll();
    void clearAll();
    // Assigns all weights when given exactly 13 rows of 13 numbers; otherwise does nothing.
    void applyWeights(const std::vector<std::vector<double>>& weights);

    std::vector<std::pair<HandCombo, double>> allWeightedCombos() const;
    int totalSelectedCombos() const;
    double percentage() const;

    void saveState() const;
    void loadState();

    Signal<> cellsChanged;

private:
    static constexpr bool isCellIndex(int row, int col)
    {
        return row >= 0 && row < GRID_SIZE && col >= 0 && col < GRID_SIZE;
    }

    void assignAll(double weight);

    Grid mCells;
    KeyValueStore* mStore;
};

} // namespace corvane
