#pragma once

#include "CorvaneCore/ranges/ClassCombos.h"
#include "CorvaneCore/ranges/RangeCell.h"

#include <QString>

#include <cstddef>
#include <functional>

// The 169 hand classes of the grid: row and column 0...12 in ranksDesc order, the cell index
// row * 13 + column, pairs on the diagonal, suited hands above it and offsuit hands below.
namespace corvane::ClassMeta {

struct Cell {
    int row = 0;
    int col = 0;

    bool operator==(const Cell&) const = default;
};

constexpr bool isCell(int row, int col)
{
    return row >= 0 && row < GRID_SIZE && col >= 0 && col < GRID_SIZE;
}
constexpr bool isCellIndex(int index)
{
    return index >= 0 && index < CLASS_NB;
}

// The class's combinations as dense combo indexes in the one order every per-cell operation
// walks (HandCombo::all, the higher rank first). A position off the grid, which can only come
// from damaged data or a stray pointer, has no combinations at all.
const ClassCombos& cellCombos(int row, int col);
const ClassCombos& cellCombos(int cellIndex);

// "AA", "AKs", "T9o"; the empty text off the grid.
QString label(int row, int col);

} // namespace corvane::ClassMeta

template<>
struct std::hash<corvane::ClassMeta::Cell> {
    std::size_t operator()(const corvane::ClassMeta::Cell& cell) const noexcept
    {
        return std::hash<int>{}(cell.row * corvane::GRID_SIZE + cell.col);
    }
};
