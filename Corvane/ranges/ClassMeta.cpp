/*
 * Checks bounds before a grid position reaches the core's class lookups.
 */
#include "Corvane/ranges/ClassMeta.h"

namespace corvane {

const ClassCombos& ClassMeta::cellCombos(int cellIndex)
{
    static const ClassCombos none;
    return isCellIndex(cellIndex) ? classCombos(cellIndex) : none;
}

const ClassCombos& ClassMeta::cellCombos(int row, int col)
{
    // Both coordinates are checked first: (0, 13) would otherwise become index 13, the cell (1,
    // 0).
    return isCell(row, col) ? cellCombos(row * GRID_SIZE + col) : cellCombos(-1);
}

QString ClassMeta::label(int row, int col)
{
    if (!isCell(row, col))
        return {};
    return QString::fromLatin1(RangeCell{row, col, 0.0}.label());
}

} // namespace corvane
