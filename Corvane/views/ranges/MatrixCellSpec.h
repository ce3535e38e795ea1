#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QString>
// clang-format on

#include "Corvane/components/design/MatrixCellColorMode.h"
#include "Corvane/components/poker/GridCell.h"
#include "CorvaneCore/cards/CardMask.h"
#include "CorvaneCore/cards/ComboSet.h"

#include <optional>

namespace corvane {

class MatrixModel;
struct RangeGroup;

// What one grid cell shows and says, worked out from the seat's model and what surrounds the
// grid: the board and dead cards, the seat's filter and the Analysis highlight. Pure; the grid
// calls it for each cell it paints.
namespace MatrixCellSpec {

// Everything outside the model that a cell reads. The sets are borrowed for the call.
struct Surroundings {
    CardMask blocked = 0;
    // The filter counts only while active; its sets are then required.
    bool filterActive = false;
    const ComboSet* passing = nullptr;
    const ComboSet* deleted = nullptr;
    // The hovered Analysis row, and the pinned rows.
    const ComboSet* peek = nullptr;
    const ComboSet* sticky = nullptr;
    MatrixCellColorMode colorMode = MatrixCellColorMode::byType;
    double cellHeight = 16;
    double ws = 1;
};

// The fade of a cell without a peeked (or, without a peek, a pinned) combination, and of a
// cell the filters deleted.
inline constexpr double highlightFade = 0.28;
inline constexpr double deletedFade = 0.2;

GridCell::Spec spec(const MatrixModel& model, int row, int col, const Surroundings& around, bool hovered);

std::optional<GridCell::FilterLook> filterLook(const MatrixModel& model, int row, int col, const Surroundings& around);

// The small figure inside the cell; none for a cell out of range or dead.
std::optional<QString> countText(const MatrixModel& model, int row, int col, const Surroundings& around);

// " ♠♥", " −♣", " ♠−♥": the suits the owning group's rule keeps and avoids, only while the
// group shows its colour and its rule narrows the class; empty otherwise.
QString suitSuffix(const RangeGroup* owner, int row, int col, CardMask blocked);

// The tooltip: the blocked text on a dead cell, else the clicks, which change while a group's
// hands are being edited.
QString help(const MatrixModel& model, int row, int col, CardMask blocked);

// "AKs, 100%, 3 combos", "AA, not in range": what a screen reader reads for the cell, its
// combination count included.
QString accessibleName(const GridCell::Spec& spec);

} // namespace MatrixCellSpec

} // namespace corvane
