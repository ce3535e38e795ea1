#pragma once

#include "CorvaneCore/ranges/RangeCell.h"

#include <functional>
#include <string>

namespace corvane {

// One of the 169 hand classes by its grid position (pair on the diagonal, suited above).
struct HandClassRef {
    int row = 0;
    int col = 0;

    int cellIndex() const { return row * GRID_SIZE + col; }
    std::string label() const { return RangeCell{row, col, 0.0}.label(); }
    // Combinations in the class: 6 for a pair, 4 suited, 12 offsuit.
    int comboCount() const { return RangeCell{row, col, 0.0}.totalCombos(); }

    bool operator==(const HandClassRef&) const = default;
};

} // namespace corvane

template<>
struct std::hash<corvane::HandClassRef> {
    std::size_t operator()(const corvane::HandClassRef& r) const noexcept
    {
        return std::hash<int>{}(r.row) * 31 + std::hash<int>{}(r.col);
    }
};
